// The CRC-32 of the streams against known values and the system's zlib.
#include <zlib.h>

#include <random>
#include <vector>

#include "stream.h"
#include "stream_fixture.h"

namespace {

uint32_t crc_of(const char *text)
{
    return ~crc32_update(0xFFFFFFFFu, reinterpret_cast<const uint8_t *>(text), std::strlen(text));
}

TEST(crc32, known_values)
{
    EXPECT_EQ(crc_of("abc"), 0x352441C2u);
    EXPECT_EQ(crc_of("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc_of(""), 0u);
    EXPECT_EQ(crc32_table[1], 0x77073096u);
    // The byte step the zip decryption uses is the same register step.
    uint32_t r = 0xFFFFFFFFu;
    for (const char *p = "abc"; *p; ++p) r = crc32_byte(r, uint8_t(*p));
    EXPECT_EQ(~r, 0x352441C2u);
}

TEST(crc32, equals_zlib_over_every_length_and_alignment)
{
    std::mt19937 random(12345);
    std::vector<uint8_t> data(600);
    for (uint8_t &b : data) b = uint8_t(random());
    for (size_t align = 0; align < 8; ++align)
        for (size_t length = 0; length + align <= data.size(); ++length) {
            const uint8_t *p = data.data() + align;
            const uint32_t want = uint32_t(::crc32(0, p, uInt(length)));
            ASSERT_EQ(~crc32_update(0xFFFFFFFFu, p, length), want) << "length " << length << " align " << align;
            // Split anywhere, the running register gives the same result.
            const size_t half = length / 3;
            ASSERT_EQ(~crc32_update(crc32_update(0xFFFFFFFFu, p, half), p + half, length - half), want);
        }
}

TEST_F(streams, a_fresh_record_runs_its_register_over_its_buffer)
{
    ASSERT_TRUE(stream_init(OUTPUT, 64));
    EXPECT_EQ(OUTPUT.crc, 0xFFFFFFFFu);
    std::memcpy(OUTPUT.buffer, "xxabcxx", 7);
    stream_crc32_update(OUTPUT, 2, 3);
    EXPECT_EQ(~OUTPUT.crc, 0x352441C2u);
    stream_free_buffer(OUTPUT);
}

} // namespace
