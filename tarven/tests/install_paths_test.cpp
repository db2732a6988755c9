// Member name checks and destination mapping.
#include <gtest/gtest.h>

#include "install.h"
#include "zip_test_util.h"

namespace {

// Each part has 1 to 8 characters before the dot and at most one dot, with up to four after it:
// a.long passes and a.longer fails. Device names are refused as a directory and with an extension
// too, though com5 is not among them. Empty parts, a leading backslash, drive letters, blanks and
// wildcards fail as well.
TEST(is_valid_dos_path, member_names)
{
    // The literal with \xA4 is split because the "a" after it is a hex digit and would join the
    // escape.
    static const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"bin\\foo.exe", true},
        {"appinfo\\foo.lsm", true},
        {"bin\\x.htm_", true},
        {"bin\\\xA4"
         "ame.exe",
         true},
        {"12345678.123", true},
        {"a\\b\\c\\d\\e.f", true},
        {"!#$%&'()\\-@^_`{}~", true},
        {"bin\\com5.txt", true},
        {"bin\\verylongname.exe", false},
        {"123456789", false},
        {"bin\\a.b.c", false},
        {"bin\\a.long", true},
        {"bin\\a.longer", false},
        {"bin\\.hidden", false},
        {"..\\evil.txt", false},
        {"bin\\..\\..\\evil.txt", false},
        {"", false},
        {"bin\\", false},
        {"\\bin\\foo.exe", false},
        {"bin\\\\foo.exe", false},
        {"c:\\foo.exe", false},
        {"bin\\a b.exe", false},
        {"bin\\a*b.exe", false},
        {"bin\\a\tb", false},
        {"con", false},
        {"bin\\NUL.TXT", false},
        {"bin\\aux.x", false},
        {"prn\\foo.exe", false},
        {"bin\\com1", false},
        {"bin\\lpt3.doc", false},
        {"bin\\clock$", false},
    };
    for (const auto &c : cases) EXPECT_EQ(is_valid_dos_path(c.name), c.valid) << c.name;
    // The explicit length of 7 keeps the NUL and the "b" after it. A check that stopped at the NUL
    // would see the valid name bin\a.
    EXPECT_FALSE(is_valid_dos_path(std::string("bin\\a\0b", 7))) << "a NUL inside a name";
}

// Only a whole first directory is matched, in any case, and replaced by its mapped folder: gamesx
// and game stay under DOSDIR, and so does a plain file called games.
TEST(map_destination, prefix_and_directory)
{
    const std::vector<custom_dir> dirs = {{"games", "D:\\GAMES\\"}, {"Docs2", "E:\\D\\"}};
    static const struct {
        const char *member, *dir, *file;
    } cases[] = {
        {"bin\\foo.exe", "C:\\TALM\\bin\\", "foo.exe"},
        {"readme.txt", "C:\\TALM\\", "readme.txt"},
        {"games\\tetris\\tetris.exe", "D:\\GAMES\\tetris\\", "tetris.exe"},
        {"games\\readme.txt", "D:\\GAMES\\", "readme.txt"},
        {"GAMES\\x.exe", "D:\\GAMES\\", "x.exe"},
        {"docs2\\a\\b\\c.txt", "E:\\D\\a\\b\\", "c.txt"},
        {"gamesx\\y.exe", "C:\\TALM\\gamesx\\", "y.exe"},
        {"game\\y.exe", "C:\\TALM\\game\\", "y.exe"},
        {"games", "C:\\TALM\\", "games"},
        {"doc/sub//x.txt", "C:\\TALM\\doc\\sub\\", "x.txt"},
    };
    for (const auto &c : cases) {
        // Filled beforehand to show that the directory is replaced, not appended to.
        std::string dir = "junk";
        EXPECT_EQ(map_destination(c.member, dir, "C:\\TALM", dirs), c.file) << c.member;
        EXPECT_EQ(dir, c.dir) << c.member;
    }
    std::string dir;
    map_destination("bin\\foo.exe", dir, "C:\\TALM\\", {});
    EXPECT_EQ(dir, "C:\\TALM\\bin\\") << "a DOSDIR with a trailing backslash";
}

// The last part is always taken for a file name, so a path meant as a directory needs something
// after it.
TEST(make_path, creates_every_directory_but_the_last_part)
{
    ziptest::scratch_dir d;
    make_path(ziptest::dos_path(d / "a/b/c/file.txt"));
    EXPECT_TRUE(ziptest::exists(d / "a/b/c"));
    EXPECT_FALSE(ziptest::exists(d / "a/b/c/file.txt"));
    make_path(ziptest::dos_path(d / "a/b/c/file.txt")); // existing ones are fine
    EXPECT_TRUE(ziptest::exists(d / "a/b/c"));
}

TEST(lowercase_text, only_ascii_letters)
{
    // The byte above 127 must come back unchanged, as its case depends on the code page.
    std::string s = "BIN\\FOO.EXE\xC4";
    lowercase_text(s);
    EXPECT_EQ(s, "bin\\foo.exe\xC4");
}

} // namespace
