// Reading a command line at the prompt: the line editor on the console,
// whole lines from a file or pipe.
#pragma once
#include <string>

// Prints the prompt when echo is on, then reads one line: on the console
// with the line editor (a buffer of max bytes, so at most max - 2
// characters), from a file or pipe byte by byte (at most max characters)
// with the echo the console would show. 0, or -1 at the end of input.
int read_line(std::string &line, unsigned max);
// The same without the prompt: an answer to a command's question.
int read_input_line(std::string &line, unsigned max);

// A prompt's key: at once from the console (07h), else the next byte of
// standard input; -1 at the end of input.
int prompt_read_key();

// Standard input is the NUL device (information bits 80h and 04h).
bool stdin_is_nul();
