// The imploder: greedy matches over hash chains, then three prefix codes
// (literals, length codes, the high bits of distances) whose code bits are
// sent complemented, first bit first, as the format has them.
#include "imploder.h"

#include "bit_writer.h"

#include <zlib.h>

#include <algorithm>
#include <queue>
#include <vector>

namespace {

// Code lengths of a complete prefix code over every symbol (each counted at
// least once), none longer than 16 bits.
std::vector<unsigned> code_lengths(std::vector<uint64_t> freq)
{
    const size_t n = freq.size();
    for (;;) {
        struct node {
            uint64_t f;
            int left, right;
        };
        std::vector<node> nodes;
        using item = std::pair<uint64_t, int>;
        std::priority_queue<item, std::vector<item>, std::greater<item>> q;
        for (size_t i = 0; i < n; i++) {
            nodes.push_back({freq[i] + 1, -1, -1});
            q.push({freq[i] + 1, int(i)});
        }
        while (q.size() > 1) {
            item a = q.top();
            q.pop();
            item b = q.top();
            q.pop();
            nodes.push_back({a.first + b.first, a.second, b.second});
            q.push({a.first + b.first, int(nodes.size() - 1)});
        }
        std::vector<unsigned> len(n), depth(nodes.size());
        unsigned longest = 0;
        for (int i = int(nodes.size()) - 1; i >= 0; i--) {
            if (nodes[i].left >= 0) {
                depth[nodes[i].left] = depth[nodes[i].right] = depth[i] + 1;
            } else {
                len[i] = depth[i];
                longest = std::max(longest, len[i]);
            }
        }
        if (longest <= 16) return len;
        for (auto &f : freq) f /= 2; // flatter counts, shorter codes
    }
}

// Canonical codes: shorter lengths first, then by symbol.
std::vector<unsigned> canonical(const std::vector<unsigned> &len)
{
    std::vector<unsigned> code(len.size());
    unsigned next = 0;
    for (unsigned l = 1; l <= 16; l++) {
        for (size_t s = 0; s < len.size(); s++)
            if (len[s] == l) code[s] = next++;
        next <<= 1;
    }
    return code;
}

struct tree {
    std::vector<unsigned> len, code;
    explicit tree(const std::vector<uint64_t> &freq) : len(code_lengths(freq)), code(canonical(len)) {}
    void send(bit_writer &o, unsigned symbol) const { o.code(~code[symbol] & ((1u << len[symbol]) - 1), len[symbol]); }
    // Runs of equal lengths: (count - 1) << 4 | (length - 1), at most 16 a run.
    void describe(bit_writer &o) const
    {
        std::string runs;
        for (size_t i = 0; i < len.size();) {
            size_t j = i;
            while (j < len.size() && len[j] == len[i] && j - i < 16) j++;
            runs += char(((j - i - 1) << 4) | (len[i] - 1));
            i = j;
        }
        o.put(unsigned(runs.size() - 1), 8);
        for (char c : runs) o.put(uint8_t(c), 8);
    }
};

struct token {
    unsigned literal_or_length, distance; // distance 0: a literal
};

} // namespace

uint16_t implode_flags(const implode_options &o)
{
    return uint16_t((o.window_8k ? implode_flag_8k : 0) | (o.literal_tree ? implode_flag_literal_tree : 0));
}

std::string implode(const std::string &data, const implode_options &o)
{
    const unsigned window = o.window_8k ? 8192 : 4096, low_bits = o.window_8k ? 7 : 6;
    const unsigned min_len = o.literal_tree ? 3 : 2, max_len = min_len + 63 + 255;
    // The data behind `window` zeros, which the matches may use only when asked to.
    const std::string buf = std::string(window, '\0') + data;
    const size_t start = window, end = buf.size();
    std::vector<int> head(1 << 16, -1), prev(buf.size(), -1);
    auto key = [&](size_t p) { return (uint8_t(buf[p]) << 8 | uint8_t(buf[p + 1])) & 0xFFFF; };
    if (o.zeros_before_start)
        for (size_t p = 0; p + 1 < start; p++) prev[p] = head[key(p)], head[key(p)] = int(p);
    std::vector<token> tokens;
    for (size_t p = start; p < end;) {
        unsigned best = 0, best_dist = 0;
        if (p + 1 < end) {
            int chain = 256;
            for (int c = head[key(p)]; c >= 0 && chain-- > 0; c = prev[c]) {
                const size_t dist = p - size_t(c);
                if (dist > window) break;
                unsigned l = 0;
                while (p + l < end && l < max_len && buf[size_t(c) + l] == buf[p + l]) l++;
                if (l > best) best = l, best_dist = unsigned(dist);
            }
        }
        const unsigned step = best >= min_len ? best : 1;
        if (best >= min_len)
            tokens.push_back({best, best_dist});
        else
            tokens.push_back({uint8_t(buf[p]), 0});
        for (unsigned i = 0; i < step; i++, p++)
            if (p + 1 < end) prev[p] = head[key(p)], head[key(p)] = int(p);
    }
    std::vector<uint64_t> lit_f(256), len_f(64), dist_f(64);
    for (const token &t : tokens) {
        if (!t.distance) {
            lit_f[t.literal_or_length]++;
            continue;
        }
        len_f[std::min(t.literal_or_length - min_len, 63u)]++;
        dist_f[(t.distance - 1) >> low_bits]++;
    }
    const tree lit(lit_f), len(len_f), dist(dist_f);
    bit_writer out;
    if (o.literal_tree) lit.describe(out);
    len.describe(out);
    dist.describe(out);
    for (const token &t : tokens) {
        if (!t.distance) {
            out.put(1, 1);
            if (o.literal_tree)
                lit.send(out, t.literal_or_length);
            else
                out.put(t.literal_or_length, 8);
            continue;
        }
        out.put(0, 1);
        out.put((t.distance - 1) & ((1u << low_bits) - 1), low_bits);
        dist.send(out, (t.distance - 1) >> low_bits);
        const unsigned l = t.literal_or_length - min_len;
        len.send(out, std::min(l, 63u));
        if (l >= 63) out.put(l - 63, 8);
    }
    return out.done();
}

namespace {
void le(std::string &s, uint32_t v, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; i++) s += char(v >> (8 * i));
}
} // namespace

std::string zip_of_one(const std::string &name, const std::string &member, const std::string &data, unsigned method,
                       uint16_t flags)
{
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size())));
    const uint16_t time = 0x6000, date = 0x5A21; // 12:00, 1 January 2025
    std::string z;
    le(z, 0x04034B50, 4);
    le(z, 20, 2);
    le(z, flags, 2);
    le(z, method, 2);
    le(z, time, 2);
    le(z, date, 2);
    le(z, crc, 4);
    le(z, uint32_t(member.size()), 4);
    le(z, uint32_t(data.size()), 4);
    le(z, uint32_t(name.size()), 2);
    le(z, 0, 2);
    z += name + member;
    const uint32_t central = uint32_t(z.size());
    le(z, 0x02014B50, 4);
    le(z, 20, 2);
    le(z, 20, 2);
    le(z, flags, 2);
    le(z, method, 2);
    le(z, time, 2);
    le(z, date, 2);
    le(z, crc, 4);
    le(z, uint32_t(member.size()), 4);
    le(z, uint32_t(data.size()), 4);
    le(z, uint32_t(name.size()), 2);
    le(z, 0, 2);
    le(z, 0, 2);
    le(z, 0, 2);
    le(z, 0, 2);
    le(z, 0, 4);
    le(z, 0, 4);
    z += name;
    const uint32_t central_size = uint32_t(z.size()) - central;
    le(z, 0x06054B50, 4);
    le(z, 0, 2);
    le(z, 0, 2);
    le(z, 1, 2);
    le(z, 1, 2);
    le(z, central_size, 4);
    le(z, central, 4);
    le(z, 0, 2);
    return z;
}
