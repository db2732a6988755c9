// Copies, compares and scans over far addresses in the machine's memory.
// Every access is bounded by the image; a range outside it does nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "talmora/memory.h"

// Offset reduced to 0-15, the segment raised to match.
mem::far_ptr far_normalise(mem::far_ptr p);

// Address of the first byte c among the n at p, or {0, 0} when there is none.
mem::far_ptr far_memchr(mem::far_ptr p, uint8_t c, size_t n);
// memcmp of n bytes at p against near memory; 1 when p is outside the image.
int far_memcmp(mem::far_ptr p, const void *near, size_t n);
void far_memcpy(mem::far_ptr dst, mem::far_ptr src, size_t n);
// Overlap-safe copy.
void far_memmove(mem::far_ptr dst, mem::far_ptr src, size_t n);
// Length of the NUL-terminated string at p, at most up to the end of the image.
size_t far_strlen(mem::far_ptr p);
// The same, looking at no more than max bytes: max when no NUL lies within
// them (a walk over a block bounds itself by the block's size this way).
size_t far_strnlen(mem::far_ptr p, size_t max);
void far_strcpy(mem::far_ptr dst, mem::far_ptr src);
std::string far_strdup_near(mem::far_ptr p);
