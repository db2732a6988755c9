// Upper-casing for the country in use. Until the country tables are read
// from DOS, characters 80h and above are left as they are.
#include "country_case.h"

unsigned char nls_upcase_char(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

unsigned char nls_filename_upcase_char(unsigned char c) { return nls_upcase_char(c); }

void nls_upcase_string(std::string &s)
{
    for (char &c : s) c = char(nls_upcase_char(static_cast<unsigned char>(c)));
}

void nls_filename_upcase_string(std::string &s)
{
    for (char &c : s) c = char(nls_filename_upcase_char(static_cast<unsigned char>(c)));
}
