// Reading lines of any length from a C-runtime stream.
#pragma once
#include <cstddef>

#include "talmora/crt.h"

// Reads characters up to and including delimiter into *buffer (a heap block
// from malloc, grown as needed: it starts at 120 bytes and grows to twice its
// size plus one; *buffer may be nullptr with *size 0). The text is NUL-ended.
// Returns the number of characters read, or -1 at end of file when nothing
// was read or when the buffer cannot be grown. The caller frees *buffer.
long read_line_alloc(char **buffer, size_t *size, int delimiter, crt::FILE *f);
