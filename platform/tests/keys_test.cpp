// Terminal bytes and escape sequences as BIOS key codes.
#include <gtest/gtest.h>

#include <cstring>

#include "keys.h"

namespace {

TEST(keys, plain_bytes_get_their_scan_codes)
{
    struct byte_case {
        uint8_t c;
        uint16_t key;
    } cases[] = {
        {'\r', 0x1C0D}, {0x1B, 0x011B}, {0x7F, 0x0E08}, {0x08, 0x0E08}, {'\t', 0x0F09}, {'a', 0x1E61}, {'A', 0x1E41},
        {'z', 0x2C7A},  {'1', 0x0231},  {'0', 0x0B30},  {0x03, 0x2E03}, {0x1A, 0x2C1A}, {' ', 0x3920}, {'%', 0x0025},
    };
    for (const byte_case &c : cases) EXPECT_EQ(keys::key_of_byte(c.c), c.key) << int(c.c);
}

TEST(keys, escape_sequences_of_xterm_and_tmux)
{
    struct seq_case {
        const char *seq;
        uint16_t key;
    } cases[] = {
        {"\x1b[A", 0x4800},
        {"\x1bOA", 0x4800},
        {"\x1b[D", 0x4B00},
        {"\x1b[H", 0x4700},
        {"\x1b[1~", 0x4700},
        {"\x1b[4~", 0x4F00},
        {"\x1b[3~", 0x5300},
        {"\x1b[6~", 0x5100},
        {"\x1bOP", 0x3B00},
        {"\x1b[21~", 0x4400},
        {"\x1b[24~", 0x8600},
        {"\x1b[1;5C", 0x7400},
        {"\x1bx", 0x2D00},
        {"\x1b"
         "1",
         0x7800},
        {"\x1b[Z", 0x0F00},
        {"\x1b[99~", 0},
        {"x", 0},
    };
    for (const seq_case &c : cases)
        EXPECT_EQ(keys::key_of_sequence(reinterpret_cast<const uint8_t *>(c.seq), std::strlen(c.seq)), c.key)
            << c.seq + 1;
}

} // namespace
