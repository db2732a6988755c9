// Explode: the imploded member's trees, then literals and matches until the
// member's uncompressed size is written.
#include "codec_io.h"

namespace {

// Root lookup widths requested from huft_build, which may change them to suit the lengths it is
// given, so decoding has to use the values it hands back.
constexpr unsigned literal_bits = 9, length_bits = 7, small_distance_bits = 7, large_distance_bits = 8;
constexpr uint32_t large_member = 200000; // above this, the distance tree gets one more lookup bit

struct explode_tables {
    uint16_t length_base_literal[64], length_base_plain[64], distance_base_4k[64], distance_base_8k[64];
    uint8_t length_extra[64], no_extra[64];
    explode_tables()
    {
        for (unsigned i = 0; i < 64; i++) {
            // The shortest match is 3 bytes when literals have their own tree and 2 when they are
            // raw bytes.
            length_base_literal[i] = uint16_t(i + 3);
            length_base_plain[i] = uint16_t(i + 2);
            // The symbol supplies the high part of a distance and decode_data adds the raw low
            // bits. In the 4k table symbol 2 with low bits 5 gives 129 + 5 = 134, and symbol 63
            // with low bits 63 gives 4096.
            distance_base_4k[i] = uint16_t((i << 6) + 1);
            distance_base_8k[i] = uint16_t((i << 7) + 1);
            // Symbol 63 alone takes 8 extra bits, so with a literal tree it covers lengths 66 to
            // 321.
            length_extra[i] = i == 63 ? 8 : 0;
            no_extra[i] = 0;
        }
    }
};
const explode_tables bases;

// One tree description: a byte n, then n + 1 bytes each a run of equal
// lengths (low nibble + 1) of count (high nibble + 1) codes, which must add
// up to exactly the tree's size.
int read_tree(bit_reader &in, uint8_t *lengths, unsigned size)
{
    unsigned n;
    if (!in.take(8, n)) return codec_bad_data;
    unsigned k = 0;
    for (unsigned i = 0; i <= n; i++) {
        unsigned b;
        if (!in.take(8, b)) return codec_bad_data;
        // Byte 0x35 stands for 4 codes of length 6. Lengths run from 1 to 16, so no symbol is left
        // without a code.
        const unsigned len = (b & 15) + 1, count = (b >> 4) + 1;
        // Tested before the run is stored, which keeps the writes inside lengths. A wrong total,
        // too many or too few, is reported as codec_no_memory, not codec_bad_data.
        if (k + count > size) return codec_no_memory;
        for (unsigned c = 0; c < count; c++) lengths[k++] = uint8_t(len);
    }
    return k == size ? codec_ok : codec_no_memory;
}

int build_tree(bit_reader &in, unsigned size, const uint16_t *base, const uint8_t *extra, unsigned simple,
               huft_table &t, unsigned &bits)
{
    uint8_t lengths[256];
    int r = read_tree(in, lengths, size);
    if (r) return r;
    return huft_build(lengths, size, simple, base, extra, 64, t, bits); // an incomplete tree is refused too (1)
}

int decode_data(bit_reader &in, out_window &o, const huft_table *lit, unsigned lit_bits, const huft_table &len_t,
                unsigned len_bits, const huft_table &dist_t, unsigned dist_bits, unsigned low_bits)
{
    while (o.room) {
        unsigned flag;
        if (!in.take(1, flag)) return codec_bad_data;
        if (flag) {
            unsigned c;
            // A null lit means the member has no literal tree and each literal is 8 plain bits.
            if (lit) {
                const huft *h = decode<true>(in, lit->entries, lit_bits);
                if (!h) return codec_bad_data;
                c = h->v;
            } else if (!in.take(8, c)) {
                return codec_bad_data;
            }
            o.room--;
            o.written++;
            o.buf[o.w++] = uint8_t(c);
            if (o.w == codec_window_size && !o.wrap()) return codec_write_failed;
            continue;
        }
        unsigned low, extra;
        // The raw low bits come first, then the distance code, then the length code; reading them
        // in another order would lose the stream's position.
        if (!in.take(low_bits, low)) return codec_bad_data;
        const huft *d = decode<true>(in, dist_t.entries, dist_bits);
        if (!d) return codec_bad_data;
        const unsigned distance = low + d->v;
        const huft *l = decode<true>(in, len_t.entries, len_bits);
        if (!l) return codec_bad_data;
        unsigned length = l->v;
        if (l->e) {
            if (!in.take(l->e, extra)) return codec_bad_data;
            length += extra;
        }
        if (length > o.room) return codec_bad_data;
        o.room -= length;
        // The mask wraps a start before the buffer round to its end: with w at 10 and distance 30,
        // copying starts 20 bytes before the window's end.
        if (!copy_match<true>(o, (o.w - distance) & (codec_window_size - 1), length)) return codec_write_failed;
    }
    return codec_ok;
}

} // namespace

int explode_member(bit_reader &in, out_window &out, uint16_t flags, uint32_t compressed_size)
{
    // These start empty, so the huft_free calls at the end work on every path, including trees
    // that were never reached.
    huft_table lit, len, dist;
    unsigned lit_bits = literal_bits, len_bits = length_bits;
    unsigned dist_bits = compressed_size > large_member ? large_distance_bits : small_distance_bits;
    const bool literal_tree = flags & member_literal_tree;
    const bool window_8k = flags & member_8k_window;
    int r = codec_ok;
    if (literal_tree) r = build_tree(in, 256, nullptr, nullptr, 256, lit, lit_bits);
    if (!r)
        r = build_tree(in, 64, literal_tree ? bases.length_base_literal : bases.length_base_plain, bases.length_extra,
                       0, len, len_bits);
    if (!r)
        r = build_tree(in, 64, window_8k ? bases.distance_base_8k : bases.distance_base_4k, bases.no_extra, 0, dist,
                       dist_bits);
    // The number of low bits must match the shift used in the chosen distance base, 7 for the 8k
    // table and 6 for the 4k one.
    if (!r)
        r = decode_data(in, out, literal_tree ? &lit : nullptr, lit_bits, len, len_bits, dist, dist_bits,
                        window_8k ? 7 : 6);
    huft_free(lit);
    huft_free(len);
    huft_free(dist);
    return r;
}
