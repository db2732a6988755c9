// The setup block's layout and defaults, as "cfgdos" holds them behind its
// version word (file offset = block offset + 2).
#include <gtest/gtest.h>

#include <cstring>

#include "setup_block.h"

namespace {

uint16_t word_at_file_offset(const setup_block &b, size_t off)
{
    uint16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t *>(&b) + off - 2, 2);
    return v;
}

TEST(setup_block, defaults_at_their_places_in_the_file)
{
    setup_block b;
    std::memset(&b, 0xAA, sizeof b);
    setup_defaults(b);
    struct {
        size_t file_offset;
        uint16_t value;
    } words[] = {
        {2, 0x70B0},  {5, 0x311E},   {9, 0x3FE0},    {11, 64},       {19, 0x0006},   {25, 0x0007},
        {31, 0x0240}, {845, 0x0240}, {1659, 0xFFFF}, {2245, 0xFFFF}, {2247, 0xFFFF}, {2237, 0},
    };
    for (auto w : words) EXPECT_EQ(word_at_file_offset(b, w.file_offset), w.value) << w.file_offset;
    const uint8_t *raw = reinterpret_cast<const uint8_t *>(&b);
    EXPECT_EQ(raw[4 - 2], 0xFD);                                       // confirmations
    EXPECT_EQ(raw[17 - 2], 9);                                         // deflate level
    EXPECT_STREQ(reinterpret_cast<const char *>(raw + 33 - 2), "*.*"); // panel A's mask
    EXPECT_STREQ(b.filter.include, "*.*");
    EXPECT_EQ(raw[1929 - 2 + 6], 0x06);      // foreground "Key Bar"
    EXPECT_EQ(raw[1929 - 2 + 32 + 6], 0x14); // palette register 6
    EXPECT_EQ(b.one_shot_file[0], 0);
    EXPECT_EQ(unsigned(setup->system_options),
              0x311Eu); // the library reads defaults until the application sets its block
}

} // namespace
