// Inflate: the blocks of one deflate stream decoded into the window.
#include "codec_io.h"

namespace {

// Indexed by symbol - 257, together with length_extra. Symbol 266 is index 9: base 13 and one
// extra bit, so length 13 or 14.
const uint16_t length_base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t length_extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbol 10 has base 33 and 4 extra bits, covering 33 to 48; the next base is 49.
const uint16_t distance_base[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t distance_extra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t code_length_order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
constexpr unsigned literal_codes = 257; // 0-255 and the end of block
// The largest counts a dynamic header can express: 257 + 31 and 1 + 31. The fixed literal code
// uses 288 as well.
constexpr unsigned max_literal_lengths = 288, max_distance_codes = 32;
constexpr unsigned dynamic_literal_bits = 9, dynamic_distance_bits = 6, code_length_bits = 7;
constexpr unsigned fixed_literal_bits = 7, fixed_distance_bits = 5;

// A pair of tables with the root widths they were really built with. Both the entries and the
// widths must come from the same huft_build call.
struct tables {
    huft_table literal, distance;
    unsigned literal_bits, distance_bits;
    void release()
    {
        huft_free(literal);
        huft_free(distance);
    }
};

int build_literal(const uint8_t *lengths, unsigned n, tables &t)
{
    // Set before each build because huft_build takes the wanted width here and replaces it with
    // the one used.
    t.literal_bits = dynamic_literal_bits;
    return huft_build(lengths, n, literal_codes, length_base, length_extra, 29, t.literal, t.literal_bits);
}
int build_distance(const uint8_t *lengths, unsigned n, tables &t)
{
    t.distance_bits = dynamic_distance_bits;
    // With simple at 0 there are no literals or end marker. Symbols 30 and 31 may be given codes,
    // but these decode as invalid.
    return huft_build(lengths, n, 0, distance_base, distance_extra, 30, t.distance, t.distance_bits);
}

// The bulk of a block while the input holds 16 bytes more and the window
// room for a longest match before its end: the state in locals, one refill
// of at least 56 bits per symbol, which is enough for a length, a distance
// and their extra bits. 0 when the slow path must go on, 1 at the end of
// the block, -1 on bad data.
int fast_symbols(bit_reader &in, out_window &o, const tables &t)
{
    const huft *const lit = t.literal.entries, *const dist = t.distance.entries;
    const uint64_t lmask = (uint64_t(1) << t.literal_bits) - 1, dmask = (uint64_t(1) << t.distance_bits) - 1;
    uint64_t hold = in.hold;
    unsigned bits = in.bits;
    const uint8_t *next = in.next;
    const uint8_t *const last = in.end - 16;
    uint8_t *const buf = o.buf;
    unsigned w = o.w;
    uint32_t room = o.room, written = o.written;
    constexpr unsigned window_limit = codec_window_size - 258;
    int r = 0;
    // A match is at most 258 bytes, so w cannot reach the window's end inside this loop and no
    // wrap is needed. Room is covered for the same reason.
    while (next <= last && w < window_limit && room >= 258) {
        // 48 bits are enough for one symbol at its longest: a 15-bit length code, 5 extra bits, a
        // 15-bit distance code and 13 extra bits.
        if (bits < 48) {
            uint64_t v;
            std::memcpy(&v, next, 8);
            // Loads 8 bytes but counts only the whole ones that fit: with 10 bits held, next moves
            // 6 bytes and bits becomes 58. Bits above the count may stay in hold. They equal the
            // stream's next bits, so loading them again changes nothing, as long as next is not
            // moved by other means.
            hold |= v << bits;
            next += (63 - bits) >> 3;
            bits |= 56;
        }
        const huft *h = lit + (hold & lmask);
        unsigned e = h->e;
        while (e > huft_literal) {
            // The -1 exits skip the write-back below, so in and o keep their old positions. That
            // is acceptable only because decode_block then gives up on the member.
            if (e == huft_invalid) return -1;
            hold >>= h->b;
            bits -= h->b;
            // A link's v counts from the start of the table, and e - 16 is the number of bits that
            // index the sub-table.
            h = lit + h->v + (hold & ((1u << (e - huft_literal)) - 1));
            e = h->e;
        }
        hold >>= h->b;
        bits -= h->b;
        if (e == huft_literal) {
            buf[w++] = uint8_t(h->v);
            room--;
            written++;
            continue;
        }
        if (e == huft_end) {
            r = 1;
            break;
        }
        // By now e is neither literal, end nor link, so it is the count of extra bits; 0 gives an
        // empty mask and adds nothing.
        const unsigned length = h->v + unsigned(hold & ((1u << e) - 1));
        hold >>= e;
        bits -= e;
        const huft *d = dist + (hold & dmask);
        e = d->e;
        while (e > huft_literal) {
            if (e == huft_invalid) return -1;
            hold >>= d->b;
            bits -= d->b;
            d = dist + d->v + (hold & ((1u << (e - huft_literal)) - 1));
            e = d->e;
        }
        hold >>= d->b;
        bits -= d->b;
        const unsigned distance = d->v + unsigned(hold & ((1u << e) - 1));
        hold >>= e;
        bits -= e;
        if (distance > written) return -1; // before the member's first byte
        room -= length;
        written += length;
        const unsigned from = (w - distance) & (codec_window_size - 1);
        uint8_t *to = buf + w;
        // Source and target do not overlap here, so memcpy is allowed.
        if (from < w && distance >= length) {
            std::memcpy(to, buf + from, length);
        } else if (from < w) {
            // The match overlaps its own output and must be copied forward byte by byte. Distance
            // 1 with length 5 repeats the last byte five times.
            const uint8_t *src = buf + from;
            for (unsigned i = 0; i < length; i++) to[i] = src[i];
        } else { // from the window's end (ahead of w), then its start (distance bytes behind)
            unsigned n = codec_window_size - from;
            if (n > length) n = length;
            // The source lies at or ahead of the target and may overlap it, which memmove handles.
            // If from is 2 bytes short of the window's end and length is 5, 2 bytes come from
            // there and 3 from the start of buf.
            std::memmove(to, buf + from, n);
            for (unsigned i = n; i < length; i++) to[i] = buf[i - n];
        }
        w += length;
    }
    // The state goes back for the slow path, which continues at the same bit.
    in.hold = hold;
    in.bits = bits;
    in.next = next;
    o.w = w;
    o.room = room;
    o.written = written;
    return r;
}

// Literals and matches until the end of the block: 0, 1 for bad data, 50
// when the window could not be written.
int decode_block(bit_reader &in, out_window &o, const tables &t)
{
    const huft *const lit = t.literal.entries, *const dist = t.distance.entries;
    const unsigned lbits = t.literal_bits, dbits = t.distance_bits;
    for (;;) {
        // Tried before each symbol, so the fast loop resumes once the slow path has carried the
        // window past its end or the input has been refilled.
        if (const int f = fast_symbols(in, o, t)) return f > 0 ? codec_ok : codec_bad_data;
        const huft *h = decode<false>(in, lit, lbits);
        if (!h) return codec_bad_data;
        if (h->e == huft_literal) {
            // The end marker, not the room, ends a block, so a literal can turn up with no room
            // left and must be refused.
            if (!o.room) return codec_bad_data;
            o.room--;
            o.written++;
            o.buf[o.w++] = uint8_t(h->v);
            if (o.w == codec_window_size && !o.wrap()) return codec_write_failed;
            continue;
        }
        if (h->e == huft_end) return codec_ok;
        unsigned extra;
        if (!in.take(h->e, extra)) return codec_bad_data;
        const unsigned length = h->v + extra;
        const huft *d = decode<false>(in, dist, dbits);
        // The test for a null d comes first, since d->e is read right after it. extra can be
        // reused because length is already worked out.
        if (!d || !in.take(d->e, extra)) return codec_bad_data;
        const unsigned distance = d->v + extra;
        // Bytes before the member's first are not the member's: stale data of an earlier one.
        if (distance > o.written || length > o.room) return codec_bad_data;
        o.room -= length;
        if (!copy_match<false>(o, (o.w - distance) & (codec_window_size - 1), length)) return codec_write_failed;
    }
}

int stored_block(bit_reader &in, out_window &o)
{
    // A stored block starts on a byte boundary, so the rest of the current byte is dropped. The
    // bits then held are whole bytes, which the 8-bit steps below rely on.
    in.align();
    unsigned len, nlen;
    if (!in.take(16, len) || !in.take(16, nlen)) return codec_bad_data;
    // The second field is the complement of the first: length 0x0005 must be followed by 0xFFFA.
    if (len != (~nlen & 0xFFFF)) return codec_bad_data;
    if (len > o.room) return codec_bad_data;
    // The whole length is counted up front, so the copy loops below only move w and the input.
    o.room -= len;
    o.written += len;
    // What the bit buffer holds first, then straight from the input buffer.
    while (len && in.bits) {
        o.buf[o.w++] = uint8_t(in.hold);
        in.drop(8);
        len--;
        if (o.w == codec_window_size && !o.wrap()) return codec_write_failed;
    }
    // fast_symbols can leave bits above the count in hold. Once next moves on by memcpy they no
    // longer match the input, and the next refill would mix them into new bytes.
    if (!in.bits) in.hold = 0; // the copy below moves past what it held ahead
    while (len) {
        if (in.next == in.end && !in.refill(in)) return codec_bad_data;
        unsigned n = unsigned(in.end - in.next);
        if (n > len) n = len;
        // Each copy is limited by the input buffer, the block and the window's end, so w lands
        // exactly on the end when a wrap is due.
        if (n > codec_window_size - o.w) n = codec_window_size - o.w;
        std::memcpy(o.buf + o.w, in.next, n);
        in.next += n;
        o.w += n;
        len -= n;
        if (o.w == codec_window_size && !o.wrap()) return codec_write_failed;
    }
    return codec_ok;
}

int fixed_tables(tables &fixed)
{
    // Built at the first fixed block and kept for later ones in the same member; inflate_member
    // frees them.
    if (fixed.literal.entries) return codec_ok;
    uint8_t lengths[max_literal_lengths];
    unsigned i = 0;
    for (; i < 144; i++) lengths[i] = 8;
    for (; i < 256; i++) lengths[i] = 9;
    for (; i < 280; i++) lengths[i] = 7;
    for (; i < 288; i++) lengths[i] = 8;
    fixed.literal_bits = fixed_literal_bits;
    // The root is 7 bits, so the 8- and 9-bit codes go through sub-tables.
    int r = huft_build(lengths, 288, literal_codes, length_base, length_extra, 29, fixed.literal, fixed.literal_bits);
    if (r) return r;
    for (i = 0; i < 30; i++) lengths[i] = 5;
    fixed.distance_bits = fixed_distance_bits;
    r = huft_build(lengths, 30, 0, distance_base, distance_extra, 30, fixed.distance, fixed.distance_bits);
    // Thirty 5-bit codes leave 2 of 32 unused, so huft_incomplete is the expected result here.
    return r == huft_incomplete ? codec_ok : r;
}

int dynamic_block(bit_reader &in, out_window &o)
{
    unsigned hlit, hdist, hclen;
    if (!in.take(5, hlit) || !in.take(5, hdist) || !in.take(4, hclen)) return codec_bad_data;
    const unsigned nl = 257 + hlit, nd = 1 + hdist, nc = 4 + hclen;
    if (nl > max_literal_lengths || nd > max_distance_codes) return codec_bad_data;
    // The zeros matter: code length symbols beyond the nc sent must count as having no code.
    uint8_t lengths[max_literal_lengths + max_distance_codes] = {};
    for (unsigned i = 0; i < nc; i++) {
        unsigned v;
        if (!in.take(3, v)) return codec_bad_data;
        lengths[code_length_order[i]] = uint8_t(v);
    }
    huft_table cl;
    unsigned cl_bits = code_length_bits;
    // With simple at 19 every symbol is a plain value in v, and the null base arrays are never
    // read.
    int r = huft_build(lengths, 19, 19, nullptr, nullptr, 0, cl, cl_bits);
    if (r) {
        huft_free(cl);
        return r == huft_incomplete ? codec_bad_data : r;
    }
    // The code lengths of both tables, as one run-length coded sequence.
    const unsigned total = nl + nd;
    unsigned i = 0, previous = 0;
    // The table cl is already built, so its lengths can be overwritten here. Every failure breaks
    // out with i below total, which lets one huft_free and one test after the loop serve all of
    // them.
    while (i < total) {
        const huft *h = decode<false>(in, cl.entries, cl_bits);
        if (!h) break;
        const unsigned symbol = h->v;
        unsigned run, value, extra;
        if (symbol < 16) {
            lengths[i++] = uint8_t(previous = symbol);
            continue;
        }
        if (symbol == 16) {
            if (!in.take(2, extra)) break;
            // Extra bits of 2 repeat the previous length 5 times.
            run = 3 + extra;
            value = previous;
        } else if (symbol == 17) {
            if (!in.take(3, extra)) break;
            run = 3 + extra;
            value = previous = 0;
        } else {
            if (!in.take(7, extra)) break;
            run = 11 + extra;
            value = previous = 0;
        }
        // A run may cross from the literal lengths into the distance lengths but not past the end
        // of both.
        if (i + run > total) break;
        while (run--) lengths[i++] = uint8_t(value);
    }
    huft_free(cl);
    if (i < total) return codec_bad_data;

    tables t{};
    r = build_literal(lengths, nl, t);
    if (r) {
        t.release();
        return r == huft_incomplete ? codec_bad_data : r;
    }
    r = build_distance(lengths + nl, nd, t);
    if (r == huft_incomplete) r = 0; // a single distance code, or a few, still decode
    // With exactly 257 literal codes there are no length symbols, so a block without distance
    // codes is valid.
    if (!r && t.distance.codes == 0 && nl > literal_codes) r = codec_bad_data; // lengths but no distances
    if (!r) r = decode_block(in, o, t);
    t.release();
    return r;
}

} // namespace

int inflate_member(bit_reader &in, out_window &out)
{
    // Shared by all fixed blocks of the member, and released once after the loop whatever the
    // result.
    tables fixed{};
    unsigned last = 0;
    int r = codec_ok;
    while (!last && r == codec_ok) {
        unsigned type;
        // The flag marks the final block, but that block is still decoded before the loop ends.
        if (!in.take(1, last) || !in.take(2, type)) {
            r = codec_bad_data;
            break;
        }
        switch (type) {
        case 0: r = stored_block(in, out); break;
        case 1:
            r = fixed_tables(fixed);
            if (!r) r = decode_block(in, out, fixed);
            break;
        case 2: r = dynamic_block(in, out); break;
        default: r = codec_bad_table; break;
        }
    }
    fixed.release();
    return r;
}
