// Variable expansion of a command line or prompt text: %%, %0-%9, %NAME%
// with the pseudo-variables ERRORLEVEL and _CWD.
#pragma once
#include <string>

// The longest expansion, without its NUL.
constexpr size_t max_expanded_line = 254;

// Expands source into target: 1, or 0 when the result would exceed 254
// characters or %_CWD% cannot be had (reported).
int expand_variables(const char *source, std::string &target);

// The input loop's form: 0 with out expanded, 1 when it does not fit.
int expand_line(const char *line, std::string &out);
