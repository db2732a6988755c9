// Far copies, compares and scans in the memory image, canaries around each range.
#include <gtest/gtest.h>

#include <cstring>

#include "far_memory.h"

namespace {

// A scratch area in conventional memory that no block uses in these tests.
const mem::far_ptr area = mem::make_far(0x8000, 0);

void fill(const char *text) { mem::write_bytes(area, text, std::strlen(text) + 1); }

std::string read_at(mem::far_ptr p, size_t n)
{
    std::string s(n, '\0');
    mem::read_bytes(p, s.data(), n);
    return s;
}

mem::far_ptr plus(mem::far_ptr p, uint16_t n) { return mem::make_far(p.seg, uint16_t(p.off + n)); }

TEST(far_memory, normalise_keeps_the_linear_address)
{
    static const struct {
        mem::far_ptr in, out;
    } cases[] = {
        {{0x1234, 0x0005}, {0x1234, 0x0005}},
        {{0x1234, 0x0125}, {0x1246, 0x0005}},
        {{0x0000, 0xFFFF}, {0x0FFF, 0x000F}},
        {{0xFFFF, 0x0100}, {0xFFFF, 0x0100}}, // in the HMA the segment stays FFFFh
    };
    for (const auto &c : cases) {
        mem::far_ptr got = far_normalise(c.in);
        EXPECT_EQ(got.seg, c.out.seg);
        EXPECT_EQ(got.off, c.out.off);
        EXPECT_EQ(mem::linear(got), mem::linear(c.in));
    }
}

TEST(far_memory, memmove_both_directions)
{
    fill("[0123456789]");
    far_memmove(plus(area, 3), plus(area, 1), 6); // forwards overlap
    EXPECT_EQ(read_at(area, 12), "[0101234589]");
    fill("[0123456789]");
    far_memmove(plus(area, 1), plus(area, 3), 6); // backwards overlap
    EXPECT_EQ(read_at(area, 12), "[2345676789]");
    fill("[0123456789]");
    // The same linear address written two ways copies nothing.
    far_memmove(mem::make_far(0x8000, 0x10), mem::make_far(0x8001, 0), 4);
    EXPECT_EQ(read_at(area, 12), "[0123456789]");
    far_memcpy(plus(area, 1), plus(area, 6), 3);
    EXPECT_EQ(read_at(area, 12), "[5673456789]");
}

TEST(far_memory, strings_and_scans)
{
    fill("HELLO");
    EXPECT_EQ(far_strlen(area), 5u);
    EXPECT_EQ(far_strnlen(area, 3), 3u);
    EXPECT_EQ(far_strnlen(area, 6), 5u);
    EXPECT_EQ(far_strdup_near(area), "HELLO");
    mem::far_ptr l = far_memchr(area, 'L', 5);
    EXPECT_EQ(mem::linear(l), mem::linear(area) + 2);
    EXPECT_EQ(mem::linear(far_memchr(area, 'Z', 5)), 0u);
    EXPECT_EQ(far_memcmp(area, "HELLO", 5), 0);
    EXPECT_LT(far_memcmp(area, "HELP", 4), 0);
    far_strcpy(plus(area, 0x20), area);
    EXPECT_EQ(read_at(plus(area, 0x20), 6), std::string("HELLO\0", 6));
}

TEST(far_memory, ranges_outside_the_image_do_nothing)
{
    mem::far_ptr top = mem::make_far(0xFFFF, 0xFFF0); // 32 bytes below the end of the image
    const std::string tail = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_EQ(mem::linear(top) + tail.size(), mem::image_size);
    std::memcpy(mem::at(top, tail.size()), tail.data(), tail.size()); // no terminator before the end
    EXPECT_EQ(far_strlen(top), tail.size());
    EXPECT_EQ(far_strdup_near(top), tail);
    far_memmove(top, area, tail.size() + 1);
    EXPECT_EQ(read_at(top, tail.size()), tail);
    EXPECT_NE(far_memcmp(top, (tail + "!").c_str(), tail.size() + 1), 0);
    EXPECT_EQ(mem::linear(far_memchr(top, 'A', tail.size() + 1)), 0u);
    std::memset(mem::at(top, tail.size()), 0, tail.size());
}

} // namespace
