// DOS path resolution on a scratch drive: case, separators, dots, devices,
// and no way out of the drive.
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

// Checks how DOS paths find, create and refuse files by working on a temporary host directory
// mapped as C:. The tests usually prepare files under their host names, reach them through DOS
// names, and then look at the host again to see what was really created or changed. open_text()
// carries most of the lookups: it opens a path, collects the content through read_all() and folds
// a failure into the same string, so one comparison covers both outcomes. The whole suite runs
// with long names off and on, and lfn() selects the expectations that differ.
std::string read_all(uint16_t h)
{
    std::string out;
    char buf[256];
    uint16_t got = 0;
    while (dos::read(h, buf, sizeof buf, got) == 0 && got) out.append(buf, got);
    return out;
}

// Opens a DOS path for reading and returns its contents, or "error N".
std::string open_text(const char *path)
{
    uint16_t h;
    dos::err e = dos::open(path, 0, h);
    // A missing file reads as "error 2", and a missing directory, unknown drive or unacceptable
    // name as "error 3".
    if (e) return "error " + std::to_string(e);
    std::string s = read_all(h);
    dos::close(h);
    return s;
}

using paths = drive_test;

TEST_P(paths, existing_names_resolve_in_any_case_and_either_separator)
{
    scratch_drive c(words());
    c.mkdirs("talm/bin");
    c.put("talm/bin/foo.exe", "foo");
    c.put("MAKEFILE", "make");
    // The rows without a drive letter use the current drive, and "makefile" also the current
    // directory, which is still the root. The two rows with missing names differ on purpose: a
    // missing last part gives 2, a missing directory before it gives 3.
    struct {
        const char *path, *want;
    } cases[] = {
        {"C:\\TALM\\BIN\\FOO.EXE", "foo"},
        {"c:/talm/bin/foo.exe", "foo"},
        {"C:\\Talm\\.\\Bin\\..\\BIN\\\\Foo.Exe", "foo"},
        {"\\talm\\bin\\FOO.EXE", "foo"},
        {"makefile", "make"},
        {"C:\\TALM\\BIN\\FOO.EXE.", "foo"},
        {"C:\\TALM\\BIN\\NOFILE.EXE", "error 2"},
        {"C:\\TALM\\NODIR\\FOO.EXE", "error 3"},
        {"C:\\TALM\\BIN\\F*.EXE", "error 3"},
        {"Q:\\FOO.EXE", "error 3"},
    };
    for (auto &k : cases) EXPECT_EQ(open_text(k.path), k.want) << k.path;
}

TEST_P(paths, creating_reuses_the_spelling_of_existing_entries)
{
    scratch_drive c(words());
    c.mkdirs("talm/BIN");
    c.put("talm/BIN/Readme.txt", "old");
    uint16_t h;
    // The directories exist in another case and must be found, not made again, while the new name
    // x keeps the spelling given here.
    ASSERT_EQ(dos::create("c:\\talm\\Bin\\x", 0, h), 0);
    dos::close(h);
    ASSERT_EQ(dos::create("C:\\TALM\\BIN\\README.TXT", 0, h), 0);
    uint16_t n;
    dos::write(h, "new", 3, n);
    dos::close(h);
    // A single entry shows that no second directory spelled "Bin" appeared beside BIN.
    EXPECT_EQ(c.list("talm"), "BIN");
    EXPECT_EQ(c.list("talm/BIN"), "Readme.txt|x");
    EXPECT_EQ(c.get("talm/BIN/Readme.txt"), "new");
    ASSERT_EQ(dos::mkdir("C:\\TALM\\bin\\Sub"), 0);
    EXPECT_EQ(dos::mkdir("C:\\talm\\bin\\SUB"), dos::error_access_denied);
    EXPECT_EQ(c.list("talm/BIN"), "Readme.txt|Sub|x");
}

TEST_P(paths, the_exact_spelling_wins_over_other_cases)
{
    scratch_drive c(words());
    // Both files can exist together only on a host file system that distinguishes case.
    c.put("foo", "lower");
    c.put("FOO", "upper");
    EXPECT_EQ(open_text("C:\\foo"), "lower");
    EXPECT_EQ(open_text("C:\\FOO"), "upper");
    EXPECT_EQ(open_text("C:\\Foo"), "upper"); // the first in byte order keeps the name
}

TEST_P(paths, nothing_leads_out_of_the_drive)
{
    scratch_drive c(words());
    c.mkdirs("inner");
    c.put("inner/ok.txt", "ok");
    // One link leads to a directory outside the drive and the other to one inside it. Only the
    // second may be followed, so it is the target that decides and not the link itself.
    ASSERT_EQ(symlink("/etc", c.host("etclink").c_str()), 0);
    ASSERT_EQ(symlink(c.host("inner").c_str(), c.host("inlink").c_str()), 0);
    // To the host this is one file name, to DOS it is file b in directory a. No such directory
    // exists, hence error 3 below.
    c.put("a\\b", "backslash");
    // The surplus ".." stop at the root, so this asks for an etc directory on the drive, which is
    // not there.
    EXPECT_EQ(open_text("C:\\..\\..\\etc\\passwd"), "error 3");
    EXPECT_EQ(open_text("C:\\inner\\..\\..\\..\\etc\\passwd"), "error 3");
    EXPECT_EQ(open_text("C:\\etclink\\passwd"), "error 3");
    EXPECT_EQ(open_text("C:\\inlink\\ok.txt"), "ok");
    EXPECT_EQ(open_text("C:\\a\\b"), "error 3");
    uint16_t h;
    // Any error will do here; what counts is that the call does not succeed.
    EXPECT_NE(dos::create("C:\\etclink\\talmora-probe", 0, h), 0);
    EXPECT_NE(dos::chdir("C:\\etclink"), 0);
    // ".." at the root stays at the root.
    ASSERT_EQ(dos::chdir("C:\\..\\..\\inner"), 0);
    std::string cwd;
    dos::get_cwd(3, cwd);
    EXPECT_EQ(cwd, "INNER");
}

TEST_P(paths, a_link_to_a_host_file_outside_reads_but_never_writes)
{
    scratch_drive c(words());
    scratch_drive other; // remaps C: to itself; map ours again below
    other.put("target.bin", "outside");
    // The mapping must be set after both drives are constructed, because the second constructor
    // took C: for itself.
    setenv("TALMORA_DRIVES", ("C=" + c.root + (lfn() ? "" : ",nolfn")).c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    ASSERT_EQ(symlink(other.host("target.bin").c_str(), c.host("prog.exe").c_str()), 0);
    // Unlike the directory link in the test before, a link to a single file outside may be read.
    EXPECT_EQ(open_text("C:\\PROG.EXE"), "outside");
    uint16_t h;
    EXPECT_EQ(dos::open("C:\\PROG.EXE", 2, h), dos::error_access_denied);
    // A create would empty the file behind the link, so the content of the target is checked
    // afterwards.
    EXPECT_EQ(dos::create("C:\\PROG.EXE", 0, h), dos::error_access_denied);
    EXPECT_EQ(other.get("target.bin"), "outside");
    std::string host;
    ASSERT_EQ(fs::resolve_existing("C:\\PROG.EXE", host), 0);
    // Resolving gives the path of the link within the drive, not the file it points to.
    EXPECT_EQ(host, c.host("prog.exe"));
}

TEST_P(paths, devices_exist_in_every_existing_directory)
{
    scratch_drive c(words());
    c.mkdirs("dir");
    uint16_t attr;
    EXPECT_EQ(dos::get_attributes("C:\\DIR\\NUL", attr), 0);
    EXPECT_EQ(dos::get_attributes("C:\\NODIR\\NUL", attr), dos::error_path_not_found);
    // The extension does not matter: con.txt is still the device. A trailing colon is accepted
    // after a device name but makes FILE: a bad path.
    EXPECT_EQ(dos::get_attributes("C:\\dir\\con.txt", attr), 0);
    EXPECT_EQ(dos::get_attributes("PRN:", attr), 0);
    EXPECT_EQ(dos::get_attributes("C:\\DIR\\NUL:", attr), 0);
    EXPECT_EQ(dos::get_attributes("C:\\DIR\\FILE:", attr), dos::error_path_not_found);
    uint16_t h, n;
    ASSERT_EQ(dos::create("C:\\DIR\\NUL", 0, h), 0);
    EXPECT_EQ(dos::write(h, "discarded", 9, n), 0);
    EXPECT_EQ(n, 9);
    uint16_t info;
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    EXPECT_EQ(info, 0x8084);
    dos::close(h);
    ASSERT_EQ(dos::create("nul.lst", 0, h), 0);
    dos::close(h);
    // Neither create left a file on the host, with or without an extension.
    EXPECT_EQ(c.list("dir"), "");
    EXPECT_EQ(c.list(), "dir");
}

TEST_P(paths, overlong_and_invalid_names_get_dos_errors)
{
    scratch_drive c(words());
    uint16_t h;
    std::string longer = "C:\\" + std::string(300, 'a');
    EXPECT_EQ(dos::create(longer.c_str(), 0, h), dos::error_path_not_found);
    EXPECT_EQ(dos::create("C:\\a|b.txt", 0, h), dos::error_path_not_found);
    EXPECT_EQ(dos::create("C:\\what?.txt", 0, h), dos::error_path_not_found);
    EXPECT_EQ(dos::mkdir("C:\\bad<name"), dos::error_path_not_found);
    EXPECT_EQ(dos::open("", 0, h), dos::error_path_not_found);
    // None of the refused calls may leave an entry behind, such as a shortened form of the
    // overlong name.
    EXPECT_EQ(c.list(), "");
    // Without long names a classic create takes only 8.3 names, whole.
    dos::err e = dos::create("C:\\Long Name.txt", 0, h);
    if (lfn()) {
        EXPECT_EQ(e, 0);
        dos::close(h);
        EXPECT_EQ(c.list(), "Long Name.txt");
    } else {
        // The name has a blank and nine characters before the dot, so it is refused instead of
        // being cut to fit.
        EXPECT_EQ(e, 3);
        EXPECT_EQ(c.list(), "");
    }
}

TEST_P(paths, long_names_have_a_short_alias_accepted_everywhere)
{
    scratch_drive c(words());
    c.put("Long Name.txt", "long");
    c.mkdirs("Program Files");
    c.put("Program Files/inside.txt", "in");
    EXPECT_EQ(open_text("C:\\Long Name.txt"), "long");
    EXPECT_EQ(open_text("C:\\LONGNA~1.TXT"), "long");
    EXPECT_EQ(open_text("C:\\progra~1\\inside.txt"), "in");
    std::string t;
    ASSERT_EQ(dos::truename("c:/program files/inside.txt", t), 0);
    EXPECT_EQ(t, "C:\\PROGRA~1\\INSIDE.TXT");
    if (lfn()) {
        ASSERT_EQ(dos::lfn_truename("C:\\PROGRA~1\\INSIDE.TXT", 2, t), 0);
        EXPECT_EQ(t, "C:\\Program Files\\inside.txt");
        // The last part does not exist. The directory before it still turns into its alias, and
        // the missing name is just put in upper case.
        ASSERT_EQ(dos::lfn_truename("c:\\program files\\Long", 1, t), 0);
        EXPECT_EQ(t, "C:\\PROGRA~1\\LONG");
    } else {
        EXPECT_EQ(dos::lfn_truename("C:\\PROGRA~1", 2, t), dos::lfn_unsupported);
    }
    EXPECT_TRUE(dos::same_file("C:\\Long Name.txt", "c:\\longna~1.txt"));
    EXPECT_FALSE(dos::same_file("C:\\Long Name.txt", "C:\\PROGRA~1\\INSIDE.TXT"));
}

TEST_P(paths, names_dos_cannot_hold_are_reached_through_their_alias)
{
    scratch_drive c(words());
    // Host names with characters DOS does not allow get an underscore in their alias: p|q becomes
    // P_Q~1. con.txt has no such character, but its plain name means the device, so it needs an
    // alias too.
    c.put("a\\b", "one");
    c.put("t\x01.txt", "two");
    c.put("p|q", "three");
    c.put("con.txt", "device name");
    c.put("trail.", "dot");
    c.put("trail", "plain");
    std::string t;
    EXPECT_EQ(open_text("C:\\p|q"), "error 3");
    EXPECT_EQ(open_text("C:\\t\x01.txt"), "error 3");
    EXPECT_EQ(open_text("C:\\P_Q~1"), "three");
    EXPECT_EQ(open_text("C:\\CON~1.TXT"), "device name");
    EXPECT_EQ(open_text("C:\\TRAIL~1"), "dot");
    EXPECT_EQ(open_text("C:\\trail."), "plain"); // "NAME." is NAME
    EXPECT_EQ(open_text("C:\\A_B~1"), "one");
    EXPECT_EQ(open_text("C:\\T_~1.TXT"), "two");
}

TEST_P(paths, an_alias_once_given_stays_with_its_file)
{
    scratch_drive c(words());
    c.put("Long Name B.txt", "b");
    std::string t;
    ASSERT_EQ(dos::truename("C:\\Long Name B.txt", t), 0);
    EXPECT_EQ(t, "C:\\LONGNA~1.TXT");
    // A name that sorts before it arrives later, from the host.
    c.put("Long Name A.txt", "a");
    ASSERT_EQ(dos::truename("C:\\Long Name A.txt", t), 0);
    // Numbered in sorted order, this file would take ~1 and push the other to ~2. The number goes
    // by who asked first.
    EXPECT_EQ(t, "C:\\LONGNA~2.TXT");
    EXPECT_EQ(open_text("C:\\LONGNA~1.TXT"), "b");
    // Deleting one of them through DOS moves no other alias.
    c.put("Long Name C.txt", "c");
    ASSERT_EQ(dos::truename("C:\\Long Name C.txt", t), 0);
    EXPECT_EQ(t, "C:\\LONGNA~3.TXT");
    ASSERT_EQ(dos::delete_file("C:\\LONGNA~2.TXT"), 0);
    // The number freed by the delete is not filled by moving ~3 down.
    EXPECT_EQ(open_text("C:\\LONGNA~3.TXT"), "c");
    EXPECT_EQ(open_text("C:\\LONGNA~2.TXT"), "error 2");
    // Renamed, a file gets an alias of its new name.
    ASSERT_EQ(::rename(c.host("Long Name B.txt").c_str(), c.host("Longer Name.txt").c_str()), 0);
    ASSERT_EQ(dos::truename("C:\\Longer Name.txt", t), 0);
    // The first six letters are now LONGER, a base no other file uses, so the number starts at 1.
    EXPECT_EQ(t, "C:\\LONGER~1.TXT");
}

TEST_P(paths, the_code_page_decides_case_and_what_dos_can_hold)
{
    scratch_drive c(words());
    c.put("caf\xc3\xa9.txt", "cafe"); // e acute: 82h in code page 437, capital 90h
    // The literal is split because a hex escape takes in all hex digits that follow, and the "a"
    // would become part of \x89.
    c.put("\xc4\x89"
          "ao.txt",
          "other"); // c circumflex: not in code page 437
    EXPECT_EQ(open_text("C:\\CAF\x90.TXT"), "cafe");
    EXPECT_EQ(open_text("C:\\caf\x82.txt"), "cafe");
    // A character the code page lacks becomes an underscore, so this file can be reached through
    // its alias.
    EXPECT_EQ(open_text("C:\\_AO~1.TXT"), "other");
    std::string t;
    ASSERT_EQ(dos::truename("C:\\caf\x82.txt", t), 0);
    EXPECT_EQ(t, "C:\\CAF\x90.TXT");
    // Created names go to the host in UTF-8.
    uint16_t h;
    ASSERT_EQ(dos::create("C:\\\x9A.TXT", 0, h), 0); // U umlaut
    dos::close(h);
    // Byte 9A in the code page is U+00DC, which is C3 9C in UTF-8.
    EXPECT_TRUE(c.exists("\xc3\x9c.TXT"));
}

TEST_P(paths, classic_services_keep_to_the_dos_path_limits)
{
    scratch_drive c(words());
    // Seven levels of 8-character names: "C:\\" and 62 characters of directory.
    std::string dos = "C:", host;
    for (int i = 0; i < 7; ++i) {
        dos += "\\DIRNAM0" + std::to_string(i);
        host += (host.empty() ? "" : "/") + std::string("DIRNAM0") + std::to_string(i);
    }
    // XY is made on the host because the classic mkdir would refuse its path of 68 characters.
    c.mkdirs(host + "/XY");
    uint16_t h, taken;
    // "C:" and seven times nine characters make 65, and "\\A" brings them to 67. The local string
    // named dos does not get in the way, since a name before :: is not looked up among variables.
    ASSERT_EQ(dos::create((dos + "\\A").c_str(), 0, h), 0); // 67 characters
    dos::close(h);
    EXPECT_EQ(dos::create((dos + "\\AB").c_str(), 0, h), dos::error_path_not_found); // 68: one too many
    EXPECT_EQ(dos::mkdir((dos + "\\B").c_str()), 0);
    EXPECT_EQ(dos::mkdir((dos + "\\BC").c_str()), dos::error_path_not_found);
    EXPECT_EQ(dos::chdir(dos.c_str()), 0);
    EXPECT_EQ(dos::chdir((dos + "\\XY").c_str()), dos::error_path_not_found); // 65 characters of directory
    if (lfn()) {
        EXPECT_EQ(dos::lfn_chdir((dos + "\\XY").c_str()), 0);
        // AB does not exist yet, as the classic create was refused above, so this call has to make
        // it.
        EXPECT_EQ(dos::lfn_ext_open((dos + "\\AB").c_str(), 2, 0, 0x10, h, taken), 0);
        dos::close(h);
    }
}

INSTANTIATE_TEST_SUITE_P(drive, paths, ::testing::Bool(), lfn_name);

} // namespace
