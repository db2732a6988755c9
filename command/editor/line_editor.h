// The interactive command line: keys one at a time, the line in the
// caller's buffer mirrored on the screen, the template keys, the history
// and file-name completion.
#pragma once
#include <cstddef>

// The screen position of the line's first character (from 1), taken after
// the prompt was printed.
extern int line_start_column, line_start_row;

// Prints the prompt when echo is on, then edits a line in buffer (at most
// size - 2 characters, NUL-terminated) until Enter. A non-empty line becomes
// the newest history entry. 0.
int edit_line(char *buffer, size_t size);

// Completes the last word of the line to the file names it matches: the
// whole name for one match, the common beginning for several (with a beep).
// No match, or no room for the result: a beep and the line unchanged.
// Returns the new length.
size_t complete_filename(char *buffer, size_t length, size_t size);

// Lists the names the last word matches: 1 when something was listed, 0
// (with a beep) when nothing matched.
int list_completions(const char *buffer, size_t length);
