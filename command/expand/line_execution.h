// Running an expanded command line: aliases, the single-step question, the
// redirections of standard input and output, and the pipe stages.
#pragma once

// Duplicates of the shell's own standard input and output while a line
// runs redirected, -1 when not saved.
extern int saved_stdin;
extern int saved_stdout;

// Runs a line of one or more commands; with allow_redirection its
// redirections and pipes apply. The line is copied first, so a caller's
// buffer is never written.
void execute_line(const char *line, bool allow_redirection);
