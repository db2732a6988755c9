// Decoding by canonical code counts, one bit at a time: slow and short.
#include "deflate_trace.h"

namespace {

struct reader {
    const std::string &s;
    size_t pos = 0;
    unsigned bit = 0;
    bool bad = false;
    unsigned get(unsigned n)
    {
        unsigned v = 0;
        for (unsigned i = 0; i < n; i++) {
            if (pos >= s.size()) {
                bad = true;
                return 0;
            }
            v |= ((uint8_t(s[pos]) >> bit) & 1u) << i;
            if (++bit == 8) bit = 0, pos++;
        }
        return v;
    }
};

struct code {
    unsigned count[16] = {};
    std::vector<unsigned> symbols;
    explicit code(const std::vector<unsigned> &lengths)
    {
        for (unsigned l : lengths) count[l]++;
        count[0] = 0;
        for (unsigned len = 1; len < 16; len++)
            for (unsigned s = 0; s < lengths.size(); s++)
                if (lengths[s] == len) symbols.push_back(s);
    }
    int decode(reader &r) const
    {
        int c = 0, first = 0, index = 0;
        for (unsigned len = 1; len < 16; len++) {
            c |= int(r.get(1));
            const int n = int(count[len]);
            if (c - first < n) return int(symbols[size_t(index + c - first)]);
            index += n;
            first = (first + n) << 1;
            c <<= 1;
            if (r.bad) return -1;
        }
        return -1;
    }
};

const unsigned lbase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned lext[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const unsigned dbase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned dext[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool codes(reader &r, const code &lit, const code &dist, std::vector<deflate_match> &m, std::string &out)
{
    for (;;) {
        const int sym = lit.decode(r);
        if (sym < 0 || sym > 285) return false;
        if (sym < 256) {
            out += char(sym);
            continue;
        }
        if (sym == 256) return true;
        const unsigned length = lbase[sym - 257] + r.get(lext[sym - 257]);
        const int d = dist.decode(r);
        if (d < 0 || d > 29) return false;
        const unsigned distance = dbase[d] + r.get(dext[d]);
        if (distance > out.size() || r.bad) return false;
        m.push_back({length, distance, out.size()});
        for (unsigned i = 0; i < length; i++) out += out[out.size() - distance];
    }
}

} // namespace

bool trace_deflate(const std::string &stream, std::vector<deflate_match> &matches, std::string &out)
{
    reader r{stream};
    matches.clear();
    out.clear();
    unsigned last;
    do {
        last = r.get(1);
        const unsigned type = r.get(2);
        if (type == 0) {
            if (r.bit) r.bit = 0, r.pos++;
            const unsigned len = r.get(16);
            r.get(16);
            if (r.pos + len > stream.size()) return false;
            out.append(stream, r.pos, len);
            r.pos += len;
        } else if (type == 1) {
            std::vector<unsigned> l(288), d(30, 5);
            for (unsigned i = 0; i < 288; i++) l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            if (!codes(r, code(l), code(d), matches, out)) return false;
        } else if (type == 2) {
            const unsigned nl = r.get(5) + 257, nd = r.get(5) + 1, nc = r.get(4) + 4;
            static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
            std::vector<unsigned> cl(19), lengths;
            for (unsigned i = 0; i < nc; i++) cl[order[i]] = r.get(3);
            const code clc(cl);
            while (lengths.size() < nl + nd) {
                const int sym = clc.decode(r);
                if (sym < 0) return false;
                if (sym < 16)
                    lengths.push_back(unsigned(sym));
                else if (sym == 16 && !lengths.empty())
                    lengths.insert(lengths.end(), 3 + r.get(2), lengths.back());
                else if (sym == 17)
                    lengths.insert(lengths.end(), 3 + r.get(3), 0u);
                else if (sym == 18)
                    lengths.insert(lengths.end(), 11 + r.get(7), 0u);
                else
                    return false;
            }
            if (lengths.size() != nl + nd) return false;
            const std::vector<unsigned> l(lengths.begin(), lengths.begin() + nl),
                d(lengths.begin() + nl, lengths.end());
            if (!codes(r, code(l), code(d), matches, out)) return false;
        } else {
            return false;
        }
        if (r.bad) return false;
    } while (!last);
    return true;
}
