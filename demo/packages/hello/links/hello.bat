bin\hello.com
