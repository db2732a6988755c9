// The first operations on the shell's environment block (the block at
// PSP:2Ch): looking a variable up and setting one. The block keeps the DOS
// layout: "NAME=value" strings, an empty string, a word count and the
// trailing strings, which move with every change.
#pragma once
#include <cstdint>
#include <string>

// The current environment's segment, 0 when there is none.
uint16_t env_current();

// The value of name, the name compared without case; false when unset.
bool env_get(const char *name, std::string &value);

// Sets "NAME=value" (nullptr value deletes), the name compared exactly:
// 1 replaced or deleted, 2 deleting a missing name, 3 appended, 0 no room,
// 4 no environment, -1 no name. Segment 0 is the current environment.
int env_set(uint16_t segment, const char *name, const char *value);

// The block's size less what its strings use.
uint32_t env_free_bytes(uint16_t segment);

// Grows the block by bytes, in place or else moved to a new block (the
// PSP re-pointed when it is the current environment): 0, or 1.
int env_grow(uint16_t segment, uint32_t bytes);

// Makes the block bytes long (in paragraphs), never smaller than its strings: 0, or 1.
int env_resize_to(uint16_t segment, uint32_t bytes);

// Sets the count of the strings behind the variables (the program name) to
// 0, dropping them: 0, or 1 when there is no block.
int env_clear_tail(uint16_t segment);
