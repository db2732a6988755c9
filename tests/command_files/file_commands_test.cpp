// DEL, REN, TYPE, TRUENAME and WHICH end to end: questions answered on
// standard input, the files on the drive checked afterwards.
#include <gtest/gtest.h>

#include "files_fixture.h"

namespace {

// Each file holds its own name as content, so a test can tell after a rename or a refused
// overwrite which file it is looking at. A name may include a directory, such as SUB/D.TXT.
void write_files(const shell_drive &c, std::initializer_list<const char *> names)
{
    for (const char *n : names) c.write(n, n);
}

TEST(del, asks_before_deleting_everything)
{
    // The answer follows the command line directly in the input, as the single key the question
    // reads. Enter counts as no here, unlike in the questions of /P.
    struct {
        const char *line, *answer;
        bool asks, deleted;
    } cases[] = {
        {"DEL *.*", "n", true, false},  {"DEL *.*", "y", true, true},  {"DEL *", "y", true, true},
        {"DEL .", "y", true, true},     {"DEL \\", "y", true, true},   {"DEL *.*", "\r", true, false},
        {"DEL *.* ", "", true, false}, // the input ends: no
        {"DEL *.TXT", "", false, true}, {"DEL A*.*", "", false, true},
    };
    for (const auto &k : cases) {
        // A case may delete the files, so each one gets a new drive.
        shell_drive c;
        write_files(c, {"A.TXT", "AB.TXT"});
        session_result r = session(c, std::string(k.line) + "\n" + k.answer);
        // Only the start of the question is searched for, because the pattern quoted in it differs
        // from case to case.
        bool asked = r.out.find("All files in '") != std::string::npos;
        EXPECT_EQ(asked, k.asks) << k.line << r.out;
        // This check and the next one together rule out a half-done delete. With only one of the
        // two files left, both conditions are false, so one of the checks fails whatever the case
        // expects.
        EXPECT_EQ(!host_exists(c, "A.TXT") && !host_exists(c, "AB.TXT"), k.deleted) << k.line << r.out;
        EXPECT_EQ(host_exists(c, "A.TXT") && host_exists(c, "AB.TXT"), !k.deleted) << k.line << r.out;
    }
}

TEST(del, question_and_count_texts)
{
    shell_drive c;
    write_files(c, {"A.TXT", "B.TXT"});
    session_result r = session(c, "DEL *.*\ny");
    // The accepted key is echoed and followed by a backspace, hence y\b before the line end.
    EXPECT_EQ(r.out,
              "C:\\>DEL *.*\r\nAll files in '*.*' will be deleted!\r\nAre you sure (Y/N)? y\b\r\n"
              "2 files removed.\r\nC:\\>");
    EXPECT_EQ(r.err, "");
}

TEST(del, per_file_questions)
{
    shell_drive c;
    write_files(c, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"});
    // yes, no (Esc), Enter is yes, then all deletes the rest without asking
    session_result r = session(c, "DEL *.* /P\nY\x1b\rA");
    // The four keys are used up in file order: Y removes A.TXT, Esc keeps B.TXT, Enter removes
    // C.TXT, and A removes D.TXT together with E.TXT. That makes four files removed.
    EXPECT_EQ(r.out.find("All files"), std::string::npos) << "/P asks per file instead";
    EXPECT_NE(r.out.find("Delete 'C:\\A.TXT' (Yes/No/All/Quit) ? "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("4 files removed.\r\n"), std::string::npos) << r.out;
    // The answer A was given at D.TXT, so no question may appear for the file after it.
    EXPECT_EQ(r.out.find("Delete 'C:\\E.TXT'"), std::string::npos) << r.out;
    // one of the five was answered no
    int left = 0;
    for (const char *n : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) left += host_exists(c, n);
    EXPECT_EQ(left, 1);

    // quit ends DEL at once
    shell_drive q;
    write_files(q, {"A.TXT", "B.TXT"});
    r = session(q, "DEL A.TXT B.TXT /P\nq");
    // Quit is the answer to the first question, so neither named file is touched and no count line
    // is printed.
    EXPECT_TRUE(host_exists(q, "A.TXT"));
    EXPECT_TRUE(host_exists(q, "B.TXT"));
    EXPECT_EQ(r.out.find("removed"), std::string::npos) << r.out;
}

TEST(del, read_only_file_is_refused_and_del_goes_on)
{
    shell_drive c;
    write_files(c, {"A.TXT", "B.TXT", "C.TXT"});
    // A POSIX host decides about deleting a file by the permissions of its directory, not by the
    // mode of the file. The refusal expected below therefore has to come from the DOS side, which
    // reads the missing write permission as the read-only attribute.
    host_read_only(c, "B.TXT");
    session_result r = session(c, "DEL *.TXT\n");
    EXPECT_EQ(r.err, "C:\\B.TXT: Permission denied\r\n");
    // The refused file is left out of the count, and C.TXT, which comes after it, is still
    // deleted.
    EXPECT_EQ(r.out, "C:\\>DEL *.TXT\r\n2 files removed.\r\nC:\\>");
    EXPECT_TRUE(host_exists(c, "B.TXT"));
    EXPECT_FALSE(host_exists(c, "A.TXT"));
    EXPECT_FALSE(host_exists(c, "C.TXT"));
}

TEST(del, arguments_switches_and_listing)
{
    // The out field is the text between the echoed command and the next prompt. The left field
    // names files that must survive; it does not check that the others are gone, which shows in
    // the count line instead.
    struct {
        const char *line, *answer, *out, *err;
        std::vector<const char *> left;
    } cases[] = {
        {"DEL MISSING.TXT B.TXT", "", "One file removed.\r\n", "File not found. - 'C:\\MISSING.TXT'\r\n", {"A.TXT"}},
        {"DEL", "", "", "Required parameter missing.\r\n", {"A.TXT", "B.TXT"}},
        {"DEL /X A.TXT", "", "", "Invalid switch. - /X\r\n", {"A.TXT", "B.TXT"}},
        {"DEL /V A.TXT", "", "Deleting file 'C:\\A.TXT'.\r\nOne file removed.\r\n", "", {"B.TXT"}},
        {"ERASE a.txt", "", "One file removed.\r\n", "", {"B.TXT"}},
        {"DEL NONE.*", "", "No file removed.\r\n", "File not found. - 'C:\\NONE.*'\r\n", {"A.TXT", "B.TXT"}},
        // hidden files and directories are not matched
        {"DEL H*.*", "", "No file removed.\r\n", "File not found. - 'C:\\H*.*'\r\n", {"A.TXT", "B.TXT"}},
        {"DEL D*", "", "No file removed.\r\n", "File not found. - 'C:\\D*'\r\n", {"A.TXT", "DIR"}},
        {"DEL *.* /V /P",
         "NY",
         "Delete 'C:\\A.TXT' (Yes/No/All/Quit) ? N\b\r\nDelete 'C:\\B.TXT' (Yes/No/All/Quit) ? Y\b\r\nOne file "
         "removed.\r\n",
         "",
         {"A.TXT"}},
    };
    for (const auto &k : cases) {
        shell_drive c;
        write_files(c, {"A.TXT", "B.TXT", "HID.TXT"});
        // Only the hidden bit is set, so the stored byte is 0x80 | 0x02 = 0x82. HID.TXT has to
        // outlast every case, including the one with *.*.
        host_set_attr(c, "HID.TXT", 0x02);
        host_mkdir(c, "DIR");
        session_result r = session(c, std::string(k.line) + "\n" + k.answer);
        // The whole transcript is compared, so an extra question or a missing count line fails the
        // case.
        EXPECT_EQ(r.out, "C:\\>" + std::string(k.line) + "\r\n" + k.out + "C:\\>") << k.line;
        EXPECT_EQ(r.err, k.err) << k.line;
        for (const char *n : k.left) EXPECT_TRUE(host_exists(c, n)) << k.line << " " << n;
        EXPECT_TRUE(host_exists(c, "HID.TXT")) << k.line;
    }
}

TEST(del, a_directory_argument_deletes_its_files_after_asking)
{
    shell_drive c;
    write_files(c, {"SUB/A.TXT", "SUB/B.TXT", "KEEP.TXT"});
    session_result r = session(c, "DEL SUB\ny");
    // The question quotes the pattern that the directory argument stands for, not the name SUB.
    // Only files inside SUB go; the directory itself and the files beside it stay.
    EXPECT_NE(r.out.find("All files in '*.*' will be deleted!"), std::string::npos) << r.out;
    EXPECT_FALSE(host_exists(c, "SUB/A.TXT"));
    EXPECT_TRUE(host_exists(c, "SUB"));
    EXPECT_TRUE(host_exists(c, "KEEP.TXT"));
}

TEST(del, echo_off_prints_no_count)
{
    shell_drive c;
    write_files(c, {"A.TXT"});
    session_result r = session(c, "ECHO OFF\nDEL A.TXT\n");
    // Only the count line depends on echo; the file is deleted all the same.
    EXPECT_EQ(r.out.find("removed"), std::string::npos) << r.out;
    EXPECT_FALSE(host_exists(c, "A.TXT"));
}

TEST(del, too_long_a_path_is_refused)
{
    shell_drive c;
    // a current directory of 204 characters (48 in short form) and a name of 225
    std::string dir;
    // Builds four nested directories of 50 letters each, AAA... down to DDD..., with no separator
    // before the first. A different letter per level makes each short name in the message easy to
    // tell apart.
    for (int i = 0; i < 4; i++) dir += (dir.empty() ? "" : "/") + std::string(50, char('A' + i));
    host_mkdir(c, dir);
    std::string name(225, 'N');
    // The shell starts inside the deep directory and gets only the bare name. The path is too long
    // only after the current directory has been put in front of it.
    shell_result r = run_shell(c, {"/C", "DEL", name}, "", {}, dir);
    // the canonical path of the short name is what counts
    EXPECT_EQ(r.err, "Filename too long. - 'C:\\AAAAAA~1\\BBBBBB~1\\CCCCCC~1\\DDDDDD~1\\" + name + "'\r\n");
    EXPECT_EQ(r.out, "");
}

TEST(ren, renames_by_pattern_in_the_source_directory)
{
    shell_drive c;
    write_files(c, {"A.TXT", "B.TXT", "XYZ.DOC", "SUB/D.TXT"});
    // The target pattern is filled in from the source name, position by position. For XYZ.DOC and
    // A?C.* the A replaces X, the question mark keeps Y, C replaces Z and the star keeps DOC,
    // which gives AYC.DOC. SUB\D.TXT stays in SUB although the target names no directory.
    session_result r = session(c, "REN *.TXT *.BAK\nREN SUB\\D.TXT E.*\nREN XYZ.DOC A?C.*\n");
    EXPECT_EQ(r.err, "");
    for (const char *n : {"A.BAK", "B.BAK", "SUB/E.TXT", "AYC.DOC"}) EXPECT_TRUE(host_exists(c, n)) << n;
    for (const char *n : {"A.TXT", "B.TXT", "XYZ.DOC", "SUB/D.TXT"}) EXPECT_FALSE(host_exists(c, n)) << n;
    // The content is still the old name, so the file was renamed and not made anew.
    EXPECT_EQ(host_read(c, "A.BAK"), "A.TXT");
}

TEST(ren, long_names_keep_their_spelling)
{
    shell_drive c;
    c.write("Other Long.txt", "o");
    c.write("Long File Name.txt", "l");
    // The DEL line spells its name in lower case and must still find the file stored as Long File
    // Name.txt.
    session_result r = session(c, "REN \"Other Long.txt\" \"New Long Name.txt\"\nDEL \"long file name.txt\"\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(host_read(c, "New Long Name.txt"), "o");
    EXPECT_FALSE(host_exists(c, "Other Long.txt"));
    EXPECT_FALSE(host_exists(c, "Long File Name.txt"));
}

TEST(ren, never_replaces_an_existing_name)
{
    shell_drive c;
    write_files(c, {"A.TXT", "B.TXT"});
    session_result r = session(c, "REN A.TXT B.TXT\n");
    EXPECT_EQ(r.err, "rename: Permission denied\r\n");
    // Both contents are read because the names alone would not show an overwrite: a replaced B.TXT
    // would hold the text A.TXT.
    EXPECT_EQ(host_read(c, "A.TXT"), "A.TXT");
    EXPECT_EQ(host_read(c, "B.TXT"), "B.TXT");
}

TEST(ren, only_the_case_of_a_name_changes)
{
    shell_drive c;
    c.write("letter.txt", "x");
    session_result r = session(c, "REN letter.txt Letter.TXT\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::exists(c.root + "/Letter.TXT"));
    // One entry in the root means the old spelling is gone, so the rename left no second file
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(c.root), {}), 1);
}

// The target may be a name only. A drive or a directory in it is a syntax error, even when it is
// the drive of the source.
TEST(ren, argument_errors_change_nothing)
{
    struct {
        const char *line, *err;
    } cases[] = {
        {"REN A.TXT", "Required parameter missing.\r\n"},
        {"REN A.TXT B.TXT C.TXT", "Too many parameters. - C.TXT\r\n"},
        {"REN A.TXT C:\\B.TXT", "Syntax error. - 'C:\\B.TXT'\r\n"},
        {"REN A.TXT SUB\\B.TXT", "Syntax error. - 'SUB\\B.TXT'\r\n"},
        {"REN NONE.TXT B.TXT", "File not found. - 'NONE.TXT'\r\n"},
        {"RENAME /X A.TXT B.TXT", "Invalid switch. - /X\r\n"},
    };
    for (const auto &k : cases) {
        shell_drive c;
        write_files(c, {"A.TXT"});
        session_result r = session(c, std::string(k.line) + "\n");
        EXPECT_EQ(r.err, k.err) << k.line;
        EXPECT_TRUE(host_exists(c, "A.TXT")) << k.line;
        EXPECT_FALSE(host_exists(c, "B.TXT")) << k.line;
    }
}

TEST(type, copies_text_files)
{
    shell_drive c;
    c.write("A.TXT", "one\r\ntwo\r\n");
    // TYPE stops at the Ctrl-Z character (1Ah), so only the line before it is expected in the
    // output.
    c.write("B.TXT",
            "three\r\n\x1A"
            "hidden after Ctrl-Z\r\n");
    // The length is given because a string built from the bare literal would end at the zero byte.
    // The text is 6 + 1 + 5 + 2 + 4 + 2 = 20 bytes, and TYPE must copy the zero like any other
    // byte.
    c.write("ZERO.TXT", std::string("before\0after\r\nnext\r\n", 20));
    std::string long_line(600, 'L');
    c.write("LONG.TXT", long_line + "\r\n");
    struct {
        const char *args;
        std::string out, err;
        int code;
    } cases[] = {
        {"A.TXT B.TXT", "one\r\ntwo\r\nthree\r\n", "", 0},
        {"ZERO.TXT", std::string("before\0after\r\nnext\r\n", 20), "", 0},
        {"LONG.TXT", long_line + "\r\n", "", 0},
        {"A.TXT MISSING.TXT B.TXT", "one\r\ntwo\r\n", "File not found. - 'MISSING.TXT'\r\n", 0},
        {"", "", "Required parameter missing.\r\n", 0},
        {"CON:", "typed\r\n", "", 0},
    };
    // A missing file ends the command: in A.TXT MISSING.TXT B.TXT the text of B.TXT must not
    // appear.
    for (const auto &k : cases) {
        // Each case gets the same standard input, but only CON: reads it. The Ctrl-Z at its end
        // finishes that input and is not copied.
        shell_result r = run_shell(c, c_args("TYPE " + std::string(k.args)), "typed\r\n\x1A");
        EXPECT_EQ(r.out, k.out) << k.args;
        EXPECT_EQ(r.err, k.err) << k.args;
    }
}

TEST(truename, prints_the_true_name)
{
    shell_drive c;
    c.write("Long File Name.txt", "x");
    host_mkdir(c, "SUB");
    // The rest of the line is one name, so blanks need no quotes. An existing file is shown with
    // its stored spelling even when it is given by its short name, while new.txt, which does not
    // exist, comes back in upper case.
    struct {
        const char *line, *out;
    } cases[] = {
        {"TRUENAME", "C:\\SUB\r\n"},
        {"TRUENAME ..\\Long File Name.txt", "C:\\Long File Name.txt\r\n"},
        {"TRUENAME \\LONGFI~1.TXT", "C:\\Long File Name.txt\r\n"},
        {"TRUENAME new.txt", "C:\\SUB\\NEW.TXT\r\n"},
    };
    for (const auto &k : cases) {
        // The session starts in SUB, so relative names resolve from there and both prompts show
        // C:\SUB.
        session_result r = session(c, std::string(k.line) + "\n", {}, "SUB");
        EXPECT_EQ(r.out, "C:\\SUB>" + std::string(k.line) + "\r\n" + k.out + "C:\\SUB>") << k.line;
        EXPECT_EQ(r.err, "") << k.line;
    }
}

TEST(which, finds_what_program_execution_runs)
{
    shell_drive c;
    c.write("BIN/TOOL.EXE", "x");
    c.write("BIN/RUN.BAT", "x");
    c.write("BIN/BOTH.EXE", "x");
    c.write("BIN/BOTH.COM", "x");
    c.write("LOCAL.COM", "x");
    c.write("BIN/LOCAL.COM", "x");
    // C:\NONE does not exist, so the search has to pass over it and go on to C:\BIN.
    std::map<std::string, std::string> env{{"TALMORA_PATH", "C:\\NONE;C:\\BIN"}};
    shell_result r = run_shell(c, c_args("WHICH TOOL run both LOCAL DIR MISSING TOOL.EXE"), "", env);
    // BOTH shows that COM is preferred to EXE within one directory, and LOCAL that the current
    // directory comes before the path. A name without a program file is printed alone, with no
    // tab. Found names keep the spelling they were typed with.
    EXPECT_EQ(r.out,
              "TOOL\tC:\\BIN\\TOOL.EXE\r\n"
              "run\tC:\\BIN\\RUN.BAT\r\n"
              "both\tC:\\BIN\\BOTH.COM\r\n"
              "LOCAL\tC:\\LOCAL.COM\r\n"
              "DIR\r\n"
              "MISSING\r\n"
              "TOOL.EXE\tC:\\BIN\\TOOL.EXE\r\n");
    EXPECT_EQ(r.err, "");
}

} // namespace
