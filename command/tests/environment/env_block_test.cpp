// The operations on environment blocks, on blocks laid out byte by byte:
// the strings stay in DOS's layout with the program's name behind them, a
// change that does not fit leaves the block as it was, and a damaged block
// is never read past its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env_fixture.h"
#include "environment.h"
#include "memory_blocks.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

namespace {

using namespace std::string_literals;

// Lays out environment blocks from literal bytes, runs the env_ operations on them and compares
// the bytes and sizes that result. The helper layout writes the image a block should hold,
// block_with puts it into DOS memory and block_bytes_of reads it back, so the same helper supplies
// the starting state and the expected one. The numeric results are checked too, since they tell a
// replaced variable from a new one or a refused change. The last test works on the machine's
// current environment, which segment 0 stands for.
const std::string name_tail = "\x01\0C:\\COMMAND.COM\0"s; // count 1 and the program

// "A=1\0B=2\0" + "\0" + count + program; two NULs when there are no variables.
std::string layout(const std::vector<std::string> &vars)
{
    std::string s;
    // The NUL is added as a char, because a plain "\0" literal would count as an empty string and
    // add nothing.
    for (const std::string &v : vars) s += v + '\0';
    // With no variables the image is 2 + 17 = 19 bytes; with A=1 alone it is 4 + 1 + 17 = 22.
    s += vars.empty() ? "\0\0"s : "\0"s;
    return s + name_tail;
}

TEST(env_block, sizes_come_from_the_mcb_and_the_layout)
{
    uint16_t seg = block_with(layout({"A=1", "PATH=C:\\BIN"}), 64);
    ASSERT_NE(seg, 0);
    EXPECT_EQ(env_block_size(seg), 64u);
    // Each string counts with its NUL, but the NUL that closes the list does not.
    EXPECT_EQ(env_used(seg), 4 + 12);
    EXPECT_EQ(env_total_used(seg), 4 + 12 + 3 + 15);
    EXPECT_EQ(env_free_bytes(seg), 64u - (4 + 12 + 3 + 15));
    EXPECT_EQ(env_string_size(seg, 4), 12u);
    // The first trailing string starts behind the closing NUL and the two-byte count, at 16 + 3 =
    // 19. The count is 1, so asking for a second string gives 0.
    EXPECT_EQ(env_after_strings(seg, 1), uint32_t(4 + 12 + 3));
    EXPECT_EQ(env_string_at(seg, env_after_strings(seg, 1)), "C:\\COMMAND.COM");
    EXPECT_EQ(env_after_strings(seg, 2), 0u);

    uint16_t empty = block_with(layout({}), 32);
    EXPECT_EQ(env_used(empty), 1) << "no variables: two NULs before the count";
    EXPECT_EQ(env_total_used(empty), 1 + 3 + 15);
    EXPECT_EQ(env_strings_count(empty, 0), 1);
    dos::free(seg);
    dos::free(empty);
}

TEST(env_block, set_replace_append_delete_keep_the_layout)
{
    uint16_t seg = block_with(layout({"A=1", "B=2"}), 80);
    struct step {
        const char *name, *value;
        int result;
        std::vector<std::string> after;
    } steps[] = {
        {"A", "longer", 1, {"A=longer", "B=2"}}, // replaced where it stands
        {"C", "3", 3, {"A=longer", "B=2", "C=3"}},
        {"b", nullptr, 2, {"A=longer", "B=2", "C=3"}}, // names compare exactly
        {"B", nullptr, 1, {"A=longer", "C=3"}},
        {"A", "", 1, {"A=", "C=3"}},
        {"A", nullptr, 1, {"C=3"}},
        {"C", nullptr, 1, {}},
        {"D", "4", 3, {"D=4"}},
        {"", "x", -1, {"D=4"}},
    };
    // The steps share one block: each starts from the strings the step before left, so their order
    // matters.
    for (const step &s : steps) {
        // A null value deletes, while an empty one stores "A=". The result is 1 for a replaced or
        // deleted variable, 2 for a delete that finds nothing, 3 for a new variable and -1 for an
        // empty name.
        EXPECT_EQ(env_set(seg, s.name, s.value), s.result) << s.name;
        std::string want = layout(s.after);
        // The expected bytes include the count and the program's name, so this also checks that
        // they follow the end of the variables.
        EXPECT_EQ(block_bytes_of(seg, uint32_t(want.size())), want) << s.name;
        EXPECT_EQ(env_free_bytes(seg), 80u - want.size()) << s.name;
    }
    dos::free(seg);
}

TEST(env_block, a_change_that_does_not_fit_leaves_the_block)
{
    std::string start = layout({"A=1", "B=2"});
    uint16_t seg = block_with(start, 48); // 48 - 26 = 22 free
    std::string before = block_bytes_of(seg, 48);
    // One byte too many: 4 for "NEW=", 18 for the value and 1 for the NUL.
    EXPECT_EQ(env_set(seg, "NEW", std::string(18, 'x').c_str()), 0) << "needs 23 bytes";
    // The string would go from 4 bytes to 2 + 24 + 1 = 27.
    EXPECT_EQ(env_set(seg, "A", std::string(24, 'x').c_str()), 0) << "grows by 23";
    EXPECT_EQ(block_bytes_of(seg, 48), before);

    // exactly the free bytes is enough, for a new string and for a growing one
    EXPECT_EQ(env_set(seg, "NEW", std::string(17, 'x').c_str()), 3);
    EXPECT_EQ(env_free_bytes(seg), 0u);
    // This gives the 22 bytes back, which the next change uses up again by growing A from 4 bytes
    // to 26.
    EXPECT_EQ(env_set(seg, "NEW", nullptr), 1);
    EXPECT_EQ(env_set(seg, "A", std::string(23, 'x').c_str()), 1);
    EXPECT_EQ(env_free_bytes(seg), 0u);
    dos::free(seg);
}

TEST(env_block, offsets_insert_replace_and_delete)
{
    uint16_t seg = block_with(layout({"A=1", "B=2"}), 80);
    EXPECT_EQ(env_find(seg, "B"), 4);
    EXPECT_EQ(env_find(seg, "b"), -1);
    // MID=x takes 6 bytes at offset 4 and pushes B=2 to 10.
    EXPECT_EQ(env_insert_at(seg, 4, "MID", "x"), 0);
    EXPECT_EQ(env_insert_at(seg, 5, "BAD", "x"), 1) << "not the start of a string";
    // The offset alone picks the string: MID=x goes although another name is given, and B=2 is
    // back at 4.
    EXPECT_EQ(env_replace_at(seg, 4, "NEWNAME", nullptr), 0) << "no value deletes";
    EXPECT_EQ(env_replace_at(seg, 0, "Z", "9"), 0) << "a new name";
    EXPECT_EQ(env_replace_at(seg, 0, nullptr, "10"), 0) << "the stored name kept";
    std::string want = layout({"Z=10", "B=2"});
    EXPECT_EQ(block_bytes_of(seg, uint32_t(want.size())), want);
    // Z=10 is one byte longer than A=1 was, so B=2 now starts at 5. Offset 1 lies inside Z=10 and
    // is refused.
    EXPECT_EQ(env_delete_at(seg, 5), 0);
    EXPECT_EQ(env_delete_at(seg, 1), 1);
    want = layout({"Z=10"});
    EXPECT_EQ(block_bytes_of(seg, uint32_t(want.size())), want);

    uint16_t odd = block_with(layout({"NOEQUALS", "A=1"}), 64);
    // Without an equals sign there is no stored name to keep.
    EXPECT_EQ(env_replace_at(odd, 0, nullptr, "x"), 51);
    dos::free(seg);
    dos::free(odd);
}

TEST(env_block, lookup_flags_and_the_stored_form)
{
    uint16_t seg = block_with(layout({"Path=a", "PATH=b", "path=c", "X=1", "X=2"}), 96);
    struct {
        const char *asked;
        int flags;
        const char *name_after;
    } cases[] = {
        {"PATH", env_lookup_exact | env_lookup_nocase | env_lookup_second_nocase, "PATH"},
        {"PaTh", env_lookup_nocase | env_lookup_second_nocase, "Path"},
        {"X", env_lookup_exact | env_lookup_second_exact, "X"},
        {"x", env_lookup_nocase | env_lookup_second_nocase, "X"},
        {"NONE", env_lookup_not_found, "NONE"},
        {"", env_lookup_no_name, ""},
    };
    for (const auto &c : cases) {
        std::string name = c.asked;
        // The name comes back in its stored spelling. An exact match wins, so PATH stays PATH
        // although Path stands first; otherwise the first match without case is taken, so PaTh
        // becomes Path.
        EXPECT_EQ(env_lookup_name(seg, name), c.flags) << c.asked;
        EXPECT_EQ(name, c.name_after) << c.asked;
    }
    std::string value;
    // This lookup compares exactly: it passes over Path and PATH, and PAth is not found.
    EXPECT_TRUE(env_get_in(seg, "path", value));
    EXPECT_EQ(value, "c");
    EXPECT_FALSE(env_get_in(seg, "PAth", value));
    dos::free(seg);
}

TEST(env_block, a_damaged_block_is_never_read_past_its_end)
{
    // strings with no end inside the block, and a count of trailing strings
    // that the block cannot hold
    struct {
        std::string bytes;
        int32_t used;
    } cases[] = {{std::string(32, 'A'), -1}, {"A=1\0\0\xff\0X\0"s, -1}};
    // In the second case the count is 255, but behind it there is room for X and at most 23 empty
    // strings.
    for (const auto &c : cases) {
        uint16_t seg = block_with(c.bytes, 32);
        std::string before = block_bytes_of(seg, 32);
        // Even the intact variable A=1 of the second case is not reported: a bad count makes the
        // whole block invalid.
        EXPECT_EQ(env_used(seg), c.used);
        EXPECT_EQ(env_total_used(seg), -1);
        EXPECT_EQ(env_free_bytes(seg), 0u);
        EXPECT_EQ(env_set(seg, "B", "2"), 4);
        EXPECT_EQ(env_find(seg, "A"), -1);
        int calls = 0;
        // The callback captures nothing, so its counter travels through the void pointer.
        EXPECT_EQ(env_for_each(
                      seg,
                      [](void *n, uint16_t, uint32_t) {
                          ++*static_cast<int *>(n);
                          return 0;
                      },
                      &calls),
                  -1);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(block_bytes_of(seg, 32), before);
        dos::free(seg);
    }
}

TEST(env_block, walks_and_trailing_strings)
{
    uint16_t seg = block_with(layout({"A=1", "B=2", "C=3"}), 64);
    std::vector<uint32_t> seen;
    env_for_each(
        seg,
        [](void *out, uint16_t, uint32_t offset) {
            static_cast<std::vector<uint32_t> *>(out)->push_back(offset);
            return offset == 4 ? 7 : 0;
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 4})) << "stops at a non-zero answer";
    // The argument is added to the stored count: 1 + 1 = 2, then 2 - 1 = 1.
    EXPECT_EQ(env_strings_count(seg, 1), 2);
    EXPECT_EQ(env_strings_count(seg, -1), 1);
    EXPECT_EQ(env_clear_tail(seg), 0);
    EXPECT_EQ(env_strings_count(seg, 0), 0);
    EXPECT_EQ(env_total_used(seg), env_used(seg) + 3);
    dos::free(seg);
}

TEST(env_block, alloc_copy_resize_and_free)
{
    uint16_t seg = env_alloc(100);
    ASSERT_NE(seg, 0);
    // Sizes are rounded up to whole 16-byte paragraphs, so 100 becomes 7 * 16 = 112.
    EXPECT_EQ(env_block_size(seg), 112u);
    EXPECT_EQ(env_total_used(seg), 4) << "a cleared block: no variables, count 0";
    ASSERT_EQ(env_set(seg, "A", "1"), 3);
    EXPECT_EQ(block_bytes_of(seg, 7), "A=1\0\0\0\0"s);

    uint16_t copy = env_copy_resize(seg, env_copy_new | env_copy_plus_used | env_copy_contents, 32);
    ASSERT_NE(copy, 0);
    // The 7 used bytes are added to the 32 asked for, and 39 rounds up to 48.
    EXPECT_EQ(env_block_size(copy), uint32_t((32 + 7 + 15) / 16 * 16));
    std::string value;
    EXPECT_TRUE(env_get_in(copy, "A", value));
    EXPECT_EQ(value, "1");

    // Growing may move the block, so the new segment is written back to copy.
    EXPECT_EQ(env_resize_to(copy, 2000, &copy), 0);
    EXPECT_GE(env_block_size(copy), 2000u);
    EXPECT_TRUE(env_get_in(copy, "A", value));
    // No segment is taken back here, so the checks below rely on shrinking leaving the block in
    // place.
    EXPECT_EQ(env_resize_to(copy, 2), 0);
    EXPECT_EQ(env_block_size(copy), 16u) << "never below the total used";
    env_free_segment(seg);
    env_free_segment(copy);
}

TEST(env_block, the_current_environment_moves_when_it_cannot_grow)
{
    env_root();
    uint16_t before = env_current();
    ASSERT_NE(before, 0);
    ASSERT_EQ(env_grow(0, 16), 0);
    ASSERT_EQ(env_set(0, "KEEP", "me"), 3);
    std::string name = env_string_at(0, env_after_strings(0, 1));
    // the program's PSP lies right behind its environment: the block moves
    before = env_current();
    // A block's MCB lies one paragraph before it, so the next MCB is at the first paragraph past
    // this block.
    uint16_t next_mcb = uint16_t(before + env_block_size(before) / 16);
    bool neighbour_in_use = mcb::owner_of(next_mcb) != mcb::owner_free;
    ASSERT_EQ(env_grow(0, 4096), 0);
    std::string value;
    EXPECT_TRUE(env_get("keep", value));
    EXPECT_EQ(value, "me");
    EXPECT_EQ(env_string_at(0, env_after_strings(0, 1)), name) << "the program's name moves along";
    EXPECT_GE(env_free_bytes(0), 4096u);
    // With a free neighbour the block may grow in place, so a move is required only when the
    // neighbour is owned.
    if (neighbour_in_use) {
        EXPECT_NE(env_current(), before);
    }
    EXPECT_EQ(env_set(0, "KEEP", nullptr), 1);
}

} // namespace
