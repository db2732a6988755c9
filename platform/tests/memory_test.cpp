// The memory image refuses every access that leaves it.
#include <gtest/gtest.h>

#include "machine_state.h"
#include "talmora/memory.h"

namespace {

// FFFF:FFFF is the last byte a far pointer reaches; the image ends 16 bytes
// later, so only a length can run out of it.
TEST(memory_image, accesses_stop_at_the_end_of_the_image)
{
    machine::reset_local(machine::layout_settings{});
    EXPECT_NE(mem::at(mem::make_far(0xFFFF, 0xFFFF), 17), nullptr);
    EXPECT_EQ(mem::at(mem::make_far(0xFFFF, 0xFFFF), 18), nullptr);
    EXPECT_NE(mem::at_linear(mem::image_size, 0), nullptr);
    EXPECT_EQ(mem::at_linear(mem::image_size, 1), nullptr);
    EXPECT_EQ(mem::at_linear(mem::image_size + 1, 0), nullptr);
    EXPECT_EQ(mem::at_linear(0x10, size_t(-1)), nullptr); // no wrap-around
    uint8_t buf[32] = {1, 2, 3, 4};
    EXPECT_FALSE(mem::write_bytes(mem::make_far(0xFFFF, 0xFFF8), buf, 32));
    EXPECT_EQ(mem::peek8(mem::make_far(0xFFFF, 0xFFF8)), 0); // nothing written
    EXPECT_FALSE(mem::read_bytes(mem::make_far(0xFFFF, 0xFFF8), buf, 32));
    EXPECT_EQ(buf[0], 1);
    EXPECT_TRUE(mem::write_bytes(mem::make_far(0xFFFF, 0xFFF8), buf, 16));
}

TEST(memory_image, segment_and_offset_alias_the_same_byte)
{
    machine::reset_local(machine::layout_settings{});
    mem::poke16(mem::make_far(0x1234, 0x0010), 0xBEEF);
    EXPECT_EQ(mem::peek16(mem::make_far(0x1235, 0)), 0xBEEF);
    EXPECT_EQ(mem::peek8(mem::make_far(0x1235, 1)), 0xBE);
}

} // namespace
