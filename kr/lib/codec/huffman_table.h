// Decoding tables of canonical prefix codes read least significant bit
// first, in the classic multi-level form: a root table indexed by the next
// `bits` bits, and sub-tables for the longer codes. Each table lives in one
// far block of its own.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

struct huft {
    uint8_t e;  // extra bits of a length or distance, or huft_literal, huft_end, 16 + bits of a sub-table, huft_invalid
    uint8_t b;  // bits of the code at this level
    uint16_t v; // the literal, the base value, or the index of the sub-table
};
constexpr uint8_t huft_end = 15, huft_literal = 16, huft_invalid = 99;
constexpr unsigned huft_max_bits = 16; // the longest code a table takes (explode's trees go to 16)

struct huft_table {
    huft *entries = nullptr; // the root at 0, then the sub-tables
    mem::far_ptr block{};
    unsigned codes = 0; // how many symbols have a code
};

enum : int { huft_complete = 0, huft_incomplete = 1, huft_bad_lengths = 2, huft_no_memory = 4 };

// Builds the table of n code lengths (0: the symbol has no code). Symbols
// below `simple` are literals (below 256) or the end of a block; symbol
// simple + i takes base[i] and extra[i] for i below base_count, and is an
// invalid code beyond. `bits` (the root's lookup bits) is lowered to the
// longest code when that is shorter and raised to the shortest when that is
// longer. An incomplete code still gets its table (its holes are invalid
// codes); an over-subscribed one gets none.
int huft_build(const uint8_t *lengths, unsigned n, unsigned simple, const uint16_t *base, const uint8_t *extra,
               unsigned base_count, huft_table &table, unsigned &bits);
void huft_free(huft_table &table);
