// Deflate's matching: a 64 KB window over the input with hash chains of
// three-byte strings, greedy matching at levels 1-3 and lazy matching at
// levels 4-9, each level tuned by its row of the level table.
#include <cstring>

#include "deflate_state.h"

using namespace deflate_sizes;

namespace {

struct level_config {
    uint16_t good, lazy, nice, chain;
};
// good: a previous match this long quarters the chain; lazy: levels 1-3 the
// longest match whose strings all go into the hash, levels 4-9 the length
// from which no lazy search is made; nice: a match this long ends the
// search; chain: the hash-chain links followed.
const level_config levels[10] = {
    {0, 0, 0, 0},    {4, 4, 8, 4},      {4, 5, 16, 8},     {4, 6, 32, 32},       {4, 4, 16, 16},
    {8, 16, 32, 32}, {8, 16, 128, 128}, {8, 32, 128, 256}, {32, 128, 258, 1024}, {32, 258, 258, 4096},
};
constexpr unsigned nil = 0; // the end of a chain (position 0 is never a match candidate)

inline void update_hash(unsigned &h, uint8_t c) { h = ((h << hash_shift) ^ c) & hash_mask; }

// The string at s into its chain; the chain's previous head.
inline unsigned insert_string(deflate_state &st, unsigned s)
{
    update_hash(st.ins_h, st.window[s + min_match - 1]);
    const unsigned head = st.head[st.ins_h];
    st.prev[s & wmask] = uint16_t(head);
    st.head[st.ins_h] = uint16_t(s);
    return head;
}

inline uint64_t load64(const uint8_t *p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The longest match of the string at strstart along the chain from cur_match;
// its start in match_start. Only a match longer than prev_length counts.
unsigned longest_match(deflate_state &s, unsigned cur_match)
{
    unsigned chain_length = s.max_chain;
    const uint8_t *window = s.window;
    const uint8_t *scan = window + s.strstart;
    unsigned best_len = s.prev_length;
    unsigned nice_match = s.nice_match < s.lookahead ? s.nice_match : s.lookahead;
    const unsigned limit = s.strstart > max_dist ? s.strstart - max_dist : nil;
    if (s.prev_length >= s.good_match) chain_length >>= 2;
    uint8_t scan_end1 = scan[best_len - 1], scan_end = scan[best_len];
    do {
        const uint8_t *match = window + cur_match;
        // The two bytes at the current best length first: most candidates fail there.
        if (match[best_len] != scan_end || match[best_len - 1] != scan_end1 || match[0] != scan[0]
            || match[1] != scan[1])
            continue;
        unsigned len = 2;
        for (;;) {
            const uint64_t diff = load64(scan + len) ^ load64(match + len);
            if (diff) {
                len += unsigned(__builtin_ctzll(diff)) >> 3;
                break;
            }
            len += 8;
            if (len >= max_match) break;
        }
        if (len > max_match) len = max_match;
        if (len > best_len) {
            s.match_start = cur_match;
            best_len = len;
            if (len >= nice_match) break;
            scan_end1 = scan[best_len - 1];
            scan_end = scan[best_len];
        }
    } while ((cur_match = s.prev[cur_match & wmask]) > limit && --chain_length != 0);
    return best_len;
}

unsigned read_into(deflate_state &s, uint8_t *to, unsigned n)
{
    unsigned got = 0;
    while (got < n) {
        const unsigned r = s.read(s, to + got, n - got);
        if (r == 0) break;
        got += r;
    }
    return got;
}

// More input behind the lookahead; the upper half moves down first when the
// position has gone far enough into it.
void fill_window(deflate_state &s)
{
    unsigned more = window_bytes - s.lookahead - s.strstart;
    if (s.strstart >= wsize + max_dist) {
        std::memcpy(s.window, s.window + wsize, wsize);
        s.match_start -= wsize;
        s.strstart -= wsize;
        s.block_start -= long(wsize);
        for (unsigned n = 0; n < hash_size; n++) s.head[n] = uint16_t(s.head[n] >= wsize ? s.head[n] - wsize : nil);
        for (unsigned n = 0; n < wsize; n++) s.prev[n] = uint16_t(s.prev[n] >= wsize ? s.prev[n] - wsize : nil);
        more += wsize;
    }
    if (s.eofile) return;
    const unsigned n = read_into(s, s.window + s.strstart + s.lookahead, more);
    if (n == 0) s.eofile = true;
    s.lookahead += n;
}

void fill_lookahead(deflate_state &s)
{
    while (s.lookahead < min_lookahead && !s.eofile && !s.failed) fill_window(s);
}

const uint8_t *block_bytes(const deflate_state &s) { return s.block_start >= 0 ? s.window + s.block_start : nullptr; }

void flush(deflate_state &s, bool eof)
{
    flush_block(s, block_bytes(s), (unsigned long)(long(s.strstart) - s.block_start), eof);
    s.block_start = s.strstart;
}

// Levels 1-3: each match is taken as found; only short ones have all their strings hashed.
void deflate_fast(deflate_state &s)
{
    s.prev_length = min_match - 1;
    s.match_length = 0;
    while (s.lookahead != 0 && !s.failed) {
        const unsigned hash_head = insert_string(s, s.strstart);
        if (hash_head != nil && s.strstart - hash_head <= max_dist && s.strstart <= window_bytes - min_lookahead) {
            s.match_length = longest_match(s, hash_head);
            if (s.match_length > s.lookahead) s.match_length = s.lookahead;
        }
        bool flush_now;
        if (s.match_length >= min_match) {
            flush_now = ct_tally(s, s.strstart - s.match_start, s.match_length - min_match);
            s.lookahead -= s.match_length;
            if (s.match_length <= s.max_lazy && s.lookahead >= min_match) {
                s.match_length--;
                do {
                    s.strstart++;
                    insert_string(s, s.strstart);
                } while (--s.match_length != 0);
                s.strstart++;
            } else {
                s.strstart += s.match_length;
                s.match_length = 0;
                s.ins_h = s.window[s.strstart];
                update_hash(s.ins_h, s.window[s.strstart + 1]);
            }
        } else {
            flush_now = ct_tally(s, 0, s.window[s.strstart]);
            s.lookahead--;
            s.strstart++;
        }
        if (flush_now) flush(s, false);
        fill_lookahead(s);
    }
}

// Levels 4-9: a match is kept back one byte, in case the next position has a longer one.
void deflate_lazy(deflate_state &s)
{
    bool match_available = false;
    s.match_length = min_match - 1;
    while (s.lookahead != 0 && !s.failed) {
        const unsigned hash_head = insert_string(s, s.strstart);
        s.prev_length = s.match_length;
        s.prev_match = s.match_start;
        s.match_length = min_match - 1;
        if (hash_head != nil && s.prev_length < s.max_lazy && s.strstart - hash_head <= max_dist
            && s.strstart <= window_bytes - min_lookahead) {
            s.match_length = longest_match(s, hash_head);
            if (s.match_length > s.lookahead) s.match_length = s.lookahead;
            if (s.match_length == min_match && s.strstart - s.match_start > too_far) s.match_length--;
        }
        if (s.prev_length >= min_match && s.match_length <= s.prev_length) {
            const bool flush_now = ct_tally(s, s.strstart - 1 - s.prev_match, s.prev_length - min_match);
            s.lookahead -= s.prev_length - 1;
            s.prev_length -= 2;
            do {
                s.strstart++;
                insert_string(s, s.strstart);
            } while (--s.prev_length != 0);
            match_available = false;
            s.match_length = min_match - 1;
            s.strstart++;
            if (flush_now) flush(s, false);
        } else if (match_available) {
            if (ct_tally(s, 0, s.window[s.strstart - 1])) flush(s, false);
            s.strstart++;
            s.lookahead--;
        } else {
            match_available = true;
            s.strstart++;
            s.lookahead--;
        }
        fill_lookahead(s);
    }
    if (match_available) ct_tally(s, 0, s.window[s.strstart - 1]);
}

} // namespace

bool deflate_run(deflate_state &s)
{
    const level_config &c = levels[s.level];
    s.good_match = c.good;
    s.max_lazy = c.lazy;
    s.nice_match = c.nice;
    s.max_chain = c.chain;
    std::memset(s.head, 0, hash_size * sizeof s.head[0]);
    std::memset(s.window, 0, window_bytes + window_slack);
    init_trees(s);
    s.method = 8;
    s.strstart = 0;
    s.block_start = 0;
    s.match_start = 0;
    s.eofile = s.failed = false;
    s.lookahead = read_into(s, s.window, window_bytes);
    if (s.lookahead == 0) s.eofile = true;
    fill_lookahead(s);
    s.ins_h = 0;
    for (unsigned j = 0; j < min_match - 1; j++) update_hash(s.ins_h, s.window[j]);
    if (s.level <= 3)
        deflate_fast(s);
    else
        deflate_lazy(s);
    if (!s.failed) flush(s, true);
    return !s.failed; // the last bytes stay in OUTPUT's buffer, where the zip writer may still patch its header
}
