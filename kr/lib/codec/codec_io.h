// What the decoders read and write through: a bit reader over the member's
// bytes in INPUT's buffer, bounded by the member's compressed size, and the
// window, OUTPUT's buffer, bounded by its uncompressed size. The zip_*
// entries bind both to the streams; the decoders only see these records.
#pragma once
#include <cstdint>
#include <cstring>

#include "codec.h"
#include "huffman_table.h"

struct bit_reader {
    const uint8_t *next = nullptr, *end = nullptr; // member bytes of the current buffer not yet taken
    uint64_t hold = 0;                             // the held bits from bit 0; above them zeros or the bytes at next
    unsigned bits = 0;
    // Makes [next, end) the next bytes of the member; false when there are none.
    bool (*refill)(bit_reader &) = nullptr;

    // At least n bits (n <= 56) held; false when the member ended first (what it had is held).
    bool need(unsigned n) { return bits >= n || fill(n); }
    bool fill(unsigned n)
    {
        while (bits < n) {
            if (end - next >= 8) {
                uint64_t w;
                std::memcpy(&w, next, 8); // the host is little-endian, as the stream's bit order
                hold |= w << bits;
                next += (63 - bits) >> 3;
                bits |= 56;
                return true;
            }
            if (next == end && !refill(*this)) return false;
            hold |= uint64_t(*next++) << bits;
            bits += 8;
        }
        return true;
    }
    unsigned peek(unsigned n) const { return unsigned(hold & ((uint64_t(1) << n) - 1)); }
    void drop(unsigned n)
    {
        hold >>= n;
        bits -= n;
    }
    // n bits into v; false when the member ended first.
    bool take(unsigned n, unsigned &v)
    {
        if (!need(n)) return false;
        v = peek(n);
        drop(n);
        return true;
    }
    // To the next byte boundary.
    void align() { drop(bits & 7); }
};

// The next code of table t, complemented bits first when invert is set (the
// implode format sends its codes so). The entry with b dropped, or null for
// an invalid code or a member that ends inside the code.
template <bool invert>
inline const huft *decode(bit_reader &in, const huft *t, unsigned bits)
{
    in.need(bits); // what there is: a short code may still be whole
    const huft *h = t + ((invert ? ~in.hold : in.hold) & ((1u << bits) - 1));
    while (h->e > huft_literal) {
        if (h->e == huft_invalid || h->b > in.bits) return nullptr;
        in.drop(h->b);
        const unsigned sub = h->e - huft_literal;
        in.need(sub);
        h = t + h->v + ((invert ? ~in.hold : in.hold) & ((1u << sub) - 1));
    }
    if (h->b > in.bits) return nullptr;
    in.drop(h->b);
    return h;
}

struct out_window {
    uint8_t *buf = nullptr; // codec_window_size bytes
    unsigned w = 0;         // index of the next byte
    uint32_t written = 0;   // bytes of the member so far
    uint32_t room = 0;      // bytes the member may still take
    bool flushed = false;   // the window has been written out at least once
    // Writes the full window out; false when that failed.
    bool (*flush)(out_window &) = nullptr;

    bool wrap()
    {
        w = 0;
        flushed = true;
        return flush(*this);
    }
};

// Length bytes from source index s of the window to its end, in pieces that
// end at the window's end; with zeros the bytes a never-written window does
// not hold yet come out as zeros. False when a flush failed.
template <bool zeros>
inline bool copy_match(out_window &o, unsigned s, unsigned length)
{
    uint8_t *const buf = o.buf;
    while (length) {
        unsigned w = o.w;
        const unsigned far_end = s > w ? s : w;
        unsigned n = codec_window_size - far_end;
        if (n > length) n = length;
        if (zeros && !o.flushed && s >= w) {
            std::memset(buf + w, 0, n);
        } else if (s > w || w - s >= n) { // the source ahead or apart: read before it is written
            std::memmove(buf + w, buf + s, n);
        } else if (w - s == 1) {
            std::memset(buf + w, buf[s], n);
        } else { // overlapping: the copy repeats what it has just written
            const uint8_t *from = buf + s;
            uint8_t *to = buf + w;
            for (unsigned i = 0; i < n; i++) to[i] = from[i];
        }
        length -= n;
        o.written += n;
        o.w = w + n;
        s = (s + n) & (codec_window_size - 1);
        if (o.w == codec_window_size && !o.wrap()) return false;
    }
    return true;
}

int inflate_member(bit_reader &in, out_window &out);
int explode_member(bit_reader &in, out_window &out, uint16_t flags, uint32_t compressed_size);
