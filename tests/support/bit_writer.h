// Bits into bytes least significant bit first, as deflate and implode
// streams carry them, for tests that make such streams.
#pragma once
#include <cstdint>
#include <string>

struct bit_writer {
    std::string bytes;
    uint32_t buf = 0;
    unsigned n = 0;
    void put(unsigned value, unsigned bits)
    {
        for (unsigned i = 0; i < bits; i++) {
            buf |= ((value >> i) & 1u) << n;
            if (++n == 8) {
                bytes += char(buf);
                buf = 0;
                n = 0;
            }
        }
    }
    // A prefix code of len bits, its first (most significant) bit first.
    void code(unsigned c, unsigned len)
    {
        for (unsigned i = len; i-- > 0;) put((c >> i) & 1u, 1);
    }
    // The bytes, the last one padded with zeros.
    std::string done()
    {
        if (n) bytes += char(buf);
        buf = n = 0;
        return bytes;
    }
};
