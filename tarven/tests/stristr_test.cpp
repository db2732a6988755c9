// stristr: case-insensitive substring search.
#include <gtest/gtest.h>

#include "stristr.h"

namespace {

TEST(stristr, finds_the_first_place_in_any_case)
{
    struct {
        const char *text, *needle;
        int at; // -1: not found
    } cases[] = {
        {"Foo Tool", "tool", 4},   {"Foo Tool", "FOO", 0},     {"Foo Tool", "", 0}, {"", "", 0}, {"", "a", -1},
        {"ab", "abc", -1},         {"aaab", "AAB", 1},         // a partial match does not hide the real one
        {"x_y", "_Y", 1},          {"\xe9t\xe9", "\xc9T", -1}, // letters beyond ASCII are not folded
        {"\xe9t\xe9", "\xe9T", 0},
    };
    for (const auto &c : cases) {
        const char *got = stristr(c.text, c.needle);
        EXPECT_EQ(got ? got - c.text : -1, c.at) << c.text << " / " << c.needle;
    }
}

} // namespace
