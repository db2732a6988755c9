// Names and paths that need no drive: wild cards, joins, extensions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos_layer.h"

TEST(dos_paths, wildcard_match)
{
    // Case is ignored and the mask must use up the whole name, so "a" does not match "AB". README
    // matches both "*.*" and "*.", as a name with no dot counts as having an empty extension.
    struct {
        const char *name, *mask;
        int match;
    } cases[] = {
        {"A.TXT", "*.txt", 1}, {"A.TXT", "a.*", 1},    {"A.TXT", "?.TXT", 1},  {"A.TXT", "*", 1},
        {"README", "*.*", 1},  {"README", "*.", 1},    {"README", "*.txt", 0}, {"a.b.c", "*.c", 1},
        {"a.b.c", "*.b", 0},   {"AB.TXT", "?.TXT", 0}, {"A.TXT", "A.TX", 0},   {"A.TX", "A.TXT", 0},
        {"A.TXT", "a?txt", 1}, {"AB", "a", 0},         {"A.TXT", "*.t*", 1},   {"ABC.TXT", "A*.TXT", 1},
        {"A.TXT", "A*", 1},    {".X", "?X", 1},        {"A.B", "AXB", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(wildcard_match(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(dos_paths, join_strip_and_name)
{
    // A backslash goes in only when the directory does not already end in a separator of either
    // kind. An empty directory adds none, or "x" would turn into a path from the root.
    struct {
        const char *dir, *name, *joined;
    } joins[] = {
        {"C:\\", "x", "C:\\x"},
        {"C:", "x", "C:\\x"},
        {"", "x", "x"},
        {"C:/DIR/", "x", "C:/DIR/x"},
        {"C:\\DIR", "x.txt", "C:\\DIR\\x.txt"},
    };
    for (const auto &j : joins) {
        char out[32];
        // Success returns the buffer itself. ASSERT ends the test on failure, since out would then
        // hold nothing that can be compared.
        ASSERT_EQ(path_join(out, sizeof out, j.dir, j.name), out);
        EXPECT_STREQ(out, j.joined);
    }
    char in_place[32] = "C:\\TOOLS";
    // With a null directory, the text already in the buffer serves as the directory and the name
    // is added behind it.
    EXPECT_STREQ(path_join(in_place, sizeof in_place, nullptr, "PROG.EXE"), "C:\\TOOLS\\PROG.EXE");

    // The name starts behind the last separator, but one at index 0 does not count: "\PROG.EXE" is
    // all name, while stripping it leaves an empty string.
    struct {
        const char *path, *stripped, *name;
    } strips[] = {
        {"C:\\TOOLS\\PROG.EXE", "C:\\TOOLS", "PROG.EXE"},
        {"PROG.EXE", "", "PROG.EXE"},
        {"C:\\PROG.EXE", "C:", "PROG.EXE"},
        {"\\PROG.EXE", "", "\\PROG.EXE"},
        {"a/b", "a", "b"},
    };
    for (const auto &s : strips) {
        EXPECT_STREQ(path_file_name(s.path), s.name) << s.path;
        // Stripping cuts the string in place, so each literal is copied to a writable buffer
        // first.
        char buf[32];
        std::strcpy(buf, s.path);
        EXPECT_STREQ(path_strip_name(buf), s.stripped) << s.path;
    }
}

TEST(dos_paths, a_join_that_does_not_fit_fails_and_leaves_the_buffer)
{
    char out[12] = "keep";
    EXPECT_EQ(path_join(out, sizeof out, "C:\\DIR", "ABCDE"), nullptr); // 13 bytes with the NUL
    EXPECT_EQ(kr_errno, 38);
    EXPECT_EQ(last_dos_error, 0);
    EXPECT_STREQ(out, "keep");
    EXPECT_EQ(path_join(out, sizeof out, "C:\\DIR", "ABCD"), out); // exactly 12
    EXPECT_STREQ(out, "C:\\DIR\\ABCD");
}

TEST(dos_paths, extensions_and_kinds)
{
    EXPECT_STREQ(file_extension("C:\\A.B\\NAME.TXT"), ".TXT");
    EXPECT_EQ(file_extension("C:\\A.B\\NAME"), nullptr);
    EXPECT_EQ(file_extension(".profile"), nullptr);
    char p[16] = "C:\\X.TXT";
    EXPECT_STREQ(path_set_extension(p, sizeof p, ".$$$"), "C:\\X.$$$");
    char q[16] = "C:\\X";
    EXPECT_STREQ(path_set_extension(q, sizeof q, ".BAK"), "C:\\X.BAK");
    // Six characters, four for ".TXT" and the NUL need 11 bytes, so the call must refuse before it
    // writes anything.
    char small[8] = "ABCDEF";
    EXPECT_EQ(path_set_extension(small, sizeof small, ".TXT"), nullptr);
    EXPECT_EQ(kr_errno, 38);
    EXPECT_STREQ(small, "ABCDEF");
    struct {
        const char *name;
        int kind;
    } kinds[] = {{"x.exe", 3}, {"x.EXE", 3}, {"x.exe1", 0}, {"x.ex", 0}, {"a.b.com", 2}, {"RUN.Bat", 1}, {"exe", 0}};
    for (const auto &k : kinds) EXPECT_EQ(executable_kind(k.name), k.kind) << k.name;
    // Both conversions rewrite their argument, so the second one starts from the all-forward
    // result of the first.
    char s[] = "C:\\A/B\\C";
    EXPECT_STREQ(path_to_forward_slashes(s), "C:/A/B/C");
    EXPECT_STREQ(path_to_backslashes(s), "C:\\A\\B\\C");
}

TEST(dos_paths, size_in_units)
{
    char text[size_text_bytes];
    // The value is divided by 1024, rounding down, until it is below 10000, and unit counts the
    // divisions. 10239999 stops at 9999 after one; 10240000 gives 10000 and is divided again, to
    // 9. Any size but 0 is divided at least once, so 123 gives 0 in unit 1.
    struct {
        uint64_t size;
        const char *text;
        uint64_t value;
        unsigned unit;
    } cases[] = {
        {0, "0", 0, 0},
        {123, "123", 0, 1},
        {1234567, "1 234 567", 1205, 1},
        {123456789, "123 456 789", 117, 2},
        {10240000, "10 240 000", 9, 2},
        {10239999, "10 239 999", 9999, 1},
        {~0ull, "18 446 744 073 709 551 615", 15, 6},
    };
    for (const auto &c : cases) {
        size_units u = size_in_units(c.size, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(u.value, c.value) << c.text;
        EXPECT_EQ(u.unit, c.unit) << c.text;
    }
}
