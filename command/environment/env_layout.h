// Inside the environment routines: one block read as its parts, bounded by
// the block's size, and rewritten from them in one step.
#pragma once
#include <cstdint>
#include <string>

struct env_view {
    uint16_t segment = 0;
    uint8_t *bytes = nullptr; // the block in the machine's memory
    uint32_t size = 0;        // from its MCB, at most 65,535
    uint32_t vars_end = 0;    // behind the last variable string (0: none)
    uint32_t used = 0;        // offset of the empty string that ends them
    uint32_t count_at = 0;    // the count word, right behind it
    uint32_t total = 0;       // behind the last trailing string
    uint16_t count = 0;       // trailing strings
};

// The segment itself, or the current environment for 0.
uint16_t env_segment(uint16_t segment);

// Reads the block's parts: false when there is no block or its strings run
// off its end.
bool env_view_of(uint16_t segment, env_view &view);

// The block's variables as they stand (each string with its NUL).
std::string env_vars_of(const env_view &view);

// Writes vars (each string with its NUL) and the trailing part back: false
// and the block unchanged when they do not fit. The bytes behind the total
// used are cleared.
bool env_rewrite(const env_view &view, const std::string &vars);

// Offset of each variable string in turn: true while one begins at offset.
bool env_is_string_start(const env_view &view, uint32_t offset);
