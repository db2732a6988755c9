// Upper-casing by the country's tables.
#include "country_case.h"

#include "country_info.h"

// Upper-cases characters and whole strings through two tables of the cached country record, so the
// first call after nls_forget() asks DOS for the tables again.
unsigned char nls_upcase_char(unsigned char c) { return nls_map_char(nls_info().upper, c); }

unsigned char nls_filename_upcase_char(unsigned char c) { return nls_map_char(nls_info().filename_upper, c); }

void nls_upcase_string(std::string &s)
{
    for (char &c : s) c = char(nls_upcase_char(static_cast<unsigned char>(c)));
}

void nls_filename_upcase_string(std::string &s)
{
    for (char &c : s) c = char(nls_filename_upcase_char(static_cast<unsigned char>(c)));
}
