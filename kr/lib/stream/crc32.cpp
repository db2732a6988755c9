// CRC-32 of polynomial EDB88320h (reflected), eight bytes a step: the byte
// table and seven more that carry a byte's effect across 1-7 further bytes.
#include <array>
#include <bit>
#include <cstring>

#include "stream.h"

namespace {

using table_set = std::array<std::array<uint32_t, 256>, 8>;

constexpr table_set make_tables()
{
    table_set t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // t[k][i] is t[0][i] carried through k zero bytes, each one more table step, so t[0] must be
    // complete first.
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr table_set tables = make_tables();

} // namespace

const std::array<uint32_t, 256> crc32_table = tables[0];

uint32_t crc32_update(uint32_t crc, const uint8_t *bytes, size_t length)
{
    // The low byte of v must be bytes[0], which memcpy gives only on a little-endian machine;
    // others take the byte loop throughout.
    if constexpr (std::endian::native == std::endian::little) {
        while (length >= 8) {
            uint64_t v;
            std::memcpy(&v, bytes, 8);
            v ^= crc;
            // The first byte has seven behind it and takes tables[7], the last takes tables[0];
            // crc alters only the first four.
            crc = tables[7][v & 0xFF] ^ tables[6][(v >> 8) & 0xFF] ^ tables[5][(v >> 16) & 0xFF]
                ^ tables[4][(v >> 24) & 0xFF] ^ tables[3][(v >> 32) & 0xFF] ^ tables[2][(v >> 40) & 0xFF]
                ^ tables[1][(v >> 48) & 0xFF] ^ tables[0][v >> 56];
            bytes += 8;
            length -= 8;
        }
    }
    while (length--) crc = crc32_byte(crc, *bytes++);
    return crc;
}

void stream_crc32_update(stream_record &s, unsigned offset, unsigned length)
{
    if (!s.buffer || offset >= s.size) return;
    // Past the return above, size - offset is at least 1; adding offset and length instead could
    // wrap.
    if (length > unsigned(s.size) - offset) length = s.size - offset;
    s.crc = crc32_update(s.crc, s.buffer + offset, length);
}
