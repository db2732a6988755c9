// The environment block: "NAME=value" strings, each ended by NUL, an empty
// string after the last one, a word counting the strings that follow (1)
// and the program's path as ASCIZ. An empty block still holds one empty
// string before the extra NUL.
#pragma once
#include <cstddef>
#include <cstdint>

namespace env_block {

constexpr size_t max_bytes = 32 * 1024;
constexpr uint16_t program_strings = 1; // the count word's value
constexpr size_t count_bytes = 2;

// Where the count word and the program path lie, given the bytes of the
// strings with their NULs (0 for an empty block).
constexpr size_t count_at(size_t strings_bytes) { return (strings_bytes ? strings_bytes : 1) + 1; }
constexpr size_t program_at(size_t strings_bytes) { return count_at(strings_bytes) + count_bytes; }

} // namespace env_block
