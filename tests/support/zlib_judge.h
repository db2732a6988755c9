// zlib as the judge: raw deflate streams to decode, and the decoder of
// what ours writes. Also the test inputs the codecs are judged on.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace judge {

inline std::string zlib_deflate(const std::string &in, int level, int strategy = Z_DEFAULT_STRATEGY)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) return {};
    std::string out(deflateBound(&z, uLong(in.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    int rc = ::deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return rc == Z_STREAM_END ? out : std::string();
}

// The input back, or false when zlib refuses the stream (or it has bytes after its end).
inline bool zlib_inflate(const std::string &in, std::string &out)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    z.avail_in = uInt(in.size());
    unsigned char buf[65536];
    int rc;
    out.clear();
    do {
        z.next_out = buf;
        z.avail_out = sizeof buf;
        rc = ::inflate(&z, Z_NO_FLUSH);
        out.append(reinterpret_cast<char *>(buf), sizeof buf - z.avail_out);
    } while (rc == Z_OK);
    const bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

inline std::string random_bytes(size_t n, unsigned seed)
{
    std::mt19937 g(seed);
    std::string s(n, '\0');
    for (auto &c : s) c = char(g());
    return s;
}

// Words of a small vocabulary in lines: text that compresses as text does.
inline std::string text(size_t n, unsigned seed)
{
    static const char *words[] = {"the",       "commander", "panel", "archive", "member", "window", "copy", "of",
                                  "directory", "file",      "and",   "a",       "to",     "select", "with", "Enter"};
    std::mt19937 g(seed);
    std::string s;
    while (s.size() < n) {
        s += words[g() % 16];
        s += (g() % 9 == 0) ? "\r\n" : " ";
    }
    s.resize(n);
    return s;
}

inline std::string file_bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), {});
}

// A pattern that repeats every period bytes.
inline std::string periodic(size_t n, size_t period, unsigned seed)
{
    std::string unit = random_bytes(period, seed), s;
    while (s.size() < n) s += unit;
    s.resize(n);
    return s;
}

} // namespace judge
