// Small text routines shared by the package manager's modules.
#pragma once
#include <string>

// True when the text names a local directory: at least three characters, the
// second ':' and the third '\' or '/' ("C:\PKGS", "c:/pkgs").
bool is_local_path(const char *text);
bool is_local_path(const std::string &text);

// Splits text in place into words separated by blank, tab, CR or LF (other
// control characters belong to words), writing a NUL after each word. Returns
// the number of words, or -1 when there are more than capacity (tokens then
// holds the first capacity words).
int split_tokens(char *text, char **tokens, int capacity);

// Every '/' becomes '\'.
void slashes_to_backslashes(char *text);
void slashes_to_backslashes(std::string &text);

// Every run of backslashes becomes one.
void collapse_backslashes(char *text);
void collapse_backslashes(std::string &text);

// Cuts blanks, tabs, CRs and LFs after the last other character.
void trim_right(char *text);
void trim_right(std::string &text);

// Removes blanks, tabs, CRs and LFs at both ends.
void trim_both(char *text);
void trim_both(std::string &text);

// Reads a decimal number as atol does: leading blanks and tabs, a sign, then
// digits up to the first other character (no digits give 0). Saturates
// instead of overflowing, so range checks see an out-of-range value.
long long decimal_number(const char *text);

// ASCII case-insensitive equality, as DOS compares names.
bool equals_nocase(const std::string &a, const std::string &b);
