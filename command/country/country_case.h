// Upper-casing of characters and names by the country tables DOS reports.
#pragma once
#include <string>

unsigned char nls_upcase_char(unsigned char c);
// The file-name table: what DOS upper-cases names with.
unsigned char nls_filename_upcase_char(unsigned char c);

// In place, through the tables above.
void nls_upcase_string(std::string &s);
void nls_filename_upcase_string(std::string &s);
