// The context store's block, counters and the rule that makes room.
#include <gtest/gtest.h>

#include <string>

#include "environment.h"
#include "context_fixture.h"
#include "context_near_copy.h"
#include "context_store.h"
#include "memory_blocks.h"
#include "talmora/memory.h"

namespace {

// Copies raw bytes from the start of the block. The string is sized first, so NULs between the
// entries are kept and compared like other bytes.
std::string block_bytes_at(size_t n)
{
    std::string s(n, '\0');
    mem::read_bytes(mem::make_far(context_segment, 0), s.data(), n);
    return s;
}

std::string listing(uint8_t tag)
{
    return capture_output([&] { context_list(tag, 121); }).out;
}

// A history line that takes exactly bytes in the block (key, '=', text, NUL).
std::string history_line(size_t bytes, char c) { return text_of(bytes - 7, c); }

// Expected values in these tests start from the block size less 23, the bytes in use once the four
// headers are stored: a block of 512 has 489 free.
uint32_t free_bytes() { return env_free_bytes(context_segment); }

using store_test = context_test;

TEST_F(store_test, start_up_block_holds_the_four_headers)
{
    // 2298 bytes were asked for and the block has 2304, the next multiple of 16.
    EXPECT_EQ(context_block_size(), 2298u);
    EXPECT_EQ(block_bytes(context_segment), 2304u);
    // Four entries of five bytes, then the NUL that ends the list. The explicit length 21 is
    // needed because a string built from the literal alone would stop at the first NUL inside it.
    const std::string headers("\x04=\x05\x80\0\x07=\x01\x84\0\x02=\x01\x81\0\x03=\x01\x81\0\0", 21);
    EXPECT_EQ(block_bytes_at(headers.size()), headers);
    EXPECT_EQ(free_bytes(), 2304u - 23u);
    for (uint8_t tag : {tag_batch, tag_alias, tag_history, tag_dir_stack}) EXPECT_EQ(context_counters[tag].used, 5u);
    EXPECT_EQ(context_counters[tag_last_dir].used, 0u);
}

// Follows the free bytes through two stores that need room and one that is refused. Evictions must
// come from the oldest history lines, and the refusal must leave the block as it was.
TEST_F(store_test, new_alias_drops_oldest_history_lines_never_aliases)
{
    // The ten history lines leave 489 - 300 = 189 bytes. An alias costs its name, '=', text and
    // NUL, so FILLER takes 6 + 1 + 172 + 1 = 180 and leaves 9.
    store_of(512);                                                                     // 489 free behind the headers
    for (char c = 'a'; c < 'a' + 10; c++) history_add(0, history_line(30, c).c_str()); // 300 bytes
    ASSERT_EQ(context_counters[tag_history].used, 305u);
    ASSERT_EQ(context_store(tag_alias, "FILLER", text_of(172).c_str()), 0); // 180 bytes
    ASSERT_EQ(free_bytes(), 9u);

    // 20 bytes are needed and 9 are free, so one 30-byte line goes: 9 + 30 - 20 = 19 left, and
    // history drops from 305 to 275.
    ASSERT_EQ(context_store(tag_alias, "ABCDEFGH", "0123456789"), 0); // 20 bytes
    EXPECT_EQ(free_bytes(), 19u);
    EXPECT_EQ(context_counters[tag_history].used, 275u);
    EXPECT_EQ(context_counters[tag_history].last_removed, 1u);
    EXPECT_EQ(context_entries(tag_history), 9u);
    std::string line;
    EXPECT_EQ(history_get(1, line), 0);
    EXPECT_EQ(history_get(2, line), 1);
    EXPECT_EQ(line, history_line(30, 'b'));

    // history within its limit is no longer a candidate: the store says so
    // and keeps both the block and the aliases
    ASSERT_EQ(context_store(tag_alias, "X1", text_of(45).c_str()), 0); // 49 bytes: history 245, free 0
    // 19 free and one more 30-byte line make exactly the 49 bytes of X1. History gave up a line at
    // 275 bytes but gives none at 245, so the next alias is refused.
    ASSERT_EQ(free_bytes(), 0u);
    EXPECT_EQ(context_counters[tag_history].used, 245u);
    std::string before = block_bytes_at(512);
    captured_output o = capture_output([] { EXPECT_EQ(context_store(tag_alias, "X2", "y"), 4); });
    EXPECT_EQ(o.err, "Out of memory in the context.\r\n");
    EXPECT_EQ(block_bytes_at(512), before);
}

TEST_F(store_test, equal_ratios_evict_history_first_then_the_larger_ratio)
{
    // 640 - 23 leaves 617 bytes; the twenty entries of 30 bytes take 600, and alias F fills the
    // remaining 17.
    store_of(640);
    // both tags at 305 bytes: equal ratios over equal limits
    for (char c = 'a'; c < 'a' + 10; c++) {
        history_add(0, history_line(30, c).c_str());
        ASSERT_EQ(context_push(tag_dir_stack, history_line(30, c).c_str()), 0);
    }
    ASSERT_EQ(context_counters[tag_history].used, context_counters[tag_dir_stack].used);
    ASSERT_EQ(context_store(tag_alias, "F", text_of(free_bytes() - 3).c_str()), 0);
    ASSERT_EQ(free_bytes(), 0u);

    // With equal ratios history loses the line. Its 30 bytes hold the new alias of 10 and leave 20
    // free, and history is now at 275 against the directory stack's 305.
    ASSERT_EQ(context_store(tag_alias, "G", "1234567"), 0); // 10 bytes: one eviction
    EXPECT_EQ(context_counters[tag_history].last_removed, 1u);
    EXPECT_EQ(context_counters[tag_dir_stack].last_removed, 0u);
    // now the directory stack has the larger ratio
    ASSERT_EQ(context_store(tag_alias, "H", text_of(free_bytes() + 5).c_str()), 0);
    // H needs 28 bytes with 20 free, so another entry has to go. History's last_removed staying at
    // 1 shows that the choice was made anew and not by a fixed order of tags.
    EXPECT_EQ(context_counters[tag_history].last_removed, 1u);
    EXPECT_EQ(context_counters[tag_dir_stack].last_removed, 1u);
}

TEST_F(store_test, aliases_are_held_to_their_limit)
{
    // The limit counts the 5-byte header, and "A=" with its NUL takes 3 more, so 1016 characters
    // of text reach 1024 exactly.
    ASSERT_EQ(context_store(tag_alias, "A", text_of(1024 - 5 - 3).c_str()), 0); // exactly the limit
    EXPECT_EQ(context_counters[tag_alias].used, 1024u);
    // The default block still has over 1,200 bytes free here, so it is the alias limit that
    // refuses, with a message different from the one for a full block.
    captured_output o = capture_output([] { EXPECT_EQ(context_store(tag_alias, "B", "x"), 4); });
    EXPECT_EQ(o.err, "Alias space exhausted.\r\n");
    // a shorter replacement and a deletion need nothing
    EXPECT_EQ(context_store(tag_alias, "A", "short"), 0);
    EXPECT_EQ(context_counters[tag_alias].used, 5u + 8u);
    EXPECT_EQ(context_store(tag_alias, "A", nullptr), 0);
    EXPECT_EQ(context_store(tag_alias, "A", nullptr), 0); // nothing to delete
    EXPECT_EQ(context_counters[tag_alias].used, 5u);
}

TEST_F(store_test, growth_equal_to_the_free_bytes_fits)
{
    // 105 bytes are free behind the headers, and "A=x" with its NUL leaves 101.
    store_of(128);
    ASSERT_EQ(context_store(tag_alias, "A", "x"), 0);
    uint32_t room = free_bytes();
    // a replacement that grows by exactly the free bytes
    ASSERT_EQ(context_store(tag_alias, "A", text_of(1 + room).c_str()), 0);
    EXPECT_EQ(free_bytes(), 0u);
    ASSERT_EQ(context_store(tag_alias, "A", nullptr), 0);
    // a new string of exactly the free bytes
    room = free_bytes();
    ASSERT_EQ(context_store(tag_alias, "B", text_of(room - 3).c_str()), 0);
    EXPECT_EQ(free_bytes(), 0u);
}

TEST_F(store_test, history_numbers_never_wrap_onto_the_header)
{
    // context_put stores under a given number, which brings the tag to the top of its 16-bit range
    // without thousands of additions.
    ASSERT_EQ(context_put(tag_history, 0xFFFE, "first"), 0);
    ASSERT_EQ(context_put(tag_history, 0xFFFF, "second"), 0);
    ASSERT_EQ(context_counters[tag_history].highest, 0xFFFF);
    // 0xFFFF + 1 would wrap to 0, so the two lines become 1 and 2 first, and the new one gets 3.
    history_add(0, "third");
    EXPECT_EQ(context_counters[tag_history].highest, 3u);
    std::string line;
    ASSERT_EQ(history_get(-1, line), 1);
    EXPECT_EQ(line, "third");
    ASSERT_EQ(history_get(-3, line), 1);
    EXPECT_EQ(line, "first");
    EXPECT_EQ(listing(tag_history), "0001=first\r\n0002=second\r\n0003=third\r\n3 items shown.\r\n");
    // the header entry is untouched
    EXPECT_EQ(block_bytes_at(20).substr(10, 5), std::string("\x02=\x01\x81\0", 5));
    // nothing is stored before the oldest line or at number -1
    history_add(-4, "nowhere");
    EXPECT_EQ(context_entries(tag_history), 3u);
}

TEST_F(store_test, push_renumbers_at_the_last_number)
{
    // No 16-bit number follows 0xFFFF, so the push turns the existing entry into 1 and stores its
    // own as 2.
    ASSERT_EQ(context_put(tag_dir_stack, 0xFFFF, "C:\\A"), 0);
    ASSERT_EQ(context_push(tag_dir_stack, "C:\\B"), 0);
    EXPECT_EQ(listing(tag_dir_stack), "0001=C:\\A\r\n0002=C:\\B\r\n2 items shown.\r\n");
}

TEST_F(store_test, a_pop_without_memory_for_the_copy_keeps_the_entry)
{
    ASSERT_EQ(context_push(tag_dir_stack, "C:\\KEEP"), 0);
    auto saved = context_near_copy;
    context_near_copy = [](std::string &, const char *) { return false; };
    std::string dir;
    // The text has to be copied out before the entry is deleted; otherwise a failed copy would
    // lose the directory.
    captured_output o = capture_output([&] { EXPECT_EQ(context_pop(tag_dir_stack, dir), -1); });
    EXPECT_EQ(context_take(true, tag_dir_stack, 1, &dir), 2);
    context_near_copy = saved;
    EXPECT_EQ(o.err, "Out of memory error.\r\n");
    EXPECT_EQ(listing(tag_dir_stack), "0001=C:\\KEEP\r\n1 items shown.\r\n");
    ASSERT_EQ(context_pop(tag_dir_stack, dir), 1);
    EXPECT_EQ(dir, "C:\\KEEP");
}

TEST_F(store_test, pop_skips_missing_numbers_and_clears_an_empty_tag)
{
    for (const char *d : {"C:\\1", "C:\\2", "C:\\3"}) ASSERT_EQ(context_push(tag_dir_stack, d), 0);
    // Taking number 3 directly leaves a gap at the top, so the pop has to step down to 2. The
    // highest number then becomes 1, the one below the entry popped.
    ASSERT_EQ(context_take(true, tag_dir_stack, 3, nullptr), 0);
    std::string dir;
    ASSERT_EQ(context_pop(tag_dir_stack, dir), 1);
    EXPECT_EQ(dir, "C:\\2");
    EXPECT_EQ(context_counters[tag_dir_stack].highest, 1u);
    ASSERT_EQ(context_pop(tag_dir_stack, dir), 1);
    EXPECT_EQ(context_pop(tag_dir_stack, dir), 0);
    // The pop that finds nothing brings the counter to 0, below the 5 bytes a header alone
    // accounts for.
    EXPECT_EQ(context_counters[tag_dir_stack].used, 0u);
    EXPECT_EQ(listing(tag_dir_stack), "The directory stack is empty.\r\n");
}

TEST_F(store_test, relative_numbers)
{
    for (const char *l : {"a", "b", "c"}) history_add(0, l);
    context_counters[tag_history].last_removed = 1;
    struct {
        long n, index;
    } cases[] = {{5, 5}, {0, 4}, {-1, 3}, {-2, 2}, {-3, -1}};
    // Positive numbers pass unchanged, others count back from one past the highest: 0 is 3 + 1 =
    // 4, -1 is 3. -3 would be 1, which is not above last_removed, so it gives -1.
    for (const auto &c : cases) EXPECT_EQ(context_index(tag_history, c.n), c.index) << c.n;
    std::string line;
    ASSERT_EQ(history_get(-1, line), 1);
    EXPECT_EQ(line, "c");
    EXPECT_EQ(history_get(0, line), 0);
}

TEST_F(store_test, renumber_closes_gaps_in_block_order)
{
    for (const char *l : {"a", "b", "c", "d"}) history_add(0, l);
    ASSERT_EQ(context_take(true, tag_history, 2, nullptr), 0);
    context_counters[tag_history].last_removed = 1; // as if "a" were evicted, though it is there
    // Renumbering must go by the entries present in the block. Starting above last_removed would
    // pass over "a"; instead 1, 3 and 4 become 1, 2 and 3.
    context_renumber(tag_history);
    EXPECT_EQ(context_counters[tag_history].highest, 3u);
    EXPECT_EQ(context_counters[tag_history].last_removed, 0u);
    EXPECT_EQ(listing(tag_history), "0001=a\r\n0002=c\r\n0003=d\r\n3 items shown.\r\n");
}

TEST_F(store_test, no_store_means_no_history_and_no_last_directory)
{
    uint16_t kept = context_segment;
    context_segment = 0;
    // segment 0 means the shell's environment to the block routines: the
    // store must not write there
    uint32_t env_free = env_free_bytes(0);
    history_add(0, "lost");
    std::string text;
    EXPECT_EQ(history_get(-1, text), 0);
    EXPECT_FALSE(last_dir_get(text));
    last_dir_save();
    EXPECT_EQ(context_store(tag_alias, "A", "b"), 10);
    EXPECT_EQ(env_free_bytes(0), env_free);
    // The segment is put back so that the entries can be counted and TearDown can free the block.
    context_segment = kept;
    EXPECT_EQ(context_entries(tag_history), 0u);
}

TEST_F(store_test, last_directory_is_one_entry_replaced)
{
    std::string dir;
    EXPECT_FALSE(last_dir_get(dir));
    last_dir_save();
    ASSERT_TRUE(last_dir_get(dir));
    EXPECT_EQ(dir, "C:\\");
    // A second save of the same directory would bring the counter to 20 if it added an entry
    // instead of replacing the first.
    last_dir_save();
    EXPECT_EQ(context_counters[tag_last_dir].used, 10u); // "\x050001=C:\" and its NUL, once
    EXPECT_EQ(context_entries(tag_last_dir), 1u);
}

} // namespace
