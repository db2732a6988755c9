// Small stream and buffer helpers.
#pragma once
#include <cstdint>
#include <vector>

#include "talmora/crt.h"

// Writes c count - 1 times (a count of 0 or 1 writes nothing): -1 when a
// write fails, else c.
int fputc_repeat(int c, unsigned count, crt::FILE *stream);

// The largest of 32,768, 16,384, ... 32 bytes that can be had: 0, or 1 with
// error_number = out of memory.
int largest_buffer(std::vector<uint8_t> &buffer);
