// The state of one deflate run: the window, the hash chains, the tally of
// the current block and its trees, and the bit writer to OUTPUT.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

namespace deflate_sizes {
constexpr unsigned wsize = 32768, wmask = wsize - 1;
constexpr unsigned window_bytes = 2 * wsize;
constexpr unsigned min_match = 3, max_match = 258;
constexpr unsigned min_lookahead = max_match + min_match + 1;
constexpr unsigned max_dist = wsize - min_lookahead; // 32,506
constexpr unsigned too_far = 4096;                   // a length-3 match farther than this is not worth it
constexpr unsigned hash_bits = 14, hash_size = 1u << hash_bits, hash_mask = hash_size - 1, hash_shift = 5;
constexpr unsigned lit_bufsize = 0x4000, dist_bufsize = 0x4000;
constexpr unsigned literals = 256, end_block = 256, length_codes = 29;
constexpr unsigned l_codes = literals + 1 + length_codes, d_codes = 30, bl_codes = 19;
constexpr unsigned heap_size = 2 * l_codes + 1;
constexpr unsigned max_bits = 15, max_bl_bits = 7;
// The window's slack past 64 KB: the match compare reads whole words beyond a short tail.
constexpr unsigned window_slack = max_match + 8;
} // namespace deflate_sizes

struct ct_data {
    uint16_t freq; // frequency, or the code once the tree is built
    uint16_t code;
    uint16_t dad;
    uint16_t len;
};

struct tree_desc {
    ct_data *dyn_tree;
    int max_code;
    const ct_data *stat_tree;
    const uint8_t *extra_bits;
    int extra_base;
    int elems;
    int max_length;
};

struct deflate_state {
    // far-heap tables
    uint8_t *window;
    uint16_t *prev, *head;
    uint8_t *l_buf;
    uint16_t *d_buf;
    mem::far_ptr blocks[5];

    int level;
    unsigned good_match, max_lazy, nice_match, max_chain;
    unsigned ins_h, strstart, lookahead, match_start, match_length, prev_length, prev_match;
    long block_start;
    bool eofile, failed;

    // the tally
    uint8_t flag_buf[deflate_sizes::lit_bufsize / 8];
    unsigned last_lit, last_dist, last_flags;
    uint8_t flags, flag_bit;

    // the trees
    ct_data dyn_ltree[deflate_sizes::heap_size];
    ct_data dyn_dtree[2 * deflate_sizes::d_codes + 1];
    ct_data bl_tree[2 * deflate_sizes::bl_codes + 1];
    tree_desc l_desc, d_desc, bl_desc;
    uint16_t bl_count[deflate_sizes::max_bits + 1];
    int heap[2 * deflate_sizes::l_codes + 1];
    int heap_len, heap_max;
    uint8_t depth[2 * deflate_sizes::l_codes + 1];
    uint64_t opt_len, static_len, compressed_len; // bits

    // the bit writer, into OUTPUT's buffer
    uint64_t bi_buf;
    unsigned bi_valid;
    uint8_t *out;
    unsigned out_index, out_size;
    bool (*out_flush)(deflate_state &); // writes out[0, out_index); false when that failed
    // the input: up to n bytes into to, 0 at its end (failed set on a read error)
    unsigned (*read)(deflate_state &, uint8_t *to, unsigned n);
    uint8_t method;
};

inline void put_byte(deflate_state &s, uint8_t c)
{
    if (s.failed) return; // the buffer may be full of what could not be written
    s.out[s.out_index++] = c;
    if (s.out_index == s.out_size && !s.out_flush(s)) s.failed = true;
}

// The trees and the tally of a new run.
void init_trees(deflate_state &s);
// The code of each length - 3 and of each distance - 1 (below 256 directly, else by distance / 128 from 256).
extern uint8_t length_code[deflate_sizes::max_match - deflate_sizes::min_match + 1];
extern uint8_t dist_code[512];
inline unsigned d_code(unsigned dist) { return dist < 256 ? dist_code[dist] : dist_code[256 + (dist >> 7)]; }
// Whether the block should end early, asked at every 4,096th symbol.
bool block_ends_early(const deflate_state &s);

// One symbol into the tally: dist 0 and a literal, or a distance and length - 3. True: flush the block now.
inline bool ct_tally(deflate_state &s, unsigned dist, unsigned lc)
{
    using namespace deflate_sizes;
    s.l_buf[s.last_lit++] = uint8_t(lc);
    if (dist == 0) {
        s.dyn_ltree[lc].freq++;
    } else {
        dist--;
        s.dyn_ltree[length_code[lc] + literals + 1].freq++;
        s.dyn_dtree[d_code(dist)].freq++;
        s.d_buf[s.last_dist++] = uint16_t(dist);
        s.flags |= s.flag_bit;
    }
    s.flag_bit = uint8_t(s.flag_bit << 1);
    if ((s.last_lit & 7) == 0) {
        s.flag_buf[s.last_flags++] = s.flags;
        s.flags = 0;
        s.flag_bit = 1;
    }
    if (s.level > 2 && (s.last_lit & 0xFFF) == 0 && block_ends_early(s)) return true;
    return s.last_lit == lit_bufsize - 1 || s.last_dist == dist_bufsize;
}
// The current block out: raw, stored, fixed or dynamic, whichever is smallest.
void flush_block(deflate_state &s, const uint8_t *buf, unsigned long stored_len, bool eof);
// The whole input as one deflate stream (the tables allocated, the level set): false on failure.
bool deflate_run(deflate_state &s);
