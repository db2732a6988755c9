// Files, names, directories and drives on a scratch C:, each with long names on and off.
#include <unistd.h>

#include <vector>

#include "dos_fixture.h"
#include "text.h"

namespace {

using files = dos_layer;

// The return value counts what the caller passed, not what reaches the disk, so a caller can
// compare it with its own length.
TEST_P(files, text_mode_writes_cr_lf_and_counts_the_callers_bytes)
{
    int h = file_open("C:\\T.TXT", 1, 0, dos::action_create);
    ASSERT_GE(h, 3);
    EXPECT_EQ(handle_flags[h], handle_open);
    // Opening sets handle_open alone; text mode is a flag the caller adds, and from then on
    // file_write turns each LF into CR LF. The 3 bytes of "a\nb" become 4 in the file but still
    // count as 3.
    handle_flags[h] |= handle_text;
    EXPECT_EQ(file_write(h, "a\nb", 3), 3);
    // A long text crosses the chunks and doubles with its CRs.
    std::string lines(3000, '\n');
    // 3000 newlines become 6000 bytes on disk, so an expansion that loses or repeats a byte where
    // two chunks meet shows up in the comparison below.
    EXPECT_EQ(file_write(h, lines.data(), unsigned(lines.size())), 3000);
    EXPECT_EQ(file_close(h), 0);
    EXPECT_EQ(handle_flags[h], 0);
    std::string want = "a\r\nb";
    for (int i = 0; i < 3000; ++i) want += "\r\n";
    EXPECT_EQ(c.get("T.TXT"), want);
}

// A refused write must be told apart from a full disk: both fail, but kr_errno is 13 here and 28
// in the next test.
TEST_P(files, a_failed_write_reports_the_dos_error)
{
    c.put("R.TXT", "data");
    int h = file_open("C:\\R.TXT", 0, 0, dos::action_open); // read only
    ASSERT_GE(h, 0);
    EXPECT_EQ(file_write(h, "x", 1), -1);
    EXPECT_EQ(kr_errno, 13); // access denied, not "disk full"
    EXPECT_EQ(last_dos_error, dos::error_access_denied);
    file_close(h);
    EXPECT_EQ(c.get("R.TXT"), "data");
    // Handle 25 was not opened, which gives 9, the number the error map holds for DOS code 6.
    EXPECT_EQ(file_write(25, "x", 1), -1);
    EXPECT_EQ(kr_errno, 9);
}

// The drive needs the "full" option, so this test stands outside the fixture and does the machine
// start and the mount itself.
TEST(dos_files, a_full_disk_is_a_short_write)
{
    start_program();
    scratch_dir c{"kr-dos-full"};
    setenv("TALMORA_DRIVES", ("C=" + c.root + ",full").c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    int h = file_open("C:\\F.TXT", 1, 0, dos::action_create);
    ASSERT_GE(h, 0);
    handle_flags[h] |= handle_text;
    // DOS reports a full disk as a short count and not as an error. The text write therefore
    // returns -1 with kr_errno 28 but last_dos_error 0, as there is no DOS code to keep.
    EXPECT_EQ(file_write(h, "a\nb", 3), -1);
    EXPECT_EQ(kr_errno, 28);
    EXPECT_EQ(last_dos_error, 0);
    // The raw write hands back the short count itself, 0 of 2 bytes, and sets code 112, which maps
    // to the same 28.
    EXPECT_EQ(file_write_raw(h, "ab", 2), 0u);
    EXPECT_EQ(kr_errno, 28);
    EXPECT_EQ(last_dos_error, 112);
    file_close(h);
}

TEST_P(files, the_standard_handles_stay_open)
{
    // Closing a standard handle returns 0 as if it had worked, and just kr_errno tells that
    // nothing was closed. The ioctl call below proves that DOS still has handle 1 open, and its
    // flags must be untouched.
    EXPECT_EQ(file_close(1), 0);
    EXPECT_EQ(kr_errno, 9);
    EXPECT_EQ(last_dos_error, 0);
    uint16_t info;
    EXPECT_EQ(dos::ioctl_get_info(1, info), 0);
    EXPECT_EQ(handle_flags[1], 0xC1);
    // A handle that is not open gets the same answer, so the return value alone does not show
    // whether a close took place.
    EXPECT_EQ(file_close(20), 0);
    EXPECT_EQ(kr_errno, 9);
}

TEST_P(files, open_actions_and_errors)
{
    EXPECT_EQ(file_open("C:\\MISSING.TXT", 0, 0, dos::action_open), -1);
    EXPECT_EQ(kr_errno, 2);
    EXPECT_STREQ(error_text(kr_errno), "No such file or directory");
    c.put("E.TXT", "old");
    // The option bit selects another way to open files; both ways must give the same results and
    // errors, so the whole sequence runs once with the bit clear and once with it set.
    for (bool dos2 : {false, true}) {
        block.system_options =
            uint16_t(dos2 ? block.system_options | option_dos2_open : block.system_options & ~option_dos2_open);
        // Create alone refuses a file that exists, with 17, and leaves its content for the
        // truncate step.
        EXPECT_EQ(file_open("C:\\E.TXT", 1, 0, dos::action_create), -1) << dos2;
        EXPECT_EQ(kr_errno, 17) << dos2;
        // Truncate opens the existing file and empties it at once, before anything is written.
        int h = file_open("C:\\E.TXT", 1, 0, dos::action_truncate);
        ASSERT_GE(h, 0) << dos2;
        file_close(h);
        EXPECT_EQ(c.get("E.TXT"), "") << dos2;
        h = file_open("C:\\NEW.TXT", 1, 0, dos::action_create);
        ASSERT_GE(h, 0) << dos2;
        file_close(h);
        // Open if there, else create.
        c.put("E.TXT", "old");
        // With both actions an existing file is opened as it is: the three bytes of "old" must
        // still be there.
        h = file_open("C:\\E.TXT", 0, 0, dos::action_create | dos::action_open);
        ASSERT_GE(h, 0) << dos2;
        char buf[4] = {};
        EXPECT_EQ(file_read(h, buf, 3), 3u) << dos2;
        file_close(h);
        // The second pass creates NEW.TXT again, which would fail with 17 if the file were left
        // behind.
        EXPECT_EQ(file_delete("C:\\NEW.TXT"), 0);
        c.put("E.TXT", "old");
    }
}

TEST_P(files, long_names_and_their_aliases)
{
    c.put("Long Name.txt", "hello");
    const char *alias = "C:\\LONGNA~1.TXT";
    // The alias opens the file whether or not long names are on, so it is checked before the two
    // cases part.
    int h = file_open(alias, 0, 0, dos::action_open);
    ASSERT_GE(h, 0);
    file_close(h);
    h = file_open("C:\\Long Name.txt", 0, 0, dos::action_open);
    if (lfn()) {
        ASSERT_GE(h, 0);
        // The buffer is zero-filled and larger than the file, so the 5 bytes read end up as a
        // terminated string.
        char buf[8] = {};
        EXPECT_EQ(file_read(h, buf, 8), 5u);
        EXPECT_STREQ(buf, "hello");
        file_close(h);
        // With long names on, full_path expands an alias to the long name, and short_name_of goes
        // the other way but returns the last component without its directory.
        EXPECT_STREQ(full_path("LONGNA~1.TXT", "C:\\"), "C:\\Long Name.txt");
        EXPECT_STREQ(short_name_of("C:\\Long Name.txt"), "LONGNA~1.TXT");
        EXPECT_EQ(path_kind("C:\\Long Name.txt"), 1);
    } else {
        // Without long names the outcome of opening the long name is left open; a handle that does
        // come back is closed so that it does not leak.
        if (h >= 0) file_close(h);
        EXPECT_STREQ(full_path("LONGNA~1.TXT", nullptr), alias);
        EXPECT_STREQ(short_name_of("C:\\Long Name.txt"), "C:\\Long Name.txt"); // no long-name search
    }
    // path_kind gives 1 for a file, 2 for a directory and 0 for a name that is not there.
    EXPECT_EQ(path_kind(alias), 1);
    EXPECT_EQ(path_kind("C:\\"), 2);
}

TEST_P(files, full_path_never_shortens)
{
    c.mkdirs("dir");
    ASSERT_EQ(change_directory("C:\\dir"), 0);
    EXPECT_STRCASEEQ(full_path("x.txt", nullptr), "C:\\dir\\x.txt");
    const std::string name(300, 'a');
    // A result that does not fit gives null and 38. A cut path could name another file, so callers
    // must check for null before use.
    EXPECT_EQ(full_path(name.c_str(), "C:\\"), nullptr);
    EXPECT_EQ(kr_errno, 38);
    // The limit is on the finished path: 255 characters plus the 7 of the current directory in
    // front make 262.
    EXPECT_EQ(full_path(std::string(255, 'b').c_str(), nullptr), nullptr); // C:\dir\ in front
    EXPECT_EQ(kr_errno, 38);
}

// The signature is the first four bytes, low byte first: 'M' 0x4D and 'Z' 0x5A give 0x5A4D. Two or
// three bytes leave the upper ones zero, a single byte gives 0, and bytes after the fourth are
// ignored.
TEST_P(files, signature_of_short_files)
{
    struct {
        const char *bytes;
        size_t n;
        uint32_t want;
    } cases[] = {
        {"", 0, 0}, {"M", 1, 0}, {"MZ", 2, 0x5A4D}, {"PK\x03", 3, 0x034B50}, {"PK\x03\x04zz", 6, 0x04034B50},
    };
    for (const auto &k : cases) {
        c.put("S.BIN", std::string(k.bytes, k.n));
        EXPECT_EQ(file_read_signature("C:\\S.BIN"), k.want) << k.n;
    }
    // A missing file also gives 0, so 0 means "no signature" and not "file present but empty".
    EXPECT_EQ(file_read_signature("C:\\NONE.BIN"), 0u);
}

TEST_P(files, attributes_access_delete_rename)
{
    c.put("A.TXT", "a");
    EXPECT_EQ(file_set_attributes("C:\\A.TXT", dos::attr_readonly), 0);
    EXPECT_EQ(file_attributes("C:\\A.TXT") & dos::attr_readonly, dos::attr_readonly);
    // Mode 0 asks whether the file exists and mode 2 whether it can be written, so a read-only
    // file passes the first and fails the second.
    EXPECT_EQ(file_access("C:\\A.TXT", 0), 0);
    EXPECT_EQ(file_access("C:\\A.TXT", 2), -1);
    EXPECT_EQ(file_access("C:\\NONE", 0), -1);
    EXPECT_EQ(file_rename("C:\\A.TXT", "C:\\B.TXT"), 0);
    // The rename kept the file read-only, and the forced delete must remove it all the same.
    file_force_delete("C:\\B.TXT");
    EXPECT_FALSE(c.exists("B.TXT"));
    EXPECT_EQ(file_delete("C:\\B.TXT"), -1);
    EXPECT_EQ(kr_errno, 2);
    EXPECT_EQ(make_directory("C:\\NEWDIR"), 0);
    EXPECT_EQ(path_kind("C:\\NEWDIR"), 2);
    EXPECT_EQ(remove_directory("C:\\NEWDIR"), 0);
    EXPECT_EQ(path_kind("C:\\NEWDIR"), 0);
}

TEST_P(files, searches)
{
    c.put("ONE.TXT", "1");
    c.put("TWO.TXT", "22");
    dos::dta_record r{};
    // The searches need a transfer area of their own; the program's DTA must be back in place
    // afterwards, or a search under way elsewhere would lose its state.
    const mem::far_ptr before = dos::get_dta();
    std::string names;
    for (int rc = dta_find_first("C:\\*.TXT", 0, r); rc == 0; rc = dta_find_next(r)) names += std::string(r.name) + ";";
    EXPECT_EQ(names, "ONE.TXT;TWO.TXT;");
    EXPECT_EQ(kr_errno, 2); // no more files: 18 -> 2
    EXPECT_EQ(mem::linear(dos::get_dta()), mem::linear(before));
    find_data f{};
    // The long-name search holds a handle that must be closed even after it has run out of files.
    // Without long names it fails at once with -1, and there is nothing to close.
    int h = lfn_find_first("C:\\*.TXT", 0, f);
    if (lfn()) {
        ASSERT_GE(h, 0);
        EXPECT_STREQ(f.long_name, "ONE.TXT");
        EXPECT_EQ(lfn_find_next(h, f), 0);
        EXPECT_STREQ(f.long_name, "TWO.TXT");
        EXPECT_EQ(f.size_low, 2u);
        EXPECT_EQ(lfn_find_next(h, f), -1);
        EXPECT_EQ(lfn_find_close(h), 0);
    } else {
        EXPECT_EQ(h, -1);
    }
}

TEST_P(files, create_output_file_asks_before_overwriting)
{
    // Answer 1 overwrites, 2 overwrites and clears confirm_every_file so that later files are not
    // asked about, 3 skips the file with result 0, and 0 gives -1. The last two must leave the old
    // content alone.
    struct {
        bool ask;
        int answer;
        int result; // 1: a handle
        const char *content;
        bool still_asks;
    } cases[] = {
        {true, 1, 1, "", true},     {true, 2, 1, "", false},  {true, 3, 0, "old", true},
        {true, 0, -1, "old", true}, {false, 0, 1, "", false},
    };
    // The hook is a lambda without captures, so what it returns and what it records have to be
    // static.
    static int answer;
    static std::string asked;
    reports.overwrite_question = [](const char *path) {
        asked = path;
        return answer;
    };
    for (const auto &k : cases) {
        c.put("OUT.TXT", "old");
        // The file is read-only in each case, so an agreed overwrite also has to get past that
        // attribute.
        ASSERT_EQ(file_set_attributes("C:\\OUT.TXT", dos::attr_readonly), 0);
        confirm_flags = k.ask ? confirm_every_file : 0;
        answer = k.answer;
        asked.clear();
        int h = create_output_file("C:\\OUT.TXT");
        // Handle numbers vary, so any positive one is folded to 1, while 0 and -1 stay as they
        // are.
        EXPECT_EQ(h > 0 ? 1 : h, k.result) << k.answer;
        EXPECT_EQ(asked, k.ask ? "C:\\OUT.TXT" : "");
        EXPECT_EQ(bool(confirm_flags & confirm_every_file), k.still_asks);
        if (h > 0) {
            file_close(h);
            EXPECT_EQ(file_attributes("C:\\OUT.TXT") & dos::attr_readonly, 0); // overwritten: attributes cleared
        }
        EXPECT_EQ(c.get("OUT.TXT"), k.content);
        // A refused case leaves the file read-only; clearing that lets the next case write its
        // starting content.
        file_set_attributes("C:\\OUT.TXT", 0);
    }
    int h = create_output_file("C:\\FRESH.TXT");
    EXPECT_GT(h, 0);
    file_close(h);
}

TEST_P(files, reports_through_the_seam)
{
    static std::string shown;
    reports.error_box = [](const char *title, const char *text) { shown = std::string(title) + "|" + text; };
    // The box text joins the action, the path and the text for kr_errno, and kr_errno must still
    // hold 2 once the box has been shown.
    EXPECT_EQ(open_or_report("C:\\NONE.TXT", 0, dos::action_open), -1);
    EXPECT_EQ(shown, "Error open file|Can't open the file:\nC:\\NONE.TXT\n\nNo such file or directory");
    EXPECT_EQ(kr_errno, 2);
    EXPECT_EQ(make_directory_or_report("C:\\NODIR\\SUB"), -1);
    EXPECT_EQ(shown, "Make directory|Can't create the directory:\nC:\\NODIR\\SUB\n\nNo such file or directory");
    static int ok;
    static std::string dialog;
    reports.directory_not_found = [](const char *path) {
        dialog = path;
        return ok;
    };
    // The hook's 0 means the user declined: the result is 0 and no directory is made. After a yes
    // the result is 2, the value path_kind gives for a directory.
    ok = 0;
    EXPECT_EQ(make_directory_confirmed("C:\\MADE"), 0);
    EXPECT_EQ(dialog, "C:\\MADE");
    EXPECT_FALSE(c.exists("MADE"));
    ok = 1;
    EXPECT_EQ(make_directory_confirmed("C:\\MADE"), 2);
    dialog.clear();
    EXPECT_EQ(make_directory_confirmed("C:\\MADE"), 2);
    EXPECT_EQ(dialog, ""); // there already: nothing asked
    EXPECT_EQ(path_kind("C:\\MADE"), 2);
    // The chooser's pick in the pattern's sub-directory of the configuration directory.
    std::strcpy(config_directory, "C:\\CFG");
    c.mkdirs("CFG");
    static std::string offered;
    reports.choose_file = [](const char *dir, const char *pattern, int, char *name, size_t room) {
        offered = pattern;
        std::snprintf(name, room, "%s\\BLUE", dir); // typed without an extension
        return 1;
    };
    char chosen[full_path_bytes];
    // The directory handed to the chooser comes from the pattern: "*.pal" gives C:\CFG\pal,
    // created on the way, and the same extension is added to the typed BLUE. With 2 the file is
    // created.
    int h = config_file_dialog("*.pal", 2, chosen, sizeof chosen);
    EXPECT_GT(h, 0);
    file_close(h);
    EXPECT_STREQ(chosen, "C:\\CFG\\pal\\BLUE.pal");
    EXPECT_EQ(offered, "*.pal");
    EXPECT_TRUE(c.exists("CFG/pal") || c.exists("CFG/PAL"));
    // The second call picks the same name, which now exists, and must also return a handle.
    h = config_file_dialog("*.pal", 3, chosen, sizeof chosen);
    EXPECT_GT(h, 0);
    file_close(h);
}

TEST_P(files, program_search)
{
    c.put("PROG.COM", "c");
    c.put("BIN/PROG.EXE", "e");
    c.put("BIN/ONLY.EXE", "e");
    c.put("BIN/TOOL.COM", "c");
    // A directory that does not exist and an empty entry come before the useful one; neither may
    // end the search.
    path_value = "C:\\NOPE;;C:\\BIN";
    // The current directory comes before PATH, so PROG.COM there wins over BIN\PROG.EXE and is
    // returned as a bare name.
    EXPECT_STREQ(search_path_executable("PROG"), "PROG.COM");
    EXPECT_STRCASEEQ(search_path_executable("ONLY"), "C:\\BIN\\ONLY.EXE");
    // A name with an extension is looked for as given, so PROG.COM in the current directory does
    // not match.
    EXPECT_STRCASEEQ(search_path_executable("prog.exe"), "C:\\BIN\\prog.exe");
    EXPECT_STRCASEEQ(search_path_executable("TOOL"), "C:\\BIN\\TOOL.COM");
    // A name with a backslash is not searched for at all, although PROG.COM does exist in both
    // places named.
    EXPECT_EQ(search_path_executable(".\\PROG"), nullptr);
    EXPECT_EQ(search_path_executable("\\PROG"), nullptr);
    EXPECT_EQ(search_path_executable(""), nullptr);
    EXPECT_EQ(search_path_executable("NONE"), nullptr);
    EXPECT_EQ(kr_errno, 2);
    // A name that fits only without ".COM", or a PATH entry that makes the
    // path too long, is never cut to another name.
    const std::string long_name(124, 'P');
    // 124 characters and ".COM" make 128, which is already too long.
    EXPECT_EQ(search_path_executable(long_name.c_str()), nullptr);
    EXPECT_EQ(kr_errno, 38);
    const std::string deep = "C:\\" + std::string(110, 'D');
    c.put(std::string(110, 'D') + "/LONGTOOL.EXE", "e");
    path_value = deep.c_str();
    // The directory has 113 characters, and "\LONGTOOL.EXE" brings the path to 126, which fits.
    // LONGERTOOLNAME reaches 128 before its extension is added and fails with 38.
    EXPECT_STRCASEEQ(search_path_executable("LONGTOOL"), (deep + "\\LONGTOOL.EXE").c_str());
    EXPECT_EQ(search_path_executable("LONGERTOOLNAME"), nullptr);
    EXPECT_EQ(kr_errno, 38);
    path_value = nullptr;
    // Without a PATH just the current directory is searched, and ONLY.EXE lies in BIN.
    EXPECT_EQ(search_path_executable("ONLY"), nullptr);
}

TEST_P(files, environment)
{
    // PATHX stands beside PATH so that a match on the first letters alone would show.
    set_environment({"PATH=C:\\BIN", "ComSpec=C:\\COMMAND.COM", "EMPTY=", "PATHX=no"});
    struct {
        const char *name, *value;
    } cases[] = {
        {"PATH", "C:\\BIN"}, {"path", "C:\\BIN"}, {"COMSPEC%rest", "C:\\COMMAND.COM"}, {"EMPTY", ""}, {"PATHX", "no"},
        {"PAT", nullptr},    {"NONE", nullptr},
    };
    // Case is ignored and a '%' ends the name, so a lookup can point into a longer text such as
    // "COMSPEC%rest". An empty value gives "", and null is kept for a variable that is not set.
    for (const auto &k : cases) {
        const char *v = env_lookup(k.name);
        if (k.value)
            EXPECT_STREQ(v, k.value) << k.name;
        else
            EXPECT_EQ(v, nullptr) << k.name;
    }
}

TEST_P(files, current_directory)
{
    c.mkdirs("Some Dir");
    ASSERT_EQ(change_directory(lfn() ? "C:\\Some Dir" : "C:\\SOMEDI~1"), 0);
    char buf[full_path_bytes];
    // The plain call gives the short form even when the directory was entered by its long name.
    EXPECT_STREQ(get_current_directory(buf, sizeof buf, 0), "C:\\SOMEDI~1");
    EXPECT_STREQ(get_current_directory_long(buf, sizeof buf, 3), lfn() ? "C:\\Some Dir" : "C:\\SOMEDI~1");
    // C:\SOMEDI~1 needs 12 bytes with its terminator; a buffer of 6 gives null and 38 instead of a
    // cut path.
    EXPECT_EQ(get_current_directory(buf, 6, 0), nullptr);
    EXPECT_EQ(kr_errno, 38);
    // Drives count from 0 here, so C: is 2, whereas the 3 passed above for C: counts from 1 and
    // leaves 0 for the current drive.
    EXPECT_EQ(get_current_drive(), 2);
    EXPECT_EQ(drive_is_readable(2), 1);
    EXPECT_EQ(drive_is_readable(5), 0);
    char fs_name[16];
    volume_facts facts{};
    // A volume without long names has no 71A0h either.
    EXPECT_EQ(get_volume_info("C:\\", fs_name, sizeof fs_name, &facts), lfn() ? 0 : dos::lfn_unsupported);
    if (lfn()) {
        EXPECT_TRUE(facts.flags & 0x4000);
    }
    EXPECT_NE(get_volume_info("Q:\\", fs_name, sizeof fs_name), 0);
}

TEST_P(files, path_is_inside)
{
    // AB shares its first letters with A but is a sibling, so a plain prefix comparison would
    // wrongly put it inside. The directory itself counts as inside whatever its case; its parent
    // does not.
    c.mkdirs("A/B");
    c.mkdirs("AB");
    struct {
        const char *directory, *name, *other;
        int inside;
    } cases[] = {
        {"C:\\", "A", "C:\\A\\B", 1}, {"C:\\", "A", "C:\\a", 1},  {"C:\\", "A", "C:\\AB", 0},
        {"C:\\", "A", "C:\\", 0},     {"C:\\A", "B", "C:\\A", 0},
    };
    for (const auto &k : cases)
        EXPECT_EQ(path_is_inside(k.directory, k.name, k.other), k.inside) << k.name << " -> " << k.other;
}

TEST_P(files, handle_flags_from_the_psp)
{
    c.put("F.TXT", "f");
    std::vector<int> below; // handles 3 and 4 keep no flags from the PSP
    int file;
    while ((file = file_open("C:\\F.TXT", 0, 0, dos::action_open)) >= 0 && file < 5) below.push_back(file);
    int device = file_open("NUL", 1, 0, dos::action_open);
    ASSERT_GE(file, 5);
    ASSERT_GT(device, file);
    // The flags set by the opens are wiped, so what is found below can come just from
    // init_handle_flags.
    handle_flags[file] = handle_flags[device] = 0;
    // The PSP's table as DOS keeps it for this program.
    for (unsigned h = 0; h < psp::jft_entries; ++h)
        mem::poke8(mem::make_far(psp_segment, uint16_t(psp::jft_at + h)),
                   h < 3 || h == unsigned(file) || h == unsigned(device) || (h < 5 && h < below.size() + 3)
                       ? uint8_t(h)
                       : psp::jft_closed);
    init_handle_flags();
    EXPECT_EQ(handle_flags[0], 0xC1);
    EXPECT_EQ(handle_flags[2], 0xC1);
    // A file and a device differ by the bit 0x40, which init_handle_flags has to find out for each
    // open handle.
    EXPECT_EQ(handle_flags[file], 0x81);
    EXPECT_EQ(handle_flags[device], 0xC1);
    // A closed entry in the table leaves the flags at 0.
    EXPECT_EQ(handle_flags[device + 1], 0);
    for (int h : below) EXPECT_EQ(handle_flags[h], 0);
    // These handles have no flags now, so they are closed through DOS directly.
    for (int h : below) dos::close(uint16_t(h));
    file_close(file);
    file_close(device);
}

TEST_P(files, dates_from_the_machines_clock)
{
    ASSERT_EQ(dos::set_date(2024, 2, 29), 0);
    ASSERT_EQ(dos::set_time(13, 45, 30, 0), 0);
    const uint32_t now = current_dos_datetime();
    // The date packs the years since 1980, the month and the day: 44 * 512 + 2 * 32 + 29 = 22621.
    EXPECT_EQ(now >> 16, (2024u - 1980) * 512 + 2 * 32 + 29);
    // Seconds are stored in steps of two, so 30 becomes 15: 13 * 2048 + 45 * 32 + 15 = 28079.
    EXPECT_EQ(now & 0xFFFF, 13u * 2048 + 45 * 32 + 15);
    EXPECT_EQ(current_dos_date(), now >> 16);
    EXPECT_EQ(current_year(), 2024);
    EXPECT_EQ(current_month(), 2);
    EXPECT_EQ(current_day(), 29);
}

// Each TEST_P above runs twice, and lfn_name puts the setting into the test's name.
INSTANTIATE_TEST_SUITE_P(dos, files, testing::Bool(), lfn_name);

TEST(dos_drives, kinds)
{
    start_program();
    scratch_dir a{"kr-dos-a"}, c{"kr-dos-c"}, n{"kr-dos-n"};
    // The expected kinds are 0x100 for a floppy, 1 for a fixed disk, 0x200 for a remote drive and
    // 0 for none. B: on the same directory as A: counts as none, so one floppy drive is not listed
    // twice.
    struct {
        std::string drives;
        int want[5]; // A: to E:
    } cases[] = {
        {"A=" + a.root + ",floppy;C=" + c.root + ";D=" + n.root + ",remote", {0x100, 0, 1, 0x200, 0}},
        // One floppy drive seen as A: and B:.
        {"A=" + a.root + ",floppy;B=" + a.root + ",floppy;C=" + c.root, {0x100, 0, 1, 0, 0}},
        {"A=" + a.root + ",floppy;B=" + n.root + ",floppy;C=" + c.root, {0x100, 0x100, 1, 0, 0}},
        {"C=" + c.root, {0, 0, 1, 0, 0}},
    };
    for (const auto &k : cases) {
        setenv("TALMORA_DRIVES", k.drives.c_str(), 1);
        // Each case mounts its drives afresh, because the variable is set anew and has to be read
        // again.
        ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
        for (int d = 0; d < 5; ++d) EXPECT_EQ(get_drive_kind(d), k.want[d]) << k.drives << " drive " << d;
    }
}

} // namespace
