// Deflate's trees: the tally of a block, Huffman trees built on a heap with
// their lengths limited, the run-length coded tree description, and the
// choice among a raw copy, a stored, a fixed-code and a dynamic block.
#include <cstring>

#include "deflate_state.h"

using namespace deflate_sizes;

// A run starts in init_trees, which fills the shared static tables on first use and resets the
// per-run state. ct_tally then collects symbols, and flush_block turns their frequencies into
// lengths and codes, compares the sizes and replays the tally through compress_block. The
// functions hand results on through deflate_state: build_tree adds to opt_len and static_len as a
// side effect, so the trees must be built before the sizes are compared. Held bits carry over from
// one block to the next, while the tally starts afresh.
uint8_t length_code[max_match - min_match + 1];
// The second half is indexed by distance / 128: distance 300 is looked up as 299, at 256 + 2, and
// gives code 16.
uint8_t dist_code[512];

namespace {

const uint8_t extra_lbits[length_codes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint8_t extra_dbits[d_codes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t extra_blbits[bl_codes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
// Lengths that seldom occur stand at the end, so that build_bl_tree can cut a tail of zero
// lengths.
const uint8_t bl_order[bl_codes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr unsigned rep_3_6 = 16, repz_3_10 = 17, repz_11_138 = 18;
constexpr unsigned stored_block = 0, static_trees = 1, dyn_trees = 2;

int base_length[length_codes];
int base_dist[d_codes];
// Two entries more than the codes in use: 286 and 287 are never sent, but gen_codes needs their
// lengths to number the 9-bit codes correctly.
ct_data static_ltree[l_codes + 2];
ct_data static_dtree[d_codes];
bool static_done = false;

// Huffman codes go into the stream from their top bit, but send_bits writes from the low bit, so
// codes are stored reversed: 110 with length 3 becomes 011. The length must be at least 1, because
// the loop tests it only after decrementing.
unsigned bi_reverse(unsigned code, unsigned len)
{
    unsigned res = 0;
    do {
        res |= code & 1;
        code >>= 1;
        res <<= 1;
    } while (--len > 0);
    return res >> 1;
}

// Fewer than 32 bits are held between calls, so a value always fits the 64-bit hold. The value
// must have no bits above its length, or they would corrupt the bits that follow. With 30 held and
// 5 added, 32 go out and 3 stay.
inline void send_bits(deflate_state &s, unsigned value, unsigned length)
{
    s.bi_buf |= uint64_t(value) << s.bi_valid;
    s.bi_valid += length;
    if (s.bi_valid >= 32) {
        // The test is strict so that the direct copy never fills the buffer. Where four bytes
        // would fill it, put_byte takes over and flushes at the right byte.
        if (s.out_size - s.out_index > 4) {
            const uint32_t w = uint32_t(s.bi_buf);
            std::memcpy(s.out + s.out_index, &w, 4); // the host is little-endian, as the stream's bit order
            s.out_index += 4;
        } else {
            for (unsigned i = 0; i < 4; i++) put_byte(s, uint8_t(s.bi_buf >> (8 * i)));
        }
        s.bi_buf >>= 32;
        s.bi_valid -= 32;
    }
}
void send_code(deflate_state &s, unsigned c, const ct_data *tree) { send_bits(s, tree[c].code, tree[c].len); }

// The held bits out to a byte boundary.
void bi_windup(deflate_state &s)
{
    // The last byte is padded with zero bits: 11 held bits become two bytes, the second with 5
    // bits of padding.
    while (s.bi_valid > 0) {
        put_byte(s, uint8_t(s.bi_buf));
        s.bi_buf >>= 8;
        s.bi_valid = s.bi_valid > 8 ? s.bi_valid - 8 : 0;
    }
    s.bi_buf = 0;
}

// Codes for a tree whose lengths are set, given the count of each length.
void gen_codes(ct_data *tree, int max_code, const uint16_t *bl_count)
{
    uint16_t next_code[max_bits + 1];
    unsigned code = 0;
    // The first code of each length follows the last of the shorter ones, shifted by one bit. One
    // code of length 1 and two of length 2 give 0, 10 and 11. bl_count[0] must be zero, or all the
    // codes would shift.
    for (unsigned bits = 1; bits <= max_bits; bits++)
        next_code[bits] = uint16_t(code = (code + bl_count[bits - 1]) << 1);
    for (int n = 0; n <= max_code; n++) {
        const unsigned len = tree[n].len;
        if (len) tree[n].code = uint16_t(bi_reverse(next_code[len]++, len));
    }
}

bool smaller(const ct_data *tree, int n, int m, const uint8_t *depth)
{
    // On equal frequency the shallower node comes first, which keeps the tree flatter and the
    // longest codes shorter.
    return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth[n] <= depth[m]);
}

// Sifts the node at k down a heap that starts at index 1, with the sons of k at 2k and 2k + 1.
// Both subtrees must already be in heap order.
void pqdownheap(deflate_state &s, const ct_data *tree, int k)
{
    const int v = s.heap[k];
    int j = k << 1;
    while (j <= s.heap_len) {
        if (j < s.heap_len && smaller(tree, s.heap[j + 1], s.heap[j], s.depth)) j++;
        if (smaller(tree, v, s.heap[j], s.depth)) break;
        s.heap[k] = s.heap[j];
        k = j;
        j <<= 1;
    }
    s.heap[k] = v;
}

// The lengths of the tree's codes from the tree's shape, none above the
// descriptor's limit: codes that would be longer are moved up and the
// shortest possible leaves moved down, keeping the code complete.
void gen_bitlen(deflate_state &s, tree_desc &desc)
{
    ct_data *tree = desc.dyn_tree;
    const int max_code = desc.max_code, base = desc.extra_base, max_length = desc.max_length;
    for (unsigned bits = 0; bits <= max_bits; bits++) s.bl_count[bits] = 0;
    tree[s.heap[s.heap_max]].len = 0; // the root
    int overflow = 0, h;
    // build_tree filled the heap's tail from the end, so this walk meets every parent before its
    // sons and the parent's length is already set.
    for (h = s.heap_max + 1; h < int(heap_size); h++) {
        const int n = s.heap[h];
        int bits = tree[tree[n].dad].len + 1;
        if (bits > max_length) {
            bits = max_length;
            // Clipped inner nodes are counted too, not only leaves, which is why each round below
            // takes off two.
            overflow++;
        }
        tree[n].len = uint16_t(bits);
        if (n > max_code) continue; // not a leaf
        s.bl_count[bits]++;
        const int xbits = n >= base ? desc.extra_bits[n - base] : 0;
        const uint64_t f = tree[n].freq;
        s.opt_len += f * unsigned(bits + xbits);
        if (desc.stat_tree) s.static_len += f * unsigned(desc.stat_tree[n].len + xbits);
    }
    if (overflow == 0) return;
    do {
        // A leaf from the deepest level above the limit that has one moves down a level and gains
        // an overflowing leaf as its brother. With limit 7 and a leaf at 6, level 6 loses one and
        // level 7 gains two and gives up one, so the number of leaves stays the same.
        int bits = max_length - 1;
        while (s.bl_count[bits] == 0) bits--;
        s.bl_count[bits]--;
        s.bl_count[bits + 1] += 2;
        s.bl_count[max_length]--;
        overflow -= 2;
    } while (overflow > 0);
    // The leaves, from the most frequent, take the new lengths in order.
    h = heap_size;
    // The walk starts at the end of the heap, where the least frequent nodes lie, so the longest
    // lengths go to the rarest symbols.
    for (int bits = max_length; bits != 0; bits--) {
        int n = s.bl_count[bits];
        while (n != 0) {
            const int m = s.heap[--h];
            if (m > max_code) continue;
            if (tree[m].len != unsigned(bits)) {
                // A length that shrinks makes the difference wrap, but the unsigned sum still
                // comes out right. Extra bits do not depend on the code length and need no
                // correction.
                s.opt_len += (uint64_t(bits) - tree[m].len) * tree[m].freq;
                tree[m].len = uint16_t(bits);
            }
            n--;
        }
    }
}

void build_tree(deflate_state &s, tree_desc &desc)
{
    ct_data *tree = desc.dyn_tree;
    const ct_data *stree = desc.stat_tree;
    const int elems = desc.elems;
    int max_code = -1;
    s.heap_len = 0;
    s.heap_max = heap_size;
    for (int n = 0; n < elems; n++) {
        if (tree[n].freq) {
            s.heap[++s.heap_len] = max_code = n;
            s.depth[n] = 0;
        } else {
            // Unused symbols need their length cleared, since scan_tree and send_tree read every
            // length up to max_code, including those left by an earlier block.
            tree[n].len = 0;
        }
    }
    // At least two codes, so that every code has at least one bit.
    while (s.heap_len < 2) {
        // If only symbol 5 occurs, symbol 0 is added; with no symbols at all, 0 and 1 are. The
        // choice never hits a symbol already in the heap.
        const int node = s.heap[++s.heap_len] = max_code < 2 ? ++max_code : 0;
        tree[node].freq = 1;
        s.depth[node] = 0;
        // The added symbol is never sent. Its one bit is taken off here because gen_bitlen will
        // count it; a passing wrap below zero evens out there.
        s.opt_len--;
        if (stree) s.static_len -= stree[node].len;
    }
    desc.max_code = max_code;
    for (int n = s.heap_len / 2; n >= 1; n--) pqdownheap(s, tree, n);
    int node = elems;
    do {
        const int n = s.heap[1];
        s.heap[1] = s.heap[s.heap_len--];
        pqdownheap(s, tree, 1);
        const int m = s.heap[1];
        s.heap[--s.heap_max] = n;
        s.heap[--s.heap_max] = m;
        // A block holds at most 16,383 symbols and its end code, so the sums fit in 16 bits.
        tree[node].freq = uint16_t(tree[n].freq + tree[m].freq);
        s.depth[node] = uint8_t((s.depth[n] >= s.depth[m] ? s.depth[n] : s.depth[m]) + 1);
        tree[n].dad = tree[m].dad = uint16_t(node);
        s.heap[1] = node++;
        pqdownheap(s, tree, 1);
    } while (s.heap_len >= 2);
    s.heap[--s.heap_max] = s.heap[1];
    gen_bitlen(s, desc);
    // bl_count is shared by all three trees, so the codes must be made before the next tree is
    // built.
    gen_codes(tree, max_code, s.bl_count);
}

// The frequencies of the bit-length codes that describe a tree.
void scan_tree(deflate_state &s, ct_data *tree, int max_code)
{
    int prevlen = -1, nextlen = tree[0].len, count = 0, max_count = 7, min_count = 4;
    if (nextlen == 0) max_count = 138, min_count = 3;
    // No real length equals this value, so the last run ends at max_code and is counted. It stays
    // in place for send_tree, which reads one entry past the end as well.
    tree[max_code + 1].len = 0xFFFF; // a guard
    for (int n = 0; n <= max_code; n++) {
        const int curlen = nextlen;
        nextlen = tree[n + 1].len;
        // A run of nine 8s is split into an 8, a repeat of six and two more plain 8s, because the
        // two left over are too few for another repeat.
        if (++count < max_count && curlen == nextlen) continue;
        if (count < min_count) {
            s.bl_tree[curlen].freq = uint16_t(s.bl_tree[curlen].freq + count);
        } else if (curlen != 0) {
            if (curlen != prevlen) s.bl_tree[curlen].freq++;
            s.bl_tree[rep_3_6].freq++;
        } else if (count <= 10) {
            s.bl_tree[repz_3_10].freq++;
        } else {
            s.bl_tree[repz_11_138].freq++;
        }
        count = 0;
        prevlen = curlen;
        if (nextlen == 0)
            max_count = 138, min_count = 3;
        else if (curlen == nextlen)
            max_count = 6, min_count = 3;
        else
            max_count = 7, min_count = 4;
    }
}

// The same walk, sending the description.
void send_tree(deflate_state &s, const ct_data *tree, int max_code)
{
    // The runs must be split exactly as in scan_tree; otherwise a code could be sent that was
    // never counted and has no bits.
    int prevlen = -1, nextlen = tree[0].len, count = 0, max_count = 7, min_count = 4;
    if (nextlen == 0) max_count = 138, min_count = 3;
    for (int n = 0; n <= max_code; n++) {
        const int curlen = nextlen;
        nextlen = tree[n + 1].len;
        if (++count < max_count && curlen == nextlen) continue;
        if (count < min_count) {
            do send_code(s, curlen, s.bl_tree);
            while (--count != 0);
        } else if (curlen != 0) {
            if (curlen != prevlen) {
                send_code(s, curlen, s.bl_tree);
                // The length just sent is part of the run, which leaves 3 to 6 repeats, and these
                // fit the 2-bit field.
                count--;
            }
            send_code(s, rep_3_6, s.bl_tree);
            send_bits(s, count - 3, 2);
        } else if (count <= 10) {
            send_code(s, repz_3_10, s.bl_tree);
            send_bits(s, count - 3, 3);
        } else {
            send_code(s, repz_11_138, s.bl_tree);
            send_bits(s, count - 11, 7);
        }
        count = 0;
        prevlen = curlen;
        if (nextlen == 0)
            max_count = 138, min_count = 3;
        else if (curlen == nextlen)
            max_count = 6, min_count = 3;
        else
            max_count = 7, min_count = 4;
    }
}

// The bit-length tree; the index in bl_order of the last code sent.
int build_bl_tree(deflate_state &s)
{
    // Both trees must have their final lengths by now, and the bl_tree frequencies must start from
    // zero, as scan_tree only adds to them.
    scan_tree(s, s.dyn_ltree, s.l_desc.max_code);
    scan_tree(s, s.dyn_dtree, s.d_desc.max_code);
    build_tree(s, s.bl_desc);
    int max_blindex;
    for (max_blindex = bl_codes - 1; max_blindex >= 3; max_blindex--)
        if (s.bl_tree[bl_order[max_blindex]].len != 0) break;
    // Three bits for each length sent, plus the three counts of send_all_trees: an index of 15
    // adds 48 + 14 = 62 bits. The coded lengths themselves were counted by build_tree.
    s.opt_len += 3 * (uint64_t(max_blindex) + 1) + 5 + 5 + 4;
    return max_blindex;
}

void send_all_trees(deflate_state &s, int lcodes, int dcodes, int blcodes)
{
    // The end code always has a frequency, so lcodes is at least 257 and the difference is never
    // negative.
    send_bits(s, lcodes - 257, 5);
    send_bits(s, dcodes - 1, 5);
    send_bits(s, blcodes - 4, 4);
    for (int rank = 0; rank < blcodes; rank++) send_bits(s, s.bl_tree[bl_order[rank]].len, 3);
    send_tree(s, s.dyn_ltree, lcodes - 1);
    send_tree(s, s.dyn_dtree, dcodes - 1);
}

void compress_block(deflate_state &s, const ct_data *ltree, const ct_data *dtree)
{
    unsigned lx = 0, dx = 0, fx = 0, flag = 0;
    while (lx < s.last_lit) {
        // One flag byte covers eight symbols, lowest bit first, as ct_tally packed them.
        if ((lx & 7) == 0) flag = s.flag_buf[fx++];
        unsigned lc = s.l_buf[lx++];
        if ((flag & 1) == 0) {
            send_code(s, lc, ltree);
        } else {
            unsigned code = length_code[lc];
            send_code(s, code + literals + 1, ltree);
            unsigned extra = extra_lbits[code];
            // Length 14 is tallied as 11 and falls under code 9 with base 10: symbol 266 is sent,
            // then one extra bit of value 1.
            if (extra) send_bits(s, lc - base_length[code], extra);
            unsigned dist = s.d_buf[dx++];
            code = d_code(dist);
            send_code(s, code, dtree);
            extra = extra_dbits[code];
            // Distance 300 is held as 299: code 16 with base 256, then 43 in 7 extra bits.
            if (extra) send_bits(s, dist - base_dist[code], extra);
        }
        flag >>= 1;
    }
    send_code(s, end_block, ltree);
}

// The block's bytes as they are, after the held bits; with a header, as a stored block's LEN and NLEN first.
void copy_block(deflate_state &s, const uint8_t *buf, unsigned len, bool header)
{
    bi_windup(s);
    if (header) {
        put_byte(s, uint8_t(len));
        put_byte(s, uint8_t(len >> 8));
        put_byte(s, uint8_t(~len));
        put_byte(s, uint8_t(~len >> 8));
    }
    while (len && !s.failed) {
        unsigned n = s.out_size - s.out_index;
        // Copies in pieces no larger than the room left in the output buffer, which is flushed
        // whenever a piece fills it.
        if (n > len) n = len;
        std::memcpy(s.out + s.out_index, buf, n);
        s.out_index += n;
        buf += n;
        len -= n;
        if (s.out_index == s.out_size && !s.out_flush(s)) s.failed = true;
    }
}

// The static tables and trees, made once.
void deflate_static_init()
{
    if (static_done) return;
    int length = 0, code;
    for (code = 0; code < int(length_codes) - 1; code++) {
        base_length[code] = length;
        for (int n = 0; n < (1 << extra_lbits[code]); n++) length_code[length++] = uint8_t(code);
    }
    // Length 258 has a code of its own, without extra bits.
    length_code[length - 1] = uint8_t(code);
    // The loop above gave index 255 to code 27; it now belongs to code 28, whose base is therefore
    // 255.
    base_length[code] = length - 1;
    int dist = 0;
    for (code = 0; code < 16; code++) {
        base_dist[code] = dist;
        for (int n = 0; n < (1 << extra_dbits[code]); n++) dist_code[dist++] = uint8_t(code);
    }
    dist >>= 7; // from here the table is indexed by distance / 128
    for (; code < int(d_codes); code++) {
        base_dist[code] = dist << 7;
        for (int n = 0; n < (1 << (extra_dbits[code] - 7)); n++) dist_code[256 + dist++] = uint8_t(code);
    }
    uint16_t bl_count[max_bits + 1] = {};
    int n = 0;
    while (n <= 143) static_ltree[n++].len = 8, bl_count[8]++;
    while (n <= 255) static_ltree[n++].len = 9, bl_count[9]++;
    while (n <= 279) static_ltree[n++].len = 7, bl_count[7]++;
    while (n <= 287) static_ltree[n++].len = 8, bl_count[8]++;
    gen_codes(static_ltree, l_codes + 1, bl_count);
    for (n = 0; n < int(d_codes); n++) {
        static_dtree[n].len = 5;
        static_dtree[n].code = uint16_t(bi_reverse(n, 5));
    }
    static_done = true;
}

void init_block(deflate_state &s)
{
    for (unsigned n = 0; n < l_codes; n++) s.dyn_ltree[n].freq = 0;
    for (unsigned n = 0; n < d_codes; n++) s.dyn_dtree[n].freq = 0;
    for (unsigned n = 0; n < bl_codes; n++) s.bl_tree[n].freq = 0;
    // compress_block sends the end code once per block, so it has to be counted even when the
    // block has no symbols.
    s.dyn_ltree[end_block].freq = 1;
    s.opt_len = s.static_len = 0;
    s.last_lit = s.last_dist = s.last_flags = 0;
    s.flags = 0;
    s.flag_bit = 1;
}

} // namespace

void init_trees(deflate_state &s)
{
    deflate_static_init();
    // The descriptors point into this very state, so it must not be copied or moved once they are
    // set.
    s.l_desc = tree_desc{s.dyn_ltree, 0, static_ltree, extra_lbits, int(literals + 1), int(l_codes), int(max_bits)};
    s.d_desc = tree_desc{s.dyn_dtree, 0, static_dtree, extra_dbits, 0, int(d_codes), int(max_bits)};
    s.bl_desc = tree_desc{s.bl_tree, 0, nullptr, extra_blbits, 0, int(bl_codes), int(max_bl_bits)};
    s.compressed_len = 0;
    s.bi_buf = 0;
    s.bi_valid = 0;
    init_block(s);
}

// From level 3 on, a block of mostly literals that codes to under half
// its size ends early: the next part of the input may code better alone.
bool block_ends_early(const deflate_state &s)
{
    // A rough estimate: 8 bits per symbol, and 5 plus the extra bits per distance. With 4,096
    // symbols and 1,000 matches of 10 extra bits it comes to 5,971 bytes, so the block ends early
    // only if it covers at least 11,944 bytes of input.
    uint64_t out_length = uint64_t(s.last_lit) * 8;
    const uint64_t in_length = uint64_t(long(s.strstart) - s.block_start);
    for (unsigned dcode = 0; dcode < d_codes; dcode++)
        out_length += uint64_t(s.dyn_dtree[dcode].freq) * (5 + extra_dbits[dcode]);
    out_length >>= 3;
    return s.last_dist < s.last_lit / 2 && out_length < in_length / 2;
}

void flush_block(deflate_state &s, const uint8_t *buf, unsigned long stored_len, bool eof)
{
    // With at most 16,383 symbols in a block, the index stays within the 2,048 flag bytes.
    s.flag_buf[s.last_flags] = s.flags; // the flags of the last symbols
    build_tree(s, s.l_desc);
    build_tree(s, s.d_desc);
    const int max_blindex = build_bl_tree(s);
    // The 3 header bits are added and the sum is rounded up to whole bytes: 100 bits become 13
    // bytes.
    uint64_t opt_lenb = (s.opt_len + 3 + 7) >> 3;
    const uint64_t static_lenb = (s.static_len + 3 + 7) >> 3;
    // A tie goes to the fixed codes; the equality this leaves is what selects them further down.
    if (static_lenb <= opt_lenb) opt_lenb = static_lenb;
    // A stored block's LEN is 16 bits; a block still in the window is always shorter.
    const bool storable = buf != nullptr && stored_len <= 0xFFFF;
    // A compressed_len of zero shows that nothing has been written yet; with any earlier block in
    // the output, a raw copy could not be told apart from it. Empty input also ends here, with
    // method 0 and no bytes.
    if (storable && eof && s.compressed_len == 0 && stored_len <= opt_lenb) {
        // The whole input in one block that does not compress: the member is stored.
        copy_block(s, buf, unsigned(stored_len), false);
        s.compressed_len = uint64_t(stored_len) << 3;
        s.method = 0;
    } else if (storable && stored_len + 4 <= opt_lenb) {
        send_bits(s, (stored_block << 1) + eof, 3);
        // Counts the header and the padding that bi_windup adds before LEN: 100 bits become 104.
        s.compressed_len = (s.compressed_len + 3 + 7) & ~uint64_t(7);
        s.compressed_len += (uint64_t(stored_len) + 4) << 3;
        copy_block(s, buf, unsigned(stored_len), true);
    } else if (static_lenb == opt_lenb) {
        send_bits(s, (static_trees << 1) + eof, 3);
        compress_block(s, static_ltree, static_dtree);
        s.compressed_len += 3 + s.static_len;
    } else {
        send_bits(s, (dyn_trees << 1) + eof, 3);
        send_all_trees(s, s.l_desc.max_code + 1, s.d_desc.max_code + 1, max_blindex + 1);
        compress_block(s, s.dyn_ltree, s.dyn_dtree);
        s.compressed_len += 3 + s.opt_len;
    }
    init_block(s);
    if (eof) {
        bi_windup(s);
        s.compressed_len += 7;
    }
}
