// The shared text routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text.h"

namespace {

TEST(text, is_local_path)
{
    // A drive letter alone is not enough: "C:" ends before a separator and "C:PKGS" has a letter
    // where the separator belongs, so both are refused.
    static const struct {
        const char *text;
        bool local;
    } cases[] = {
        {"C:\\PKGS", true},   {"c:/pkgs/", true}, {"C:\\", true}, {"C:", false},
        {"http://x/", false}, {"C:PKGS", false},  {"", false},    {"\\PKGS", false},
    };
    for (const auto &c : cases) EXPECT_EQ(is_local_path(c.text), c.local) << c.text;
}

TEST(text, split_tokens)
{
    // The \x01 literal is written in two pieces because a hex escape would otherwise take the
    // following b as one more digit.
    static const struct {
        const char *text;
        int capacity;
        int result;
        std::vector<std::string> words;
    } cases[] = {
        {"games D:\\games", 2, 2, {"games", "D:\\games"}},
        {"  a\t b\r\nc ", 4, 3, {"a", "b", "c"}},
        {"one", 2, 1, {"one"}},
        {"   ", 2, 0, {}},
        {"a b c", 2, -1, {"a", "b"}},
        {"a\x01"
         "b c",
         2,
         2,
         {"a\x01"
          "b",
          "c"}}, // other control characters belong to words
    };
    for (const auto &c : cases) {
        // split_tokens writes NULs into its text and returns pointers into it, so each row needs a
        // writable copy that outlives the checks.
        std::string copy = c.text;
        char *tokens[4] = {};
        int n = split_tokens(copy.data(), tokens, c.capacity);
        EXPECT_EQ(n, c.result) << c.text;
        // The loop runs over the expected words, not over n, because n is -1 on overflow. For "a b
        // c" with capacity 2, "a" and "b" must still be stored and terminated.
        for (size_t i = 0; i < c.words.size(); i++) EXPECT_STREQ(tokens[i], c.words[i].c_str()) << c.text;
    }
}

TEST(text, separators_and_trimming)
{
    static const struct {
        const char *in;
        const char *slashes;
        const char *collapsed;
        const char *right;
        const char *both;
    } cases[] = {
        {"a/b//c", "a\\b\\\\c", "a/b//c", "a/b//c", "a/b//c"},
        {"C:\\\\x\\\\\\y\\", "C:\\\\x\\\\\\y\\", "C:\\x\\y\\", "C:\\\\x\\\\\\y\\", "C:\\\\x\\\\\\y\\"},
        {" \t x y \r\n", " \t x y \r\n", " \t x y \r\n", " \t x y", "x y"},
        {" \t\r\n", " \t\r\n", " \t\r\n", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto &c : cases) {
        // The routines edit in place, so each one starts from its own copy of the input.
        std::string s = c.in, t = c.in, r = c.in, b = c.in;
        slashes_to_backslashes(s);
        collapse_backslashes(t);
        trim_right(r);
        trim_both(b);
        EXPECT_EQ(s, c.slashes) << c.in;
        EXPECT_EQ(t, c.collapsed) << c.in;
        EXPECT_EQ(r, c.right) << c.in;
        EXPECT_EQ(b, c.both) << c.in;
        // The in-place forms on plain texts agree with the string forms.
        std::string cs = c.in, ct = c.in, cr = c.in, cb = c.in;
        // The char pointer forms shorten a text by moving its NUL and leave the size of the
        // std::string as it was. The results are therefore compared as C strings.
        slashes_to_backslashes(cs.data());
        collapse_backslashes(ct.data());
        trim_right(cr.data());
        trim_both(cb.data());
        EXPECT_STREQ(cs.c_str(), c.slashes);
        EXPECT_STREQ(ct.c_str(), c.collapsed);
        EXPECT_STREQ(cr.c_str(), c.right);
        EXPECT_STREQ(cb.c_str(), c.both);
    }
}

} // namespace
