// Paths, names and file services on scratch drives, with long names on and
// off: C: has long names, D: has none; lfn_enabled is the shell's switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <sys/stat.h>

#include "drives.h"
#include "file_services.h"
#include "full_paths.h"
#include "path_reports.h"
#include "scratch_drives.h"
#include "shell.h"

namespace {

// Files are made on the host side of a scratch directory, the shell's services are called with the
// DOS spelling of the same name, and the host side is read back to see what really happened. The
// on_drive tests run once for each mode that lfn_modes() gives, so expectations that need long
// names stand under long_names(). The plain tests have no fixture and call drives() themselves. A
// failure is checked by the return value and then by the shared error_number, read before another
// service is called. The current drive, the current directories and lfn_enabled outlive a test, so
// tests that change them set a known state first or put one back.
class on_drive : public on_scratch_drive {};

INSTANTIATE_TEST_SUITE_P(lfn, on_drive, lfn_modes(), lfn_mode_name);

TEST_P(on_drive, path_attributes_codes)
{
    host_write(root, host("PLAIN.TXT"), "x");
    std::filesystem::create_directories(std::filesystem::path(root) / host("SUB"));
    uint16_t file = path_attributes(dos("PLAIN.TXT"));
    EXPECT_TRUE(file & path_is_file) << std::hex << file;
    EXPECT_FALSE(file & path_is_dir);
    uint16_t sub = path_attributes(dos("SUB"));
    EXPECT_TRUE(sub & path_is_dir) << std::hex << sub;
    EXPECT_FALSE(sub & path_is_file);
    // Zero is both "no attributes" and the failure result, so the reason for it has to come from
    // error_number.
    EXPECT_EQ(path_attributes(dos("MISSING.TXT")), 0);
    EXPECT_EQ(error_number, error_no_file);

    std::string letter(1, GetParam().drive);
    // Equality and not a bit test: a root or a bare drive letter gives the directory bit and
    // nothing else.
    EXPECT_EQ(path_attributes(letter + ":\\"), path_is_dir);
    EXPECT_EQ(path_attributes(letter + ":"), path_is_dir);
    EXPECT_EQ(path_attributes("A:"), 0); // no drive A
    EXPECT_NE(error_number, error_none);
}

TEST_P(on_drive, is_device_name)
{
    host_write(root, host("FILE.TXT"), "x");
    static const struct {
        const char *name, *after;
        int result;
    } cases[] = {
        {"NUL", "NUL", 0}, // no colon: nothing to test
        {"C:\\DIR\\NUL.TXT", "C:\\DIR\\NUL.TXT", 0},
        {"PRN:", "PRN", 1},
        {"nul:", "nul", 1},
        {"CON:", "CON", 1},
        {"C:", "C:", 0},       // fewer than two characters before the colon
        {"NUL:X", "NUL:X", 0}, // the colon does not end the name
        {"NOSUCH:", "NOSUCH:", 0},
    };
    // The function edits its argument, so each case needs its own string. "PRN:" returns 1 and
    // loses its colon, while "NOSUCH:" returns 0 and must keep it.
    for (const auto &c : cases) {
        std::string name = c.name;
        EXPECT_EQ(is_device_name(name), c.result) << c.name;
        EXPECT_EQ(name, c.after) << c.name;
    }
    // FILE.TXT exists, but existing is not enough: a name with a colon behind it counts only when
    // it belongs to a device.
    std::string file = dos("FILE.TXT") + ":";
    std::string bare = std::string(1, GetParam().drive) + ":";
    EXPECT_EQ(is_device_name(file), 0);
    EXPECT_EQ(is_device_name(bare), 0);
    EXPECT_EQ(bare, std::string(1, GetParam().drive) + ":");
}

// Probes that open a name for reading must not wait on a host FIFO.
TEST_P(on_drive, special_host_files_are_not_opened)
{
    std::string fifo = (std::filesystem::path(root) / host("PIPE")).string();
    // Opening a FIFO for reading blocks until a writer comes, so a probe that opened this one
    // would hang the run and not merely fail.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(short_name(dos("PIPE")), dos("PIPE"));
    std::string name = dos("PIPE") + ":";
    EXPECT_EQ(is_device_name(name), 0);
    // The name does exist, so the refusal is access denied and not file not found.
    EXPECT_EQ(open_lfn(dos("PIPE"), open_read), -1);
    EXPECT_EQ(error_number, error_access_denied);
}

TEST_P(on_drive, same_file_of_short_and_long_name)
{
    host_write(root, host("Long File Name.text"), "x");
    host_write(root, host("OTHER.TXT"), "y");
    // The short alias of "Long File Name.text": spaces dropped, six letters kept, a number added
    // and the extension cut to three, which gives LONGFI~1.TEX. It has to work in every mode.
    std::string alias = dos("LONGFI~1.TEX");
    EXPECT_EQ(same_file(alias, dos("longfi~1.tex")), 1);
    EXPECT_EQ(same_file(alias, dos("OTHER.TXT")), 0);
    // The second path leaves the directory and enters it again, so comparing the two strings would
    // call one file two.
    EXPECT_EQ(same_file(dos("OTHER.TXT"), dos("..\\" + dir + "\\OTHER.TXT")), 1);
    if (long_names()) {
        EXPECT_EQ(same_file(alias, dos("Long File Name.text")), 1);
        EXPECT_EQ(same_file(dos("long file name.TEXT"), alias), 1);
    }
}

TEST_P(on_drive, short_name_gives_an_openable_name)
{
    host_write(root, host("A Long Name.txt"), "x");
    std::string alias = dos("ALONGN~1.TXT");
    // A name that is short already comes back unchanged in every mode.
    EXPECT_EQ(short_name(alias), alias);
    if (long_names()) {
        // The spelling of the result is left open. What counts is that the plain dos::open accepts
        // it.
        std::string s = short_name(dos("A Long Name.txt"));
        uint16_t h;
        ASSERT_EQ(dos::open(s.c_str(), 0, h), 0) << s;
        dos::close(h);
    }
    // Two results are two strings: the first is not overwritten by the second.
    std::string one = short_name(dos("ONE"));
    std::string two = short_name(dos("TWO"));
    // Neither file exists, so this also shows that a name which cannot be looked up is returned as
    // given.
    EXPECT_EQ(one, dos("ONE"));
    EXPECT_EQ(two, dos("TWO"));
}

TEST_P(on_drive, rename_refuses_an_existing_target)
{
    host_write(root, host("OLD.TXT"), "old");
    host_write(root, host("TAKEN.TXT"), "taken");
    EXPECT_EQ(rename_lfn(dos("OLD.TXT"), dos("TAKEN.TXT")), -1);
    EXPECT_EQ(error_number, error_access_denied);
    EXPECT_EQ(host_read(root, host("TAKEN.TXT")), "taken");
    // The refused rename must have left OLD.TXT in place, since this one moves it and its contents
    // are checked under the new name.
    EXPECT_EQ(rename_lfn(dos("OLD.TXT"), dos("NEW.TXT")), 0);
    EXPECT_EQ(host_read(root, host("NEW.TXT")), "old");
    EXPECT_EQ(rename_lfn(dos("MISSING.TXT"), dos("X.TXT")), -1);
    EXPECT_EQ(error_number, error_no_file);
}

TEST_P(on_drive, make_and_remove_directories)
{
    // The second argument picks the action: 0x7139 makes the directory and 0x3A00 removes it. The
    // first value is also passed with long names off and must still make NEWDIR there.
    EXPECT_EQ(dir_function_lfn(dos("NEWDIR"), 0x7139), 0);
    EXPECT_TRUE(path_attributes(dos("NEWDIR")) & path_is_dir);
    EXPECT_EQ(dir_function_lfn(dos("NEWDIR"), 0x7139), -1); // exists
    EXPECT_EQ(dir_function_lfn(dos("NEWDIR"), 0x3A00), 0);
    EXPECT_EQ(path_attributes(dos("NEWDIR")), 0);
    // A function number that is neither of the two is refused.
    EXPECT_EQ(dir_function_lfn(dos("X"), 0x1234), -1);
    if (long_names()) {
        EXPECT_EQ(dir_function_lfn(dos("Long Directory"), 0x7139), 0);
        EXPECT_TRUE(host_exists(root, host("Long Directory")));
    }
}

TEST_P(on_drive, create_keeps_an_existing_file)
{
    host_write(root, host("KEEP.TXT"), "contents");
    // The result is ignored on purpose of the check: the same call must leave the bytes of an
    // existing file alone and make a missing one.
    lfn_create(dos("KEEP.TXT"), 0);
    EXPECT_EQ(host_read(root, host("KEEP.TXT")), "contents");
    lfn_create(dos("MADE.TXT"), 0);
    EXPECT_TRUE(host_exists(root, host("MADE.TXT")));
    // Unlike lfn_create, this call treats an existing name as an error.
    EXPECT_EQ(create_new_file(dos("KEEP.TXT"), 0), -1);
    EXPECT_EQ(error_number, error_exists);
}

TEST_P(on_drive, open_create_truncate_exclusive)
{
    host_write(root, host("DATA.BIN"), "0123456789");
    int h = open_lfn(dos("DATA.BIN"), open_read_write);
    ASSERT_GE(h, 0);
    uint32_t pos;
    // truncate_here cuts at the current position, so seeking to offset 4 leaves the first four of
    // the ten bytes, "0123".
    ASSERT_EQ(dos::seek(uint16_t(h), 0, 4, pos), 0);
    EXPECT_EQ(truncate_here(uint16_t(h)), 0);
    dos::close(uint16_t(h));
    EXPECT_EQ(host_read(root, host("DATA.BIN")), "0123");

    // open_exclusive turns an existing file into a failure. Without it the same file opens, and
    // open_truncate then empties it.
    EXPECT_EQ(open_lfn(dos("DATA.BIN"), open_write | open_create | open_exclusive), -1);
    EXPECT_EQ(error_number, error_exists);
    h = open_lfn(dos("DATA.BIN"), open_write | open_create | open_truncate);
    ASSERT_GE(h, 0);
    dos::close(uint16_t(h));
    EXPECT_EQ(host_read(root, host("DATA.BIN")), "");

    h = open_lfn(dos("FRESH.BIN"), open_write | open_create);
    ASSERT_GE(h, 0);
    uint16_t written;
    dos::write(uint16_t(h), "ab", 2, written);
    dos::close(uint16_t(h));
    EXPECT_EQ(host_read(root, host("FRESH.BIN")), "ab");
    // Without open_create a missing file stays missing and the open fails.
    EXPECT_EQ(open_lfn(dos("NOPE.BIN"), open_read), -1);
    EXPECT_EQ(error_number, error_no_file);
}

TEST_P(on_drive, streams_with_long_names)
{
    // Only with long names on can the host file be expected under this exact mixed-case spelling
    // with a space.
    std::string name = long_names() ? "Stream Long.txt" : "STREAM.TXT";
    crt::FILE *f = fopen_lfn(dos(name), "wb");
    ASSERT_NE(f, nullptr);
    crt::fputs("hello", f);
    crt::fclose(f);
    EXPECT_EQ(host_read(root, host(name)), "hello");
    f = fopen_checked(dos(name), "rb");
    ASSERT_NE(f, nullptr);
    // Five bytes are read into eight zeroed ones, so the text ends in a zero and can be compared
    // as a string.
    char buf[8] = {};
    EXPECT_EQ(crt::fread(buf, 1, 5, f), 5u);
    crt::fclose(f);
    EXPECT_STREQ(buf, "hello");
}

TEST(devices, ioctl_and_append)
{
    drives();
    int h = open_checked("NUL:", open_write);
    ASSERT_GE(h, 0);
    EXPECT_TRUE(handle_is_device(uint16_t(h)));
    // Both bits must be set, hence the comparison with the mask itself. In the DOS device
    // information word 0x80 marks a character device and 0x04 the NUL device.
    EXPECT_EQ(ioctl_get_info(uint16_t(h)) & 0x84, 0x84);
    dos::close(uint16_t(h));
    // The two calls report a bad handle in opposite ways: reading gives 0, writing gives something
    // other than 0.
    EXPECT_EQ(ioctl_get_info(250), 0);
    EXPECT_NE(ioctl_set_info(250, 0), 0);
    // APPEND is not installed: nothing to suspend or restore.
    EXPECT_EQ(append_suspend(), 0);
    append_restore(0);
}

TEST(drive_routines, numbers_and_current_directories)
{
    drives();
    ASSERT_EQ(dos::set_drive(2), dos::set_drive(2));
    // The result counts from 0 for A:, but a number passed in counts from 1, with 0 for the
    // current drive. So 4 and 'D' both give 3.
    EXPECT_EQ(drive_number(0), 2);
    EXPECT_EQ(drive_number('d'), 3);
    EXPECT_EQ(drive_number('D'), 3);
    EXPECT_EQ(drive_number(4), 3);
    EXPECT_EQ(drive_letter_string('Q'), "Q");
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    EXPECT_EQ(drive_current_dir('c'), "C:\\");
    EXPECT_EQ(drive_current_dir(3), "C:\\");
    EXPECT_EQ(drive_current_dir(0), "C:\\");
    EXPECT_EQ(drive_current_dir('Q'), "");
    EXPECT_EQ(error_number, error_invalid_drive);
    EXPECT_EQ(drive_current_dir('#'), "");
    EXPECT_EQ(error_number, error_invalid_drive);
    // The second argument is a size, and 63 is refused although "C:\" would fit easily. The limit
    // is 64 whatever the length of the actual directory.
    EXPECT_EQ(current_dir_of(3, 63), "");
    EXPECT_EQ(error_number, error_out_of_range);
    EXPECT_EQ(current_dir_of(3, 64), "C:\\");

    EXPECT_EQ(change_drive('d'), 0);
    // get_drive counts from 0 and change_drive from 1, so D: reads back as 3 here while passing 3
    // below selects C:.
    EXPECT_EQ(dos::get_drive(), 3);
    EXPECT_EQ(change_drive(3), 0); // drive number 3 is C:
    EXPECT_EQ(dos::get_drive(), 2);
    ::testing::internal::CaptureStderr();
    // From here on the order of the calls fixes the order of the reports compared at the end.
    EXPECT_EQ(change_drive('q'), 1);
    EXPECT_EQ(dos::get_drive(), 2);
    EXPECT_EQ(drive_dir_or_report('q'), "");
    EXPECT_EQ(drive_dir_or_report('C'), "C:\\");
    EXPECT_EQ(full_path_or_report("q:x"), "");
    // With false the failure gives the same empty result but no report, so this call adds nothing
    // to the captured text.
    EXPECT_EQ(full_path_or_report("q:x", false), "");
    EXPECT_EQ(true_name_or_report("q:\\x"), "");
    // 255 keeps "could not compare" apart from 1 for the same file and 0 for different ones.
    EXPECT_EQ(same_file("q:\\x", "C:\\"), 255);
    // The reports go through a buffered stream of the shell's own runtime, so text still held
    // there would be missing from the capture.
    crt::fflush(crt::c_stderr);
    std::string reported = ::testing::internal::GetCapturedStderr();
    // Without a strings resource each report shows its fall-back: invalid
    // drive (15), not responding (80), and file not found (13) for the failed
    // full name, the failed true name and the same-file test.
    EXPECT_EQ(reported, "String #15\r\nString #80\r\nString #13\r\nString #13\r\nString #13\r\n");
}

TEST_P(on_drive, full_and_canonical_paths)
{
    const std::string d(1, GetParam().drive);
    ASSERT_EQ(dos::set_drive(uint8_t(d[0] - 'A')), dos::set_drive(uint8_t(d[0] - 'A')));
    // Relative inputs are resolved against the current directory, so it is set to dos_dir before
    // the expected strings can hold.
    ASSERT_EQ(dos::chdir(dos_dir.c_str()), 0);
    const std::string cwd = dos_dir;
    const std::string other = d == "C" ? "D" : "C";
    // full_path_from tidies slashes and single dots but keeps dot-dot, while canonical_path
    // resolves it too. With dos_dir as the current directory, "..\y" gives dos_dir\..\Y from the
    // first and \Y on the drive from the second. Three dots climb two levels, so \A\B\... ends at
    // the root.
    const struct {
        std::string in, full, canonical;
    } cases[] = {
        {"x.exe", cwd + "\\X.EXE", cwd + "\\X.EXE"},
        {"..\\y", cwd + "\\..\\Y", d + ":\\Y"},
        {"sub\\.\\z.txt", cwd + "\\SUB\\Z.TXT", cwd + "\\SUB\\Z.TXT"},
        {"c:/tools//bin/./x.exe", "C:\\TOOLS\\BIN\\X.EXE", "C:\\TOOLS\\BIN\\X.EXE"},
        {"\\A\\B\\...", d + ":\\A\\B\\...", d + ":\\"},
        {d + ":", cwd, cwd},
        {other + ":file", other + ":\\FILE", other + ":\\FILE"},
        {"..", cwd + "\\..", d + ":\\"},
        {"\\", d + ":\\", d + ":\\"},
        {"Long Name.Text", cwd + "\\LONG NAME.TEXT", cwd + "\\LONG NAME.TEXT"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(full_path_from(c.in), c.full) << c.in;
        EXPECT_EQ(canonical_path(c.in), c.canonical) << c.in;
    }
    EXPECT_EQ(full_path_from("Q:x"), "");
    EXPECT_EQ(error_number, error_invalid_drive);
    // Leaving the root as the current directory matters to the other modes, whose case with the
    // other drive's letter expects that drive to stand at its root.
    dos::chdir((d + ":\\").c_str());
    dos::set_drive(2);
}

TEST(true_names, long_form_whatever_lfn_says)
{
    const std::string &c = drives().c;
    std::string d = fresh_dir("TRUE");
    host_write(c, d + "/Mixed Name.txt", "x");
    // The alias must expand to the stored long name under both settings of the switch. X.TXT does
    // not exist, so a missing last part is no failure.
    for (uint8_t lfn : {1, 0}) {
        lfn_enabled = lfn;
        EXPECT_EQ(true_name("C:\\" + d + "\\MIXEDN~1.TXT"), "C:\\" + d + "\\Mixed Name.txt");
        EXPECT_EQ(true_name("C:\\" + d + "\\.\\X.TXT"), "C:\\" + d + "\\X.TXT");
    }
    // The loop ends with the switch off, so it is turned on again for whatever runs next.
    lfn_enabled = 1;
    EXPECT_EQ(true_name("Q:\\X"), "");
    EXPECT_NE(error_number, error_none);
}

} // namespace
