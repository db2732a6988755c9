// Path normalising, splitting, joining, dot components and wildcard targets.
#include <gtest/gtest.h>

#include "path_names.h"

namespace {

// Tables of strings go through the path functions, which work on text alone, so no drive or file
// is needed. Two models of a split path are covered: path_split gives optional parts without
// separators, for path_build to join, and path_split_fixed gives plain strings that keep them, for
// path_join_fixed. The remaining tests cover upper-casing and slash clean-up, climbing by dots,
// and making a target name from a pattern and a source.
TEST(path_delimiters, classes)
{
    EXPECT_TRUE(is_path_delimiter('/') && is_path_delimiter(':') && is_path_delimiter('\\'));
    EXPECT_FALSE(is_path_delimiter('.'));
    EXPECT_TRUE(is_slash('/') && is_slash('\\'));
    EXPECT_FALSE(is_slash(':'));
    EXPECT_TRUE(is_backslash_or_colon('\\') && is_backslash_or_colon(':'));
    EXPECT_FALSE(is_backslash_or_colon('/'));
}

TEST(file_name_part, behind_the_last_delimiter)
{
    EXPECT_STREQ(file_name_part("C:\\DIR/SUB\\X.TXT"), "X.TXT");
    EXPECT_STREQ(file_name_part("C:X"), "X");
    EXPECT_STREQ(file_name_part("PLAIN"), "PLAIN");
    // A path that ends in a delimiter gives an empty string, while a null pointer comes back as
    // null.
    EXPECT_STREQ(file_name_part("C:\\"), "");
    EXPECT_EQ(file_name_part(nullptr), nullptr);
}

TEST(path_normalise, table)
{
    // Letters go to upper case, slashes become backslashes, runs shrink to one and "\.\" closes
    // up. So "c:/tools//bin/./x.exe" loses one slash after tools and the dot after bin.
    static const struct {
        const char *in, *out;
    } cases[] = {
        {"c:/tools//bin/./x.exe", "C:\\TOOLS\\BIN\\X.EXE"},
        {"\\\\\\a", "\\A"},
        {"a\\.\\.\\b", "A\\B"},
        {"a\\..\\b", "A\\..\\B"}, // dot-dot stays for canonical_path
        {".\\x", ".\\X"},         // a leading ".\" is not a "\.\" sequence
        {"c:\\a\\.", "C:\\A\\."},
        {"long name.text", "LONG NAME.TEXT"},
        {"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(path_normalise(c.in), c.out) << c.in;
}

// One row of the split table. Null and empty differ: "A." has an empty extension, "A" would have
// none.
struct split_case {
    const char *path;
    const char *drive, *dir, *name, *ext; // nullptr: absent
};

void expect_part(const std::optional<std::string> &got, const char *want, const char *what, const char *path)
{
    // An absent part must really be absent. An empty string in its place fails.
    if (!want)
        EXPECT_FALSE(got.has_value()) << what << " of " << path << " = " << got.value_or("");
    else
        EXPECT_EQ(got.value_or("<absent>"), want) << what << " of " << path;
}

TEST(path_split, table)
{
    // The directory loses its closing separator unless it is the root: "DIR\" gives "DIR" with an
    // empty name, "\X" keeps "\". The extension starts at the last dot, but not at one that only
    // leading dots precede, so ".PROFILE" is all name and "..X.Y" splits into "..X" and "Y".
    static const split_case cases[] = {
        {"C:\\", "C", "\\", "", nullptr},
        {"c:\\dir\\file.txt", "c", "\\dir", "file", "txt"},
        {"C:FILE", "C", nullptr, "FILE", nullptr},
        {"C:", "C", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr, nullptr},
        {"\\X", nullptr, "\\", "X", nullptr},
        {"A//B\\\\C.D", nullptr, "A\\B", "C", "D"},
        {"\\\\X", nullptr, "\\", "X", nullptr},
        {"DIR\\", nullptr, "DIR", "", nullptr},
        {".", nullptr, nullptr, ".", nullptr},
        {"..", nullptr, nullptr, "..", nullptr},
        {"\\A\\...", nullptr, "\\A", "...", nullptr},
        {".PROFILE", nullptr, nullptr, ".PROFILE", nullptr},
        {"A.B.C", nullptr, nullptr, "A.B", "C"},
        {"A.", nullptr, nullptr, "A", ""},
        {"..X.Y", nullptr, nullptr, "..X", "Y"},
    };
    for (const auto &c : cases) {
        path_parts p;
        ASSERT_EQ(path_split(c.path, p), 1);
        expect_part(p.drive, c.drive, "drive", c.path);
        expect_part(p.dir, c.dir, "dir", c.path);
        expect_part(p.name, c.name, "name", c.path);
        expect_part(p.ext, c.ext, "ext", c.path);
    }
}

TEST(path_build, joins_with_separators_where_needed)
{
    using o = std::optional<std::string>;
    // A separator is added between directory and name only if neither brings one. An empty drive
    // still gets its colon, an absent one does not. The root flag turns an empty directory into a
    // backslash, so "C" and "FILE" give C:\FILE and not C:FILE.
    static const struct {
        o drive, dir, name, ext;
        bool root;
        const char *want;
    } cases[] = {
        {"C", "\\", "", {}, false, "C:\\"},
        {"C", "\\DIR", "FILE", "TXT", false, "C:\\DIR\\FILE.TXT"},
        {"C", {}, "FILE", {}, false, "C:FILE"},
        {"", {}, "FILE", {}, false, ":FILE"},
        {"C", "", "FILE", {}, false, "C:FILE"},
        {"C", "", "FILE", {}, true, "C:\\FILE"},
        {{}, "DIR\\", "X", {}, false, "DIR\\X"},
        {{}, "DIR", "\\X", {}, false, "DIR\\X"},
        {"C", "\\DIR", {}, "TXT", false, "C:\\DIR\\.TXT"},
        {"C", "\\", {}, "TXT", false, "C:\\.TXT"},
        {{}, {}, "A", "", false, "A."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(path_build(path_parts{c.drive, c.dir, c.name, c.ext}, c.root), c.want) << c.want;
}

TEST(path_build, rebuilds_what_path_split_took_apart)
{
    // Only tidy paths survive the round trip unchanged. "A//B\\C.D" would come back with single
    // backslashes, because the split has already cleaned its directory.
    for (const char *path : {"C:\\", "C:\\DIR\\", "C:\\DIR\\X.TXT", "C:X", "\\A\\B", "A.B.C", "A."}) {
        path_parts p;
        path_split(path, p);
        EXPECT_EQ(path_build(p), path);
    }
}

TEST(resolve_dot_components, never_above_the_root)
{
    // A component of n dots climbs n - 1 levels. In C:\A\B\C\...\D three dots remove C and B,
    // which leaves C:\A\D. Four dots below a single directory stop at the root. When the path ends
    // in dots, the result keeps a closing backslash.
    static const struct {
        const char *in, *out;
    } cases[] = {
        {"C:\\A\\B\\..", "C:\\A\\"},      {"C:\\..", "C:\\"},
        {"C:\\A\\B\\..\\C", "C:\\A\\C"},  {"C:\\A\\B\\C\\...\\D", "C:\\A\\D"},
        {"C:\\A\\B\\...", "C:\\"},        {"C:\\A\\....\\B", "C:\\B"},
        {"C:\\A\\.", "C:\\A\\"},          {"C:\\A\\", "C:\\A\\"},
        {"C:\\A\\..\\", "C:\\"},          {"C:\\", "C:\\"},
        {"C:\\A.B\\..X", "C:\\A.B\\..X"}, // dots with a name are a name
    };
    for (const auto &c : cases) EXPECT_EQ(resolve_dot_components(c.in), c.out) << c.in;
}

TEST(path_split_fixed, parts_keep_their_separators)
{
    // A colon behind a longer name, as in "CON:", is dropped and makes no drive; only the
    // one-letter "C:" does.
    static const struct {
        const char *in, *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\IN\\FILE.TXT", "C:", "\\IN\\", "FILE", ".TXT"},
        {"FILE", "", "", "FILE", ""},
        {"CON:", "", "", "CON", ""},
        {"D:\\X\\PRN:", "D:", "\\X\\", "PRN", ""},
        {"A/B.C.D", "", "A/", "B.C", ".D"},
        {"C:", "C:", "", "", ""},
    };
    for (const auto &c : cases) {
        fixed_parts p;
        path_split_fixed(c.in, p);
        EXPECT_EQ(p.drive, c.drive) << c.in;
        EXPECT_EQ(p.dir, c.dir) << c.in;
        EXPECT_EQ(p.name, c.name) << c.in;
        EXPECT_EQ(p.ext, c.ext) << c.in;
    }
    // The join supplies the backslash missing after "\OUT".
    EXPECT_EQ(path_join_fixed(fixed_parts{"C:", "\\OUT", "X", ".Y"}), "C:\\OUT\\X.Y");
    // Without a name the result is empty, even though an extension was given.
    EXPECT_EQ(path_join_fixed(fixed_parts{"", "", "", ".Y"}), "");
}

TEST(wildcard_target, table)
{
    static const struct {
        const char *pattern, *source, *want;
    } cases[] = {
        {"*.BAK", "LETTER.TXT", "LETTER.BAK"},
        {"A?C.*", "XYZ.DOC", "AYC.DOC"},
        {"??.T", "A.X", "A.T"},
        {"D:\\OUT\\*.*", "C:\\IN\\FILE.TXT", "D:\\OUT\\FILE.TXT"},
        {"*.*", "README", "README"},       // no "README." for a name without extension
        {"NEW.TXT", "OLD.DOC", "NEW.TXT"}, // no wildcards: the pattern itself
        {"X*Y.*", "ABC.D", "XBC.D"},       // what follows '*' is ignored
        {"*.BAK", "LETTER", "LETTER.BAK"},
        {"????????.???", "AB.C", "AB.C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wildcard_target(c.pattern, c.source), c.want) << c.pattern << " on " << c.source;
}

TEST(wildcard_apply, at_most_254_characters)
{
    std::string long_source(300, 'N');
    // Both wildcards could yield 300 characters here, and both must stop at the limit.
    EXPECT_EQ(wildcard_apply("*", long_source).size(), 254u);
    EXPECT_EQ(wildcard_apply(std::string(300, '?'), long_source).size(), 254u);
    // '*' goes on from its own position in the source: A and B cover X and Y, so only Z is copied.
    EXPECT_EQ(wildcard_apply("AB*", "XYZ"), "ABZ");
}

} // namespace
