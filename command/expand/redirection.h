// Taking the redirections and pipe bars off a command line.
#pragma once
#include <string>

// What a line's redirections ask for; a later redirection in the same
// direction replaces an earlier one.
struct redirections {
    bool has_input = false, has_output = false;
    std::string input, output; // may be empty: opening then fails
    bool append = false;       // any ">>" on the line
};

// 1 for '<', '>' and '|'.
int is_redirect_char(int c);

// Removes each redirection from line and cuts it at each '|' outside
// quotes, leaving the stages as consecutive NUL-ended texts in line: the
// number of stages (1 without '|').
int parse_redirections(std::string &line, redirections &found);
