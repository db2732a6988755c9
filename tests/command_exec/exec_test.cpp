// Programs started by the shell as a user starts them: which file runs for
// a name, what the program gets (argv, PSP tail, FCBs, CMDLINE, the
// environment) and the exit code /Z reports afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

std::string bad_command(const std::string &name) { return "Bad command or file name - \"" + name + "\"\r\n"; }

// A host program that names itself when it runs.
std::string tag_program(const std::string &tag) { return "#!/bin/sh\necho ran:" + tag + "\n"; }

// The argument probe as X.COM (or another name) on the drive.
void put_probe(const shell_drive &drive, const std::string &name)
{
    std::filesystem::path target = drive.root + "/" + name;
    std::filesystem::create_directories(target.parent_path());
    std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_args", target);
}

// An FCB as the probe prints it: drive, name and extension blank-padded.
std::string fcb(unsigned drive, std::string name, std::string ext)
{
    name.resize(8, ' ');
    ext.resize(3, ' ');
    return std::to_string(drive) + " " + name + " " + ext;
}

// The lines of the probe's output that start with prefix.
std::vector<std::string> lines_with(const std::string &out, const std::string &prefix)
{
    std::vector<std::string> found;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        at = end + 1;
    }
    return found;
}

TEST(search, which_file_runs_for_a_name)
{
    struct {
        const char *what;
        std::map<std::string, std::string> files;
        const char *path;
        std::string line;
        std::string ran;     // the tag printed, "" when nothing may run
        std::string bad;     // the name message 16 names, "" for none
        bool batch_expected; // the batch file is the one started
    } cases[] = {
        {"a batch file in the current directory beats a program on PATH",
         {{"PROG.BAT", "@ECHO batch ran\r\n"}, {"BIN/PROG.COM", tag_program("path-com")}},
         "C:\\BIN",
         "PROG",
         "",
         "",
         true},
        {".EXE beats .BAT in one directory",
         {{"BIN/PROG.BAT", "@ECHO batch ran\r\n"}, {"BIN/PROG.EXE", tag_program("exe")}},
         "C:\\BIN",
         "PROG",
         "exe",
         "",
         false},
        {".COM beats .EXE in one directory",
         {{"PROG.EXE", tag_program("exe")}, {"PROG.COM", tag_program("com")}},
         "",
         "prog",
         "com",
         "",
         false},
        {"every candidate of the current directory comes before PATH",
         {{"PROG.BAT", "@ECHO batch ran\r\n"}, {"BIN/PROG.COM", tag_program("path-com")}},
         "C:\\BIN",
         "PROG.COM",
         "path-com",
         "",
         false},
        {"PATH in order, empty elements skipped, a trailing backslash kept",
         {{"TWO/PROG.EXE", tag_program("two")}, {"THREE/PROG.COM", tag_program("three")}},
         ";C:\\ONE;;C:\\TWO\\;C:\\THREE",
         "PROG",
         "two",
         "",
         false},
        {"a drive letter is not searched along PATH",
         {{"BIN/PROG.COM", tag_program("path-com")}},
         "C:\\BIN",
         "C:PROG",
         "",
         "C:PROG",
         false},
        {"a name from the root is not searched along PATH",
         {{"BIN/T/PROG.COM", tag_program("bin-t")}},
         "C:\\BIN",
         "\\T\\PROG",
         "",
         "\\T\\PROG",
         false},
        {"a relative path is searched along PATH",
         {{"BIN/T/PROG.COM", tag_program("bin-t")}},
         "C:\\BIN",
         "T\\PROG",
         "bin-t",
         "",
         false},
        {"a file that is no program", {{"README.TXT", "text\r\n"}}, "", "README.TXT", "", "README.TXT", false},
        {"a directory is no candidate",
         {{"PROG.COM/X", "x"}, {"BIN/PROG.COM", tag_program("path-com")}},
         "C:\\BIN",
         "PROG",
         "path-com",
         "",
         false},
        {"wildcards are refused", {{"PROG.COM", tag_program("com")}}, "", "PR?G", "", "PR?G", false},
        {"a digit and a colon is a program name", {}, "", "1:", "", "1:", false},
        {"nothing found", {}, "C:\\BIN", "NOSUCH", "", "NOSUCH", false},
    };
    for (const auto &k : cases) {
        shell_drive drive;
        for (const auto &[path, content] : k.files) drive.write(path, content);
        std::map<std::string, std::string> env;
        if (*k.path) env["TALMORA_PATH"] = k.path;
        shell_result r = run_shell(drive, {"/C", k.line}, "", env);
        std::string ran = k.ran.empty() ? "ran:" : "ran:" + k.ran + "\n";
        EXPECT_EQ(r.out.find(ran) != std::string::npos, !k.ran.empty()) << k.what << ": " << r.out;
        if (!k.bad.empty())
            EXPECT_EQ(r.err, bad_command(k.bad)) << k.what;
        else if (k.batch_expected)
            // the batch interpreter's plain form refuses what it is handed
            EXPECT_TRUE(r.out.find("batch ran") != std::string::npos || r.err == "Not implemented yet.\r\n")
                << k.what << ": " << r.out << r.err;
        else
            EXPECT_EQ(r.err, "") << k.what;
    }
}

TEST(search, a_drive_name_changes_the_drive)
{
    shell_drive drive;
    drive.write("FD/KEEP", "");
    std::string drives = "C=" + drive.root + ";A=" + drive.root + "/FD";
    shell_result r = run_shell(drive, {}, "A:\nq:\n", {{"TALMORA_DRIVES", drives}});
    EXPECT_EQ(after_banner(r.out), "C:\\>A:\r\nA:\\>q:\r\nA:\\>");
    EXPECT_EQ(r.err, "Invalid drive Q:\r\n");
}

TEST(tails, length_byte_and_cmdline_for_long_tails)
{
    shell_drive drive;
    put_probe(drive, "ARGS.COM");
    for (size_t length : {size_t(125), size_t(126), size_t(127), size_t(200)}) {
        std::string tail = " ";
        while (tail.size() < length) tail += char('a' + tail.size() % 26);
        // the second run has a short tail: CMDLINE must be gone by then
        shell_result r = run_shell(drive, {}, "args" + tail + "\nARGS short\n");
        std::vector<std::string> tails = lines_with(r.out, "tail "), cmdlines = lines_with(r.out, "env CMDLINE=");
        ASSERT_EQ(tails.size(), 2u) << length << r.out << r.err;
        size_t kept = std::min<size_t>(length, 126);
        EXPECT_EQ(tails[0], "tail " + std::to_string(kept) + " [" + tail.substr(0, kept) + "] CR") << length;
        EXPECT_EQ(tails[1], "tail 6 [ short] CR") << length;
        if (length > 125) {
            ASSERT_EQ(cmdlines.size(), 1u) << length << r.out;
            EXPECT_EQ(cmdlines[0], "env CMDLINE=args" + tail) << length;
        } else {
            EXPECT_TRUE(cmdlines.empty()) << length << r.out;
        }
        EXPECT_EQ(r.err, "") << length;
    }
}

TEST(tails, a_full_psp_tail_leaves_the_memory_behind_the_psp_alone)
{
    // The CR of a 126-character tail is the PSP's last byte; anything
    // written behind it lands on the next memory block's header, and the
    // next EXEC then fails.
    shell_drive drive;
    put_probe(drive, "ARGS.COM");
    std::string tail = " " + std::string(125, 'x');
    shell_result r = run_shell(drive, {"/Z"}, "ARGS" + tail + "\nARGS again\n");
    std::vector<std::string> reports = lines_with(r.out, "Exit code");
    ASSERT_EQ(reports.size(), 2u) << r.out;
    EXPECT_EQ(reports[0], "Exit code (ERRORLEVEL): 0, reason: 0 (terminated normally)");
    EXPECT_EQ(reports[1], "Exit code (ERRORLEVEL): 0, reason: 0 (terminated normally)");
    EXPECT_EQ(lines_with(r.out, "tail 6 [ again]").size(), 1u) << r.out;
}

TEST(tails, argv_fcbs_and_environment)
{
    shell_drive drive;
    put_probe(drive, "ARGS.EXE");
    struct {
        std::string args;
        std::vector<std::string> argv;
        std::string fcb1, fcb2;
    } cases[] = {
        {" c:foo.txt *.c", {"argv 1 [c:foo.txt]", "argv 2 [*.c]"}, fcb(3, "FOO", "TXT"), fcb(0, "????????", "C")},
        {" q:x.y second", {"argv 1 [q:x.y]", "argv 2 [second]"}, fcb(17, "X", "Y"), fcb(0, "", "")}, // no Q:
        {" /w name", {"argv 1 [/w]", "argv 2 [name]"}, fcb(0, "", ""), fcb(0, "", "")},
        {" one,two \"a b\"", {"argv 1 [one,two]", "argv 2 [a b]"}, fcb(0, "ONE", ""), fcb(0, "TWO", "")},
    };
    for (const auto &k : cases) {
        shell_result r = run_shell(drive, {}, "ARGS" + k.args + "\n", {{"DOSDIR", "C:\\TALM"}});
        EXPECT_EQ(lines_with(r.out, "argv "), k.argv) << k.args;
        EXPECT_EQ(lines_with(r.out, "fcb1 "), std::vector<std::string>{"fcb1 " + k.fcb1}) << k.args;
        EXPECT_EQ(lines_with(r.out, "fcb2 "), std::vector<std::string>{"fcb2 " + k.fcb2}) << k.args;
        EXPECT_EQ(lines_with(r.out, "env DOSDIR="), std::vector<std::string>{"env DOSDIR=C:\\TALM"}) << k.args;
        EXPECT_EQ(lines_with(r.out, "env COMSPEC=").size(), 1u) << r.out;
    }
}

TEST(exit_codes, the_z_report_after_each_program)
{
    shell_drive drive;
    drive.write("THREE.COM", "#!/bin/sh\nexit 3\n");
    drive.write("MZ.EXE", std::string("MZ\x90\0\3\0\0\0", 8));
    drive.write("CTRLC.COM", "#!/bin/sh\nkill -INT $$\nsleep 30\n");
    drive.write("KILLED.COM", "#!/bin/sh\nkill -TERM $$\nsleep 30\n");
    shell_result r = run_shell(drive, {"/Z"}, "THREE\nMZ\nKILLED\nCTRLC\n");
    EXPECT_EQ(lines_with(r.out, "Exit code"),
              (std::vector<std::string>{
                  "Exit code (ERRORLEVEL): 3, reason: 0 (terminated normally)",
                  "Exit code (ERRORLEVEL): 11, reason: 65535 (DOS API error)",
                  "Exit code (ERRORLEVEL): 143, reason: 0 (terminated normally)",
                  "Exit code (ERRORLEVEL): 95, reason: 1 (terminated by ^Break)",
              }))
        << r.out;
    EXPECT_EQ(r.err, "");
    // without /Z nothing is reported, a failed EXEC included
    r = run_shell(drive, {}, "THREE\nMZ\n");
    EXPECT_EQ(after_banner(r.out), "C:\\>THREE\r\nC:\\>MZ\r\nC:\\>");
    EXPECT_EQ(r.err, "");
}

TEST(strings, released_around_a_program_unless_msg_or_parked_in_xms)
{
    // A program takes the shell's file away. Without XMS and without /MSG
    // the next message must be loaded again and cannot be; with /MSG it is
    // still there; with XMS it comes back from the swap block.
    shell_drive drive;
    std::filesystem::create_directories(drive.root + "/TOOLS");
    drive.write("GONE.COM", "#!/bin/sh\nrm -f TOOLS/COMMAND.COM\n");
    const struct {
        bool keep, xms;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const auto &c : cases) {
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/TOOLS/COMMAND.COM",
                                   std::filesystem::copy_options::overwrite_existing);
        std::vector<std::string> args = {"C:\\TOOLS"};
        if (c.keep) args.push_back("/MSG");
        shell_result r = run_shell(drive, args, "NOSUCH\nGONE\nNOSUCH\n", {{"TALMORA_XMS", c.xms ? "16384" : "0"}});
        std::string first = bad_command("NOSUCH");
        ASSERT_EQ(r.err.compare(0, first.size(), first), 0) << r.err;
        std::string after = r.err.substr(first.size());
        if (c.keep || c.xms)
            EXPECT_EQ(after, first) << "/MSG " << c.keep << ", XMS " << c.xms;
        else
            EXPECT_NE(after, first) << "the strings were read again from the file that is gone";
    }
}

} // namespace
