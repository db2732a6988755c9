// CRC-32, table-driven: eight bytes per step through eight tables, the tail
// one byte per step.
#include "crc32.h"

#include <array>

namespace {

using crc_tables = std::array<std::array<uint32_t, 256>, 8>;

// tables[0] is the classic byte table; tables[k] advances a byte k more
// places, so eight bytes fold with eight independent look-ups.
constexpr crc_tables make_tables()
{
    crc_tables t{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t c = i;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (int k = 1; k < 8; k++)
        for (uint32_t i = 0; i < 256; i++) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr crc_tables crc_table = make_tables();

uint32_t load_le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint32_t crc32_init() { return 0xFFFFFFFFu; }

uint32_t crc32_update(uint32_t state, const void *bytes, size_t len)
{
    const uint8_t *p = static_cast<const uint8_t *>(bytes);
    const auto &t = crc_table;
    for (; len >= 8; p += 8, len -= 8) {
        uint32_t a = state ^ load_le32(p);
        uint32_t b = load_le32(p + 4);
        state = t[7][a & 0xFF] ^ t[6][(a >> 8) & 0xFF] ^ t[5][(a >> 16) & 0xFF] ^ t[4][a >> 24] ^ t[3][b & 0xFF]
            ^ t[2][(b >> 8) & 0xFF] ^ t[1][(b >> 16) & 0xFF] ^ t[0][b >> 24];
    }
    for (; len > 0; p++, len--) state = t[0][(state ^ *p) & 0xFF] ^ (state >> 8);
    return state;
}

uint32_t crc32_finish(uint32_t state) { return state ^ 0xFFFFFFFFu; }
