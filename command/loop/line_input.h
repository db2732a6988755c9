// Reading a command line at the prompt, until the line editor exists.
#pragma once
#include <string>

// Prints the prompt when echo is on, then reads one line of at most max
// characters: from the console with DOS buffered input (0Ah), from a file
// or pipe byte by byte with the same echo. 0, or -1 at the end of input.
int read_line(std::string &line, unsigned max);
// The same without the prompt: an answer to a command's question.
int read_input_line(std::string &line, unsigned max);

// Standard input is the NUL device (information bits 80h and 04h).
bool stdin_is_nul();
