// CRC-32, table-driven, one byte per step.
#include "crc32.h"

#include <array>

namespace {

constexpr std::array<uint32_t, 256> make_table()
{
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t c = i;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> crc_table = make_table();

}  // namespace

uint32_t crc32_init()
{
    return 0xFFFFFFFFu;
}

uint32_t crc32_update(uint32_t state, const void *bytes, size_t len)
{
    const uint8_t *p = static_cast<const uint8_t *>(bytes);
    for (size_t i = 0; i < len; i++)
        state = crc_table[(state ^ p[i]) & 0xFF] ^ (state >> 8);
    return state;
}

uint32_t crc32_finish(uint32_t state)
{
    return state ^ 0xFFFFFFFFu;
}
