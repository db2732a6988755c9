// CRC-32 against its check value and against zlib.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "crc32.h"

namespace {

// Runs the init, update and finish steps over a string, for comparison with the standard check
// value and with zlib's own crc32. Empty input must give 0 although the running state starts with
// all bits set.
uint32_t crc_of(const std::string &s) { return crc32_finish(crc32_update(crc32_init(), s.data(), s.size())); }

TEST(crc32, check_value_and_empty_input)
{
    EXPECT_EQ(crc_of("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc_of(""), 0u);
    EXPECT_EQ(crc32_init(), 0xFFFFFFFFu);
}

TEST(crc32, agrees_with_zlib_in_any_split)
{
    std::string data;
    for (int i = 0; i < 5000; i++) data += char((i * 7919) ^ (i >> 3));
    uLong want = crc32(0L, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size()));
    // Splits at 0 and at the full size give one update no bytes, which must leave the state
    // unchanged.
    for (size_t split : {size_t(0), size_t(1), size_t(1023), size_t(4999), data.size()}) {
        uint32_t s = crc32_init();
        s = crc32_update(s, data.data(), split);
        s = crc32_update(s, data.data() + split, data.size() - split);
        EXPECT_EQ(crc32_finish(s), uint32_t(want)) << "split at " << split;
    }
}

} // namespace
