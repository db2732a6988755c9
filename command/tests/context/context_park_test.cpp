// The store put aside around a program and taken back.
#include <gtest/gtest.h>

#include "context_fixture.h"
#include "context_store.h"
#include "context_store.h"
#include "environment.h"
#include "memory_blocks.h"
#include "shell.h"
#include "talmora/memory.h"

namespace {

using park_test = context_test;

std::string block_image()
{
    std::string s(block_bytes(context_segment), '\0');
    mem::read_bytes(mem::make_far(context_segment, 0), s.data(), s.size());
    return s;
}

TEST_F(park_test, the_block_is_freed_and_comes_back_whole)
{
    history_add(0, "DIR /W");
    ASSERT_EQ(context_store(tag_alias, "LL", "DIR /W"), 0);
    ASSERT_EQ(context_push(tag_dir_stack, "C:\\SUB"), 0);
    std::string before = block_image();
    uint16_t segment = context_segment;

    context_park();
    EXPECT_EQ(context_segment, 0);
    std::string line;
    EXPECT_EQ(history_get(-1, line), 0); // no store while a program runs
    // the memory is free again: a block of the same size fits where it was
    uint16_t probe = block_alloc_tagged(uint16_t(before.size() / 16), block_upper_first | block_last_fit);
    EXPECT_EQ(probe, segment);
    if (probe) block_free(probe);

    context_unpark();
    ASSERT_NE(context_segment, 0);
    EXPECT_EQ(block_image(), before);
    ASSERT_EQ(history_get(-1, line), 1);
    EXPECT_EQ(line, "DIR /W");
    context_unpark(); // nothing parked: nothing happens
    EXPECT_EQ(block_image(), before);
}

} // namespace
