@ECHO OFF
ECHO Welcome to Talmora.
