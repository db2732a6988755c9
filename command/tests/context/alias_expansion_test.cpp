// Alias expansion of a line's first words over the context store's aliases.
#include <gtest/gtest.h>

#include "alias_expansion.h"
#include "context_fixture.h"
#include "context_store.h"

namespace {

class alias_expansion : public context_test {
protected:
    void SetUp() override
    {
        context_test::SetUp();
        const char *aliases[][2] = {
            {"LL", "DIR /W"}, {"SELF", "SELF /B"}, {"A", "B 1"}, {"B", "A 2"}, {"BIG", nullptr},
        };
        big = text_of(200, 'b');
        for (const auto &a : aliases) ASSERT_EQ(context_store(tag_alias, a[0], a[1] ? a[1] : big.c_str()), 0);
    }
    std::string big;
};

TEST_F(alias_expansion, first_words_replaced)
{
    struct {
        const char *line, *result;
    } cases[] = {
        {"ll /p", "DIR /W /p"}, {"  ,LL", "DIR /W"},       {"*ll x", "ll x"}, // a '*' keeps the word from aliases
        {"  *LL", "LL"},        {"SELF /A", "SELF /B /A"},                    // its own name expands once
        {"a", "A 2 1"},                                                       // A, then B, then A again stops
        {"C:\\LL", "C:\\LL"},   {"LL\\X", "LL\\X"},        {"LL:", "LL:"},    {"LL\"x\"", "LL\"x\""},
        {"LL.EXE", "LL.EXE"},   {"NOPE x", "NOPE x"},      {"", ""},
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        captured_output o = capture_output([&] { expand_aliases(line, 256); });
        EXPECT_EQ(line, c.result) << c.line;
        EXPECT_EQ(o.err, "") << c.line;
    }
}

TEST_F(alias_expansion, a_text_that_does_not_fit_leaves_the_line)
{
    // 200 characters of alias text and the rest: 255 fit, 256 do not
    std::string fits = "BIG" + text_of(55, ' ');
    std::string line = fits;
    expand_aliases(line, 256);
    EXPECT_EQ(line, big + text_of(55, ' '));

    line = fits + " ";
    captured_output o = capture_output([&] { expand_aliases(line, 256); });
    EXPECT_EQ(line, fits + " ");
    EXPECT_EQ(o.err, "Command line too long after alias expansion!\r\n");
}

TEST_F(alias_expansion, without_a_store_nothing_changes)
{
    uint16_t kept = context_segment;
    context_segment = 0;
    std::string line = "LL";
    expand_aliases(line, 256);
    context_segment = kept;
    EXPECT_EQ(line, "LL");
}

} // namespace
