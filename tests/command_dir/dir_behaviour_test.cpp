// DIR and VOL end to end: DIRCMD, switch errors, sorted runs of a large
// directory, free space beyond 2 GB, a drive that is not ready, the page
// pause and a tree too deep for the path buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>

#include "dir_fixture.h"

namespace {

// Splits a command line at whitespace and puts /C in front, so each word reaches the shell as its
// own argument and a name with blanks cannot be passed this way. The tests build a drive on the
// host, give it files with fixed times and sizes, run the shell on it and compare the captured
// output and error text. Commands go in through these arguments, or as input lines where the shell
// must go on after DIR or VOL. Comparing exact text works because the fixture's environment pins
// label, serial number, free space and clock; tests that replace it must pin what they compare.
std::vector<std::string> c_args(const std::string &line)
{
    std::vector<std::string> args{"/C"};
    std::istringstream in(line);
    for (std::string w; in >> w;) args.push_back(w);
    return args;
}

// B.TXT is written before A.TXT, so a listing that starts with A.TXT does not simply repeat the
// order of creation. The two files also differ in size and date, which the sort tests rely on.
void small_fixture(const dir_drive &d)
{
    d.file("B.TXT", 20, utc(2026, 2, 2, 2, 2));
    d.file("A.TXT", 10, utc(2026, 1, 1, 1, 1));
    d.dir("SUB", utc(2026, 3, 3, 3, 3));
    // Must stay last: creating an entry changes the modification time of the directory that holds
    // it, so an earlier call would be undone by the files and SUB.
    set_time(d.c.root, utc(2026, 1, 1, 0, 0));
}

TEST(dir_switches, dircmd_comes_first_and_toggles)
{
    dir_drive d;
    small_fixture(d);
    // These two runs are the reference outputs for the table below. They can be compared byte by
    // byte with later runs because d.env() gives each run the same clock, label, serial and free
    // space.
    std::string normal = run_shell(d.c, c_args("DIR"), "", d.env()).out;
    std::string wide = run_shell(d.c, c_args("DIR /W"), "", d.env()).out;
    // If both forms looked alike, every row below would pass whatever the switches did.
    ASSERT_NE(normal, wide);
    // The out member is a reference to normal or wide, so those strings must outlive the table. A
    // plain /W flips the state left by DIRCMD: /W and /W end in the normal form, three in a row
    // end wide. /W+ and /-W set the state outright.
    struct {
        const char *dircmd, *line;
        const std::string &out;
    } cases[] = {
        {"/W", "DIR", wide},       {"/W", "DIR /W", normal}, {"/W", "DIR /-W", normal},
        {"/W", "DIR /W+", wide},   {"/-W", "DIR", normal},   {"SUB /W", "DIR", wide}, // other words are ignored
        {"/w /w /w", "DIR", wide},
    };
    for (const auto &k : cases) {
        shell_result r = run_shell(d.c, c_args(k.line), "", d.env({{"DIRCMD", k.dircmd}}));
        EXPECT_EQ(r.out, k.out) << k.dircmd << " + " << k.line;
        EXPECT_EQ(r.err, "") << k.dircmd << " + " << k.line;
    }
}

TEST(dir_switches, errors_end_dir_before_any_output)
{
    dir_drive d;
    small_fixture(d);
    struct {
        const char *dircmd, *line, *err;
    } cases[] = {
        {"", "DIR /X", "Invalid switch. - /X\r\n"},       {"/Q", "DIR", "Invalid switch. - /Q\r\n"},
        {"", "DIR /AQ", "Invalid parameter. - Q\r\n"},    {"", "DIR /A:H-X", "Invalid parameter. - -X\r\n"},
        {"", "DIR /OX", "Invalid parameter. - X\r\n"},    {"", "DIR /-A", "Invalid switch. - /A\r\n"},
        {"", "DIR /O+", "Invalid switch. - /O\r\n"},      {"", "DIR /W:3", "Switch /W takes no value\r\n"},
        {"", "DIR /LFNX", "Invalid switch. - /LFNX\r\n"},
    };
    for (const auto &k : cases) {
        std::map<std::string, std::string> more;
        // With an empty dircmd the variable is left out of the environment instead of being set to
        // an empty value.
        if (*k.dircmd) more["DIRCMD"] = k.dircmd;
        shell_result r = run_shell(d.c, c_args(k.line), "", d.env(more));
        // Empty output shows that the switches are checked before the volume header is printed,
        // also when the bad switch comes from DIRCMD.
        EXPECT_EQ(r.out, "") << k.line;
        EXPECT_EQ(r.err, k.err) << k.line;
    }
}

TEST(dir_switches, order_letters)
{
    dir_drive d;
    small_fixture(d);
    // C.BAT is the last file by name but the first by extension, size and date, so a wrong sort
    // key shows up as a different order.
    d.file("C.BAT", 5, utc(2025, 1, 1, 0, 0));
    // For /O:NSN the second N drops the first, leaving size and then name: SUB counts as smallest,
    // then 5, 10 and 20 bytes. Had the first N kept its place, the list would start with A.TXT and
    // end with SUB.
    struct {
        const char *line, *out;
    } cases[] = {
        {"DIR /B /ON", "A.TXT\r\nB.TXT\r\nC.BAT\r\nSUB\r\n"},
        {"DIR /B /O-N", "SUB\r\nC.BAT\r\nB.TXT\r\nA.TXT\r\n"},
        {"DIR /B /O", "SUB\r\nA.TXT\r\nB.TXT\r\nC.BAT\r\n"}, // /O alone is NG
        {"DIR /B /OEN", "SUB\r\nC.BAT\r\nA.TXT\r\nB.TXT\r\n"},
        {"DIR /B /O-S", "B.TXT\r\nA.TXT\r\nC.BAT\r\nSUB\r\n"},
        // a key given again moves behind the others: size first, then name
        {"DIR /B /O:NSN", "SUB\r\nC.BAT\r\nA.TXT\r\nB.TXT\r\n"},
        {"DIR /B /ONU", "A.TXT\r\nB.TXT\r\nC.BAT\r\nSUB\r\n"}, // U: unsorted (search order)
        {"DIR /B /OD /O-G", "C.BAT\r\nA.TXT\r\nB.TXT\r\nSUB\r\n"},
    };
    for (const auto &k : cases) EXPECT_EQ(run_shell(d.c, c_args(k.line), "", d.env()).out, k.out) << k.line;
}

TEST(dir_sorting, a_large_directory_sorts_in_runs_of_1489)
{
    dir_drive d;
    for (int i = 1; i <= 2000; i++) {
        char name[16];
        // The number is padded to four digits so that name order equals numeric order; without it
        // F10 would sort before F2 and the positions checked below would not hold.
        std::snprintf(name, sizeof name, "F%04d.TXT", i);
        d.file(name, 1, utc(2026, 1, 1, 0, 0));
    }
    shell_result r = run_shell(d.c, c_args("DIR /B /O-N"), "", d.env());
    std::vector<std::string> names;
    std::istringstream in(r.out);
    // getline removes the line feed but leaves the carriage return, which is cut off here.
    for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.size() - 1));
    // This has to be an assertion that stops the test, because the fixed indexes below would
    // otherwise read past the end of the vector.
    ASSERT_EQ(names.size(), 2000u) << r.err;
    // the search gives the files by name; each run of the block is sorted on its own
    EXPECT_EQ(names[0], "F1489.TXT");
    // The first run fills indexes 0 to 1488 with F1489 down to F0001. The remaining 2000 - 1489 =
    // 511 names form the second run, at 1489 to 1999, from F2000 down to F1490.
    EXPECT_EQ(names[1488], "F0001.TXT");
    EXPECT_EQ(names[1489], "F2000.TXT");
    EXPECT_EQ(names[1999], "F1490.TXT");
    // The totals must add up over both runs: 2000 files of one byte each.
    shell_result totals = run_shell(d.c, c_args("DIR /ON"), "", d.env());
    EXPECT_NE(totals.out.find("     2,000 file(s)          2,000 bytes\r\n"), std::string::npos);
}

TEST(dir_sorting, without_memory_for_sorting_the_listing_goes_on_unsorted)
{
    dir_drive d;
    small_fixture(d);
    d.file("SUB/Z.TXT", 1, utc(2026, 1, 1, 0, 0));
    d.file("SUB/Y.TXT", 1, utc(2026, 1, 1, 0, 0));
    // 64 KB of conventional memory leave no 64 KB block; the message comes once per DIR
    shell_result r = run_shell(d.c, c_args("DIR /B /S /O-N"), "", d.env({{"TALMORA_MEMORY", "64"}}));
    EXPECT_EQ(r.err, "Allocation of DOS memory failed.\r\n");
    // A working /O-N would put SUB first and Z.TXT before Y.TXT. The ascending names are the plain
    // search order, even though Z.TXT was created before Y.TXT.
    EXPECT_EQ(r.out, "C:\\A.TXT\r\nC:\\B.TXT\r\nC:\\SUB\r\nC:\\SUB\\Y.TXT\r\nC:\\SUB\\Z.TXT\r\n");
}

TEST(dir_free_space, beyond_2_gb_in_megabytes)
{
    // The unit changes at 2^31 bytes: 2147483648 is shown as 2,048 megabytes, while 2147450880,
    // which is 32768 less, is still written out in bytes. 3221225472 / 1048576 gives the 3,072.
    struct {
        const char *words, *line;
    } cases[] = {
        {",free=3221225472", "         1 dir(s)      3,072 Mega bytes free\r\n"},
        {",free=2147483648", "         1 dir(s)      2,048 Mega bytes free\r\n"},
        {",free=2147450880", "         1 dir(s)   2,147,450,880 bytes free\r\n"},
        {",free=65536", "         1 dir(s)          65,536 bytes free\r\n"},
    };
    for (const auto &k : cases) {
        dir_drive d;
        small_fixture(d);
        // Replaces the fixture's words altogether, so the label and serial are no longer pinned
        // and just the last line of the output is compared.
        d.words = k.words;
        shell_result r = run_shell(d.c, c_args("DIR"), "", d.env());
        // Guards the subtraction below: with output shorter than the expected line it would wrap
        // around and substr would throw.
        ASSERT_GE(r.out.size(), std::strlen(k.line)) << r.err;
        EXPECT_EQ(r.out.substr(r.out.size() - std::strlen(k.line)), k.line) << k.words;
    }
}

TEST(dir_country, dates_times_and_numbers_of_the_country)
{
    dir_drive d;
    // Seven digits need two thousands separators, day and month differ so that their order is
    // visible, and 17:05 tells the 24-hour clock from 5:05p.
    d.file("BIG.DAT", 1234567, utc(2026, 5, 1, 17, 5));
    std::string line = run_shell(d.c, c_args("DIR BIG.DAT"), "", d.env({{"TALMORA_COUNTRY", "049"}})).out;
    EXPECT_NE(line.find("BIG      DAT     1.234.567  01.05.26 17:05\r\n"), std::string::npos) << line;
    EXPECT_NE(line.find("         1 file(s)      1.234.567 bytes\r\n"), std::string::npos) << line;
    line = run_shell(d.c, c_args("DIR /4 BIG.DAT"), "", d.env()).out;
    EXPECT_NE(line.find("BIG      DAT     1,234,567  05-01-2026  5:05p\r\n"), std::string::npos) << line;
}

TEST(vol, header_of_a_drive)
{
    dir_drive d;
    shell_drive other;
    // D: and E: share one host directory, so their different headers can come from nothing but the
    // label and serial words given here.
    std::string drives = "C=" + d.c.root + ",label=SYSTEM,serial=1234-ABCD;D=" + other.root
        + ",label=DATADISKNUM,serial=00FF-0001;E=" + other.root + ",serial=ABCD-0000";
    struct {
        const char *line, *out, *err;
    } cases[] = {
        {"VOL", " Volume in drive C is SYSTEM\r\n Volume Serial Number is 1234-ABCD\r\n", ""},
        {"VOL D:", " Volume in drive D is DATADISKNUM\r\n Volume Serial Number is 00FF-0001\r\n", ""},
        {"VOL e: ;", " Volume in drive E has no label\r\n Volume Serial Number is ABCD-0000\r\n", ""},
        {"VOL C", "", "Syntax error. - 'C'\r\n"},
        {"VOL C:\\", "", "Syntax error. - 'C:\\'\r\n"},
        {"VOL Q:", "", "Invalid drive Q:\r\n"},
    };
    for (const auto &k : cases) {
        shell_result r = run_shell(d.c, c_args(k.line), "", {{"TALMORA_DRIVES", drives}});
        EXPECT_EQ(r.out, k.out) << k.line;
        EXPECT_EQ(r.err, k.err) << k.line;
    }
    // the current drive is C: again after the header of D:
    shell_result r = run_shell(d.c, {}, "VOL D:\nCD\n", {{"TALMORA_DRIVES", drives}});
    // CD without an argument prints the current directory, which reveals a drive change left
    // behind by VOL.
    EXPECT_NE(r.out.find("C:\\>CD\r\nC:\\\r\nC:\\>"), std::string::npos) << r.out;
}

TEST(vol, a_drive_that_is_not_ready)
{
    dir_drive d;
    small_fixture(d);
    std::map<std::string, std::string> env{{"TALMORA_DRIVES", "C=" + d.c.root + ";A=,floppy"}};
    // the critical-error dialog goes to standard error; its input has ended
    // (a file), so no key comes and it answers Fail: no label, no serial
    const std::string dialog = "Error reading from drive A: FAT area: drive not ready\n\r"
                               "(A)bort, (R)etry, (F)ail? \n\r";
    shell_result r = run_shell(d.c, c_args("VOL A:"), "", env);
    EXPECT_EQ(r.out, " Volume in drive A has no label\r\n");
    EXPECT_EQ(r.err, dialog);
    r = run_shell(d.c, c_args("DIR A:"), "", env);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, dialog + "File not found. - 'A:'\r\n");
    // Here the lines come from the input instead of /C, so CD can show that the failed DIR neither
    // ended the shell nor left it on A:.
    r = run_shell(d.c, {}, "DIR A:\nCD\n", env);
    EXPECT_NE(r.out.find("C:\\>CD\r\nC:\\\r\n"), std::string::npos) << "the shell goes on: " << r.out;
}

TEST(dir_pause, pauses_each_screen_and_goes_on_at_the_end_of_input)
{
    dir_drive d;
    // Thirty files overflow the first screen of 24 lines, yet what remains with the totals fits on
    // a second one. That is why exactly one pause is expected; more files would add another.
    for (int i = 0; i < 30; i++) d.file("F" + std::to_string(100 + i) + ".TXT", 1, utc(2026, 1, 1, 0, 0));
    std::map<std::string, std::string> env = d.env({{"TALMORA_SCREEN", "80x25"}});
    shell_result r = run_shell(d.c, c_args("DIR /P"), "", env);
    std::string pause = "Press any key to continue . . .\r\n";
    size_t at = r.out.find(pause);
    // The position is used as an iterator offset below, so the test must stop here if the pause is
    // missing.
    ASSERT_NE(at, std::string::npos) << r.out;
    // 24 lines (the rows less one) come before the pause
    EXPECT_EQ(std::count(r.out.begin(), r.out.begin() + long(at), '\n'), 24);
    EXPECT_EQ(r.out.find(pause, at + 1), std::string::npos);
    EXPECT_NE(r.out.find("30 file(s)"), std::string::npos) << "the listing goes on";
    // /P- clears it again
    EXPECT_EQ(run_shell(d.c, c_args("DIR /P /P-"), "", env).out.find(pause), std::string::npos);
}

TEST(dir_subdirs, a_tree_too_deep_for_the_path_buffer_is_skipped)
{
    dir_drive d;
    std::string deep;
    for (int i = 0; i < 40; i++) deep += (deep.empty() ? "" : "/") + std::string("LEVELDIR");
    d.file(deep + "/DEEP.TXT", 3, utc(2026, 1, 1, 0, 0));
    d.file("TOP.TXT", 4, utc(2026, 1, 1, 0, 0));
    shell_result r = run_shell(d.c, c_args("DIR /S /B"), "", d.env());
    // the deepest directory that fits is listed; below it a message, and the rest goes on
    std::string fits = "C:";
    // Each level adds 9 characters, so 28 levels after the drive make 2 + 28 * 9 = 254. One more
    // level would give 263.
    for (int i = 0; i < 28; i++) fits += "\\LEVELDIR";
    EXPECT_NE(r.out.find(fits + "\r\n"), std::string::npos) << r.out;
    // Level 29 may still appear as an entry of the deepest directory listed, so the check looks
    // for level 30, which would need level 29 to have been searched.
    EXPECT_EQ(r.out.find(fits + "\\LEVELDIR\\LEVELDIR"), std::string::npos);
    EXPECT_EQ(r.err, "Filename too long. - '" + fits + "\\LEVELDIR\\'\r\n");
    EXPECT_NE(r.out.find("C:\\TOP.TXT\r\n"), std::string::npos);
    EXPECT_EQ(r.code, 0);
}

TEST(dir_arguments, several_and_none_found)
{
    dir_drive d;
    small_fixture(d);
    // SUB is empty apart from its dot entries. They count as found in the first row although /B
    // does not print them, but /A-D filters them out as directories and leaves nothing, hence the
    // error in the last row.
    struct {
        const char *line, *out, *err;
    } cases[] = {
        {"DIR /B A.TXT SUB", "A.TXT\r\n", ""},                // the bare form leaves out . and ..
        {"DIR /B NONE.TXT A.TXT", "", "File not found.\r\n"}, // the first failure ends DIR
        {"DIR /B /S NONE.*", "", "File not found.\r\n"},
        {"DIR /B /A-D SUB", "", "File not found.\r\n"},
    };
    for (const auto &k : cases) {
        shell_result r = run_shell(d.c, c_args(k.line), "", d.env());
        EXPECT_EQ(r.out, k.out) << k.line;
        EXPECT_EQ(r.err, k.err) << k.line;
    }
}

TEST(dir_arguments, two_dirs_in_a_row_look_the_same)
{
    dir_drive d;
    small_fixture(d);
    shell_result r = run_shell(d.c, {}, "DIR /W\nDIR /W\n", d.env());
    std::string out = after_banner(r.out);
    // The search starts at 1 to skip the prompt of the first DIR at position 0.
    size_t second = out.find("C:\\>DIR /W", 1);
    ASSERT_NE(second, std::string::npos);
    // Since the first listing starts at 0, second is also its length. Taking that many characters
    // from the second one leaves out the prompt that follows it.
    EXPECT_EQ(out.substr(0, second), out.substr(second, second)) << out;
}

TEST(dir_lfn, dot_entries_and_long_names)
{
    dir_drive d;
    d.file("SUB/A Long Name.text", 1, utc(2026, 1, 1, 0, 0));
    // SUB already exists through the file above; this call sets its time afterwards, because
    // writing the file had changed it. The root follows for the same reason: the . line shows the
    // time of SUB and the .. line that of the root.
    d.dir("SUB", utc(2026, 1, 1, 0, 0));
    set_time(d.c.root, utc(2026, 1, 1, 0, 0));
    shell_result r = run_shell(d.c, c_args("DIR /LFN SUB"), "", d.env());
    EXPECT_NE(r.out.find(".               <DIR>       01-01-26 12:00a . \r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("..              <DIR>       01-01-26 12:00a .. \r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ALONGN~1 TEX             1  01-01-26 12:00a A Long Name.text \r\n"), std::string::npos)
        << r.out;
    // with long names off the column stays empty
    r = run_shell(d.c, c_args("DIR /LFN SUB"), "", d.env({{"LFN", "N"}}));
    // The line now ends right after the time, without the blank that precedes the long name, while
    // the 8.3 alias stays the same.
    EXPECT_NE(r.out.find("ALONGN~1 TEX             1  01-01-26 12:00a\r\n"), std::string::npos) << r.out;
}

} // namespace
