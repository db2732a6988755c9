// The batch interpreter's routines that need no machine: FOR's parser, the
// line-length test and the parameters after SHIFT.
#include <gtest/gtest.h>

#include "batch.h"

namespace {

// Runs the parser over whole FOR tails and checks the result number and, on success, the three
// pieces. The rows fix which fault gives which number: 1 for the variable, 2 for IN, 3 for the
// parentheses, 4 for DO, 5 for an empty command.
TEST(for_parse, pieces_and_results)
{
    struct {
        const char *text;
        int result;
        const char *variable, *set, *command;
    } cases[] = {
        {"%%A IN (a b) DO ECHO %%A", 0, "%%A", "a b", "ECHO %%A"},
        {"%v in(x) do y", 2, "", "", ""},
        {"  %v,IN;(x)=DO y", 0, "%v", "x", "y"},
        {"%v IN (\"a) b\" c) DO y", 0, "%v", "\"a) b\" c", "y"},
        {"%v IN (a)b c) DO y", 0, "%v", "a)b c", "y"},
        {"%v IN () DO y", 0, "%v", "", "y"},
        {"v IN (a) DO y", 1, "", "", ""},
        {"%1 IN (a) DO y", 1, "", "", ""},
        {"%vw IN (a) DO y", 1, "", "", ""},
        {"%v INTO (a) DO y", 2, "", "", ""},
        {"%v IN a) DO y", 3, "", "", ""},
        {"%v IN (a DO y", 3, "", "", ""},
        {"%v IN (a) DOS y", 4, "", "", ""},
        {"%v IN (a)", 4, "", "", ""},
        {"%v IN (a) DO", 5, "", "", ""},
        {"%v IN (a) DO   ", 5, "", "", ""},
    };
    for (const auto &c : cases) {
        for_parts parts;
        ASSERT_EQ(for_parse(c.text, parts), c.result) << c.text;
        // The pieces are compared after a success only, so the empty strings in the failing rows
        // claim nothing about what a failed parse leaves behind.
        if (c.result) continue;
        EXPECT_EQ(parts.variable, c.variable) << c.text;
        EXPECT_EQ(parts.set, c.set) << c.text;
        EXPECT_EQ(parts.command, c.command) << c.text;
    }
}

TEST(line_fits, a_line_feed_or_nul_before_the_last_byte)
{
    char buffer[8];
    auto fill = [&](const char *text) {
        // Filling with 'x' first keeps a line feed or NUL of the previous case from being found
        // behind a shorter text.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        // '#' stands for a NUL byte because a real one would end the loop; the literal's own
        // terminator is not copied.
        for (size_t i = 0; text[i] && i < sizeof buffer; i++) buffer[i] = text[i] == '#' ? '\0' : text[i];
    };
    // The result counts the line feed, so "ab\r\n" gives 4, but not a NUL: "abc#" gives 3.
    fill("ab\r\n");
    EXPECT_EQ(line_fits(buffer, sizeof buffer), 4);
    fill("abc#");
    EXPECT_EQ(line_fits(buffer, sizeof buffer), 3);
    fill("abcdef\n"); // the line feed in the last byte but one
    EXPECT_EQ(line_fits(buffer, sizeof buffer), 7);
    fill("abcdefg#"); // a full buffer without a line feed: too long
    EXPECT_EQ(line_fits(buffer, sizeof buffer), -1);
}

TEST(batch_param, shift_moves_the_window)
{
    batch_context c;
    c.name0 = "test";
    c.params = {"a", "b"};
    c.param_count = 2;
    std::string v;
    EXPECT_FALSE(batch_param(nullptr, 1, v));
    struct {
        int shift, n;
        const char *value;
    } cases[] = {{0, 0, "test"}, {0, 2, "b"}, {0, 3, ""},  {1, 0, "a"},    {1, 1, "b"},
                 {2, 0, "b"},    {3, 0, ""},  {-1, 0, ""}, {-1, 1, "test"}};
    // The position read is shift + n: 0 is name0, 1 and 2 are the parameters. Shift 1 with n 1
    // reads "b"; positions 3 and -1 give an empty value, still with true.
    for (const auto &k : cases) {
        c.shift = int16_t(k.shift);
        ASSERT_TRUE(batch_param(&c, k.n, v));
        EXPECT_EQ(v, k.value) << k.shift << " " << k.n;
    }
}

} // namespace
