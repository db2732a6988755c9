// Looking up and setting variables in the machine's environment block.
#include <gtest/gtest.h>

#include <cstring>

#include "environment.h"
#include "env_fixture.h"
#include "memory_blocks.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

// The strings behind the variables: the word count and the program's name.
std::string trailing_part(uint16_t seg)
{
    const char *p = reinterpret_cast<const char *>(mem::at(mem::make_far(seg, 0), 1));
    size_t i = 0;
    while (p[i]) i += std::strlen(p + i) + 1;
    // Here i is at the NUL that closes the list, and 3 skips it and the count: after "A=1" i is 4
    // and the name starts at 7.
    return std::string(p + i + 3);
}

TEST(environment, set_get_replace_delete)
{
    env_root();
    uint16_t seg = env_current();
    ASSERT_NE(seg, 0);
    std::string program = trailing_part(seg);
    std::string value;

    env_grow(0, 256);
    // env_set answers 3 for a new variable, 1 for a replaced or deleted one and 2 when there is
    // nothing to delete.
    EXPECT_EQ(env_set(0, "LOOPVAR", "one"), 3);
    ASSERT_TRUE(env_get("LOOPVAR", value));
    EXPECT_EQ(value, "one");
    EXPECT_TRUE(env_get("loopvar", value)) << "looked up without case";
    EXPECT_EQ(env_set(0, "LOOPVAR", "two, longer"), 1);
    EXPECT_TRUE(env_get("LOOPVAR", value));
    EXPECT_EQ(value, "two, longer");
    EXPECT_EQ(trailing_part(seg), program) << "the program's name moves with the variables";
    EXPECT_EQ(env_set(0, "LOOPVAR", nullptr), 1);
    EXPECT_FALSE(env_get("LOOPVAR", value));
    EXPECT_EQ(env_set(0, "LOOPVAR", nullptr), 2);
    EXPECT_EQ(env_set(0, "", "x"), -1);
}

TEST(environment, a_full_block_is_left_as_it_was)
{
    env_root();
    uint16_t seg = env_current();
    uint32_t size = block_bytes(seg);
    std::string before(reinterpret_cast<const char *>(mem::at(mem::make_far(seg, 0), size)), size);
    // "HUGE=", the value and its NUL need size + 6 bytes, more than the whole block, however much
    // of it is free.
    EXPECT_EQ(env_set(0, "HUGE", std::string(size, 'h').c_str()), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(mem::at(mem::make_far(seg, 0), size)), size), before);

    // The amount asked for is free space, so size + 16 is enough for the size + 6 bytes.
    ASSERT_EQ(env_grow(0, size + 16), 0);
    EXPECT_EQ(env_set(0, "HUGE", std::string(size, 'h').c_str()), 3);
    EXPECT_EQ(env_set(0, "HUGE", nullptr), 1);
}

TEST(environment, resize_never_cuts_the_strings)
{
    env_root();
    // The block is only as large as the host's environment made it: give
    // the new variable room, whatever that size happens to be.
    ASSERT_EQ(env_grow(0, 64), 0);
    uint16_t seg = env_current();
    ASSERT_EQ(env_set(0, "SIZED", "value"), 3);
    // Everything that is not free counts as used, including the count and the program's name.
    uint32_t used = block_bytes(seg) - env_free_bytes(seg);
    // Rounding to a paragraph lets the block get exactly this size: 300 used bytes give 1315 / 16
    // * 16 = 1312.
    uint32_t wanted = (used + 1000 + 15) / 16 * 16;
    ASSERT_EQ(env_resize_to(0, wanted), 0);
    // The segment is asked for again, because resizing may have moved the block.
    EXPECT_EQ(block_bytes(env_current()), wanted);
    EXPECT_EQ(env_free_bytes(0), wanted - used);
    ASSERT_EQ(env_resize_to(0, 20), 0);
    // The request for 20 bytes is raised to the used size in whole paragraphs, so 300 used bytes
    // would leave 304.
    EXPECT_EQ(block_bytes(env_current()), (used + 15) / 16 * 16);
    std::string value;
    EXPECT_TRUE(env_get("SIZED", value));
    EXPECT_EQ(value, "value");
    EXPECT_EQ(env_set(0, "SIZED", nullptr), 1);
}

} // namespace
