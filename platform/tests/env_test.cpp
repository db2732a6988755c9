// Environment blocks and command tails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine_state.h"
#include "process.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

namespace {

// The TALMORA_ settings, the host's PATH and an entry without "=" are dropped, while a variable
// with an empty value stays. TALMORA_PATH comes out as the DOS PATH, behind the others.
TEST(environment, host_environment_without_settings_and_host_path)
{
    const char *host[] = {"HOME=/root", "PATH=/usr/bin", "TALMORA_DRIVES=C=/tmp", "TALMORA_PATH=C:\\BIN", "novalue",
                          "EMPTY=",     nullptr};
    std::vector<std::string> got = proc::host_dos_environment(const_cast<char **>(host));
    EXPECT_EQ(got, (std::vector<std::string>{"HOME=/root", "EMPTY=", "PATH=C:\\BIN"}));
    // With no TALMORA_PATH there is no PATH at all: the host's is not a fallback.
    const char *no_path[] = {"PATH=/usr/bin", nullptr};
    EXPECT_TRUE(proc::host_dos_environment(const_cast<char **>(no_path)).empty());
}

TEST(environment, block_layout_has_the_program_name_behind)
{
    using namespace std::string_literals;
    // Each string ends in NUL, one more NUL closes the list, then come the word 0001h, low byte
    // first, and the program's name. The s suffix keeps the embedded NULs, which would end a plain
    // C string.
    EXPECT_EQ(proc::env_block_bytes({"A=1", "B=2"}, "C:\\X.EXE"), "A=1\0B=2\0\0\x01\0C:\\X.EXE\0"s);
    // An empty list still has two NULs, so a search for the double NUL works here too.
    EXPECT_EQ(proc::env_block_bytes({}, "C:\\X.EXE"), "\0\0\x01\0C:\\X.EXE\0"s);
}

TEST(environment, used_part_needs_a_double_nul_within_32k)
{
    using namespace std::string_literals;
    machine::reset_local(machine::layout_settings{});
    uint16_t seg;
    std::string block = proc::env_block_bytes({"A=1", "PATH=C:\\"}, "C:\\P.EXE");
    ASSERT_EQ(proc::place_env_block(block, 8, seg), 0);
    std::string strings;
    ASSERT_EQ(proc::env_used_bytes(seg, strings), 0);
    // The used part keeps each string's own NUL but not the one closing the list.
    EXPECT_EQ(strings, "A=1\0PATH=C:\\\0"s);
    EXPECT_EQ(proc::env_block_from_strings(strings, "C:\\P.EXE"), block);
    // No double NUL: a block of 40 KB of letters.
    uint8_t *p = mem::at(mem::make_far(0x3000, 0), 40 * 1024);
    // 40 KB is more than the 32 KB searched, so the search has to give up with error 10.
    std::fill(p, p + 40 * 1024, 'x');
    EXPECT_EQ(proc::env_used_bytes(0x3000, strings), 10);
    // A block at the very top of the image ends with it.
    uint8_t *top = mem::at(mem::make_far(0xFFFF, 0), 0x10010);
    // FFFF:0000 is linear FFFF0h, and 10010h bytes from there reach 110000h, the end of the image.
    std::fill(top, top + 0x10010, 'x');
    EXPECT_EQ(proc::env_used_bytes(0xFFFF, strings), 10);
    std::string big(33000, 'x');
    EXPECT_EQ(proc::place_env_block(big, 8, seg), 10);
}

// Quotes group blanks and are dropped, even inside a word: a"b c"d is one word. An empty pair
// gives an empty word, and an unclosed quote runs to the tail's end.
TEST(command_tail, split_into_words_with_quoted_groups)
{
    struct split_case {
        const char *tail;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {" a b", {"a", "b"}},
        {" \"two words\" x", {"two words", "x"}},
        {" a\"b c\"d", {"ab cd"}},
        {" \"\"", {""}},
        {"\tx\t y", {"x", "y"}},
        {" \"open", {"open"}},
    };
    for (const split_case &c : cases) EXPECT_EQ(proc::split_tail(c.tail), c.words) << c.tail;
}

// The program's own name is skipped. Words that are empty or hold a blank are quoted, so that
// splitting the tail gives them back.
TEST(command_tail, argv_joined_with_blanks_in_front)
{
    const char *argv[] = {"prog", "a", "two words", "", nullptr};
    EXPECT_EQ(proc::tail_from_argv(4, const_cast<char **>(argv)), " a \"two words\" \"\"");
    EXPECT_EQ(proc::tail_from_argv(1, const_cast<char **>(argv)), "");
}

TEST(psp, fields_of_a_new_psp)
{
    machine::reset_local(machine::layout_settings{});
    uint16_t psp;
    const uint8_t tail[] = " /X";
    ASSERT_EQ(proc::make_psp(0, 0x0300, tail, 3, psp), 0);
    auto w = [&](uint16_t off) { return mem::peek16(mem::make_far(psp, off)); };
    EXPECT_EQ(w(0), 0x20CD);
    EXPECT_EQ(w(psp::top_at), psp + 0x10);
    // Made with parent 0, a PSP is its own parent.
    EXPECT_EQ(w(psp::parent_at), psp);
    EXPECT_EQ(w(psp::env_at), 0x0300);
    EXPECT_EQ(w(psp::jft_size_at), 20);
    EXPECT_EQ(mem::peek8(psp::tail_record(psp)), 3);
    // The CR follows the three characters and is not in the count.
    EXPECT_EQ(mem::peek8(mem::make_far(psp, psp::tail_at + 3)), 0x0D);
    EXPECT_EQ(mem::peek8(psp::jft(psp)), 0);
    EXPECT_EQ(mem::peek8(mem::make_far(psp, psp::jft_at + 5)), 0xFF);
    // A tail longer than DOS holds is cut at 126 characters, CR behind.
    std::string long_tail(200, 'a');
    ASSERT_EQ(proc::make_psp(psp, 0, reinterpret_cast<const uint8_t *>(long_tail.data()), long_tail.size(), psp), 0);
    // Count byte, 126 characters and CR make 128 bytes.
    EXPECT_EQ(mem::peek8(psp::tail_record(psp)), 126);
    EXPECT_EQ(mem::peek8(mem::make_far(psp, psp::tail_at + 126)), 0x0D);
}

} // namespace
