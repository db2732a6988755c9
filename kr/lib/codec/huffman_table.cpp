// The table builder: codes are assigned in canonical order (shorter codes
// first, then by symbol) and entered bit-reversed, since the decoders read
// the stream's bits from the least significant end.
#include "huffman_table.h"

#include "dos_layer.h"

namespace {

// Makes the entry for one symbol, with bits being what the code uses at this level only. Symbol
// 256 under a simple of 257 becomes the end marker. A symbol past the base arrays keeps its place
// in the code but decodes as invalid, and base and extra are never read when every symbol is below
// simple.
huft entry_for(unsigned symbol, unsigned bits, unsigned simple, const uint16_t *base, const uint8_t *extra,
               unsigned base_count)
{
    if (symbol < simple) return huft{uint8_t(symbol < 256 ? huft_literal : huft_end), uint8_t(bits), uint16_t(symbol)};
    const unsigned i = symbol - simple;
    if (i >= base_count) return huft{huft_invalid, uint8_t(bits), 0};
    return huft{extra[i], uint8_t(bits), base[i]};
}

// One pass over the sorted symbols. With out null it only counts the
// entries the tables need; else it fills them.
unsigned lay_out(const uint8_t *lengths, const uint16_t *sorted, unsigned coded, const unsigned *count,
                 unsigned longest, unsigned root, unsigned simple, const uint16_t *base, const uint8_t *extra,
                 unsigned base_count, huft *out)
{
    // A private copy, since the counts are used up below and huft_build passes the same ones to
    // both passes.
    unsigned remaining[huft_max_bits + 1];
    for (unsigned i = 0; i <= huft_max_bits; i++) remaining[i] = count[i];
    const unsigned root_size = 1u << root, root_mask = root_size - 1;
    unsigned used = root_size;
    if (out)
        for (unsigned i = 0; i < root_size; i++) out[i] = huft{huft_invalid, 1, 0};
    // A masked code is always below root_size, so this value matches none and the first long code
    // opens a sub-table.
    unsigned code = 0, sub = 0, sub_bits = 0, sub_low = root_size; // no sub-table yet
    for (unsigned k = 0; k < coded; k++) {
        const unsigned symbol = sorted[k], len = lengths[symbol];
        if (len <= root) {
            if (out) {
                const huft h = entry_for(symbol, len, simple, base, extra, base_count);
                // The code sits in the low len bits and the bits above it can be anything, so the
                // entry is repeated. With a root of 3 bits, the 2-bit code 1 fills slots 1 and 5.
                for (unsigned i = code; i < root_size; i += 1u << len) out[i] = h;
            }
        } else {
            const unsigned low = code & root_mask;
            if (low != sub_low) {
                // A new sub-table, wide enough for every code that shares these root bits.
                unsigned cur = len - root;
                // Widens the sub-table until the codes still to come fill it. With one code left
                // one bit past the root and two left at two bits, the free slots go 2 - 1 = 1,
                // doubled to 2, then 2 - 2 = 0, so it gets 2 bits and 4 entries.
                int left = 1 << cur;
                while (cur + root < longest) {
                    left -= int(remaining[cur + root]);
                    if (left <= 0) break;
                    cur++;
                    left <<= 1;
                }
                sub = used;
                sub_bits = cur;
                sub_low = low;
                used += 1u << cur;
                if (out) {
                    // The link uses up the root bits and gives the sub-table's index from the
                    // start of the whole table. cur is at least 1, so e exceeds huft_literal,
                    // which is how fast_symbols recognises a link.
                    out[low] = huft{uint8_t(huft_literal + cur), uint8_t(root), uint16_t(sub)};
                    for (unsigned i = 0; i < (1u << cur); i++) out[sub + i] = huft{huft_invalid, 1, 0};
                }
            }
            if (out) {
                const huft h = entry_for(symbol, len - root, simple, base, extra, base_count);
                for (unsigned i = code >> root; i < (1u << sub_bits); i += 1u << (len - root)) out[sub + i] = h;
            }
        }
        remaining[len]--;
        // The next code of this length, counted in reversed bit order.
        unsigned incr = 1u << (len - 1);
        while (code & incr) incr >>= 1;
        // Clears the run of set bits at the top and sets the next one down. For length 3 the codes
        // go 0, 4, 2, 6, 1. A longer next code needs no shift, because its added bits are zeros at
        // the high end.
        code = incr ? (code & (incr - 1)) + incr : 0;
    }
    return used;
}

} // namespace

int huft_build(const uint8_t *lengths, unsigned n, unsigned simple, const uint16_t *base, const uint8_t *extra,
               unsigned base_count, huft_table &table, unsigned &bits)
{
    // Any block the table already owned is forgotten here, not freed, so call huft_free before
    // building into it again. Failing returns leave it empty.
    table = huft_table{};
    unsigned count[huft_max_bits + 1] = {};
    for (unsigned i = 0; i < n; i++) {
        if (lengths[i] > huft_max_bits) return huft_bad_lengths;
        count[lengths[i]]++;
    }
    unsigned shortest = 1, longest = huft_max_bits;
    while (shortest <= huft_max_bits && !count[shortest]) shortest++;
    while (longest > 0 && !count[longest]) longest--;
    // Counts the codes still free at each length. Lengths 1, 2, 2 give 2 - 1 = 1, then 2 - 2 = 0,
    // a complete set; three codes of length 1 give -1 and are refused.
    int left = 1;
    for (unsigned len = 1; len <= huft_max_bits; len++) {
        left <<= 1;
        left -= int(count[len]);
        if (left < 0) return huft_bad_lengths;
    }
    unsigned offset[huft_max_bits + 2] = {};
    // The first place in sorted for each length. The fill below goes through symbols in order, so
    // equal lengths stay in symbol order, as canonical codes require.
    for (unsigned len = 1; len <= huft_max_bits; len++) offset[len + 1] = offset[len] + count[len];
    uint16_t sorted[320];
    if (n > sizeof sorted / sizeof sorted[0]) return huft_bad_lengths;
    for (unsigned i = 0; i < n; i++)
        if (lengths[i]) sorted[offset[lengths[i]]++] = uint16_t(i);
    const unsigned coded = n - count[0];
    if (coded == 0) {
        bits = 1; // no codes: a root of invalid entries
    } else {
        if (bits > longest) bits = longest;
        if (bits < shortest) bits = shortest;
    }
    // The counting pass. The filling pass must get the same arguments, or it would write a
    // different number of entries than were allocated.
    const unsigned entries =
        lay_out(lengths, sorted, coded, count, longest, bits, simple, base, extra, base_count, nullptr);
    table.block = far_malloc(entries * sizeof(huft));
    table.entries =
        is_null(table.block) ? nullptr : reinterpret_cast<huft *>(mem::at(table.block, entries * sizeof(huft)));
    if (!table.entries) {
        if (!is_null(table.block)) far_free(table.block);
        table = huft_table{};
        return huft_no_memory;
    }
    lay_out(lengths, sorted, coded, count, longest, bits, simple, base, extra, base_count, table.entries);
    table.codes = coded;
    // An incomplete result still owns its block, so the caller must free it even when it treats
    // the result as an error.
    return left > 0 ? huft_incomplete : huft_complete;
}

void huft_free(huft_table &table)
{
    // Clearing the table makes a second call do nothing.
    if (table.entries) far_free(table.block);
    table = huft_table{};
}
