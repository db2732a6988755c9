// What a line passes through between the loop and the dispatcher.
// Expansion and aliases, redirections and pipes and batch files come later;
// until then these are their plain forms.
#pragma once
#include <cstdint>
#include <string>

// Expands a command line into out (at most 254 characters): 0, or 1 when
// it does not fit.
int expand_line(const char *line, std::string &out);

// Runs an expanded line (redirection allowed when set).
void execute_line(const char *line, bool allow_redirection);

// The next line of the innermost batch file: 0 with the line and whether
// to echo it, -1 when there is none.
int batch_next_line(std::string &line, bool &echo);
