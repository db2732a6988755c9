// EXEC end to end: probes on a scratch drive C:, started from Linux under
// env -i; the child attaches to the parent's machine.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

#include "probe_run.h"

namespace {

struct exec_drive : probe::drive {
    void write_file(const std::string &rel, const std::string &text, mode_t mode = 0644)
    {
        std::ofstream(root + "/" + rel, std::ios::binary) << text;
        chmod((root + "/" + rel).c_str(), mode);
    }

    // Runs C:\EXEC.EXE with the words, started from the root of C:.
    int run(const std::vector<std::string> &words, std::string &out, std::vector<std::string> vars = {})
    {
        vars.push_back("TALMORA_UMB=none");
        return drive::run("EXEC.EXE", words, out, vars);
    }
};

TEST_F(exec_drive, child_reads_its_exact_tail_and_environment)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\PSP.EXE", "a", "\"b", "c\"", "--", "env", "C:\\PSP.EXE", "x"}, out, {"HOME=/h"}), 0)
        << out;
    // The parent's environment, copied, with the child's name behind it.
    EXPECT_NE(out.find("TAIL [ a \"b c\"]\nCR yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  HOME=/h\nSTRINGS 1\nNAME C:\\PSP.EXE\nPROGRAM C:\\PSP.EXE\nARGS [ a \"b c\"]\n"),
              std::string::npos)
        << out;
    // A block of the parent's own making; TALMORA_ names in it stay DOS
    // variables and change no setting of the child (it still attaches).
    EXPECT_NE(
        out.find("  A=1\n  B=two words\n  TALMORA_MACHINE_FD=0\n  TALMORA_UMB=bad\nSTRINGS 1\nNAME C:\\PSP.EXE\n"),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("TALMORA_UMB=bad: expected"), std::string::npos) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("PSP ([0-9A-F]{4})\nPARENT ([0-9A-F]{4})")));
    std::string child = m[1], parent = m[2];
    EXPECT_NE(child, parent);
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0 AGAIN 0000\nPSP " + parent + "\n"), std::string::npos) << out;
}

TEST_F(exec_drive, host_programs_get_split_argv_and_the_dos_environment)
{
    write_file("SHOW.SH",
               "#!/bin/sh\nfor a in \"$@\"; do echo \"arg[$a]\"; done\necho \"pwd[$(/bin/pwd)]\"\n"
               "echo \"path[$PATH] home[$HOME]\"\n",
               0755);
    std::string out;
    ASSERT_EQ(run({"cd", "SUB", "run", "C:\\SHOW.SH", "one", "\"two", "words\"", "three"}, out,
                  {"HOME=/h", "TALMORA_PATH=C:\\BIN"}),
              0)
        << out;
    EXPECT_NE(out.find("arg[one]\narg[two words]\narg[three]\npwd[" + root + "/SUB]\npath[C:\\BIN] home[/h]\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0"), std::string::npos) << out;
}

// The machine's descriptor reaches every child, away from the DOS handles.
TEST_F(exec_drive, machine_descriptor_is_no_dos_handle)
{
    write_file("FDS.SH",
               "#!/bin/sh\necho \"fd[$TALMORA_MACHINE_FD]\"\n"
               "for h in 3 4 5 19; do readlink /proc/$$/fd/$h; done | grep -c memfd\n",
               0755);
    std::string out;
    ASSERT_EQ(run({"run", "C:\\FDS.SH"}, out), 0) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("fd\\[([0-9]+)\\]\n0\n"))) << out;
    EXPECT_GE(std::stoi(m[1]), 20);
}

TEST_F(exec_drive, exec_errors)
{
    write_file("DOS.EXE", std::string("MZ\x90\0\3\0\0\0", 8), 0755);
    write_file("RAW.COM", std::string("\xB4\x4C\xCD\x21", 4), 0755);
    {
        std::ifstream elf("/bin/true", std::ios::binary);
        write_file("PLAIN.EXE", std::string(std::istreambuf_iterator<char>(elf), {}), 0644);
    }
    struct error_case {
        const char *path;
        unsigned err;
    } cases[] = {
        {"C:\\DOS.EXE", 11},     {"C:\\RAW.COM", 11},  {"C:\\NONE.EXE", 2},
        {"C:\\NODIR\\X.EXE", 3}, {"C:\\PLAIN.EXE", 5}, {"C:\\SUB", 5},
    };
    for (const error_case &c : cases) {
        SCOPED_TRACE(c.path);
        std::string out;
        ASSERT_EQ(run({"run", c.path, "--", "run", "C:\\MEM.EXE"}, out), 0) << out;
        EXPECT_NE(out.find("EXEC " + std::to_string(c.err) + " TYPE 0 CODE 0"), std::string::npos) << out;
        // A failed EXEC leaves nothing behind: the next child gets the same place.
        EXPECT_NE(out.find("0202  M    0203  0010  EXEC\n0213  M    0216  0001  MEM\n"), std::string::npos) << out;
    }
}

// The host failing to start the child: no process (fork) is no memory, an
// image the host refuses (execve, in the child) gives that refusal's error.
// The counts are each process's own, so every child's execve fails.
TEST_F(exec_drive, host_failures_to_start_the_child)
{
    struct {
        const char *fault;
        unsigned err;
        unsigned then; // the second EXEC
    } cases[] = {{"fork:1:EIO", 8, 0}, {"execve:1:EACCES", 5, 5}, {"execve:1:ENOENT", 2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        std::string out;
        ASSERT_EQ(
            run({"run", "C:\\MEM.EXE", "--", "run", "C:\\MEM.EXE"}, out, {std::string("TALMORA_FAULT=") + c.fault}), 0)
            << out;
        std::string first = "EXEC " + std::to_string(c.err) + " TYPE 0 CODE 0 AGAIN 0000\n";
        std::string second = "EXEC " + std::to_string(c.then) + " TYPE 0 CODE 0 AGAIN 0000\n";
        size_t at = out.find(first);
        ASSERT_NE(at, std::string::npos) << out;
        EXPECT_NE(out.find(second, at + first.size()), std::string::npos) << out;
    }
}

// A child whose int 24h handler answers Abort ends there; its parent sees
// termination type 2 (critical error).
TEST_F(exec_drive, abort_from_int24h_is_termination_type_2)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\EXEC.EXE", "abort", "A:\\X.TXT", "exit", "7"}, out,
                  {"TALMORA_DRIVES=C=" + root + ";A=,floppy,notready", "TALMORA_UMB=none"}),
              0)
        << out;
    EXPECT_EQ(out.find("OPEN "), std::string::npos) << "the open does not come back: " << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 2 CODE 0 AGAIN 0000\n"), std::string::npos) << out;
}

// Files written through DOS carry no execute bit; a script still runs, through
// the interpreter its first line names (with that line's argument).
TEST_F(exec_drive, script_without_execute_bit_runs_through_its_interpreter)
{
    write_file("PLAIN.COM", "#!/bin/sh -u\r\necho \"hi[$1]\"\n", 0644);
    std::string out;
    ASSERT_EQ(run({"run", "C:\\PLAIN.COM", "there"}, out), 0) << out;
    EXPECT_NE(out.find("hi[there]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0"), std::string::npos) << out;
}

TEST_F(exec_drive, no_memory_for_the_child_is_error_8)
{
    std::string out;
    ASSERT_EQ(run({"hog", "run", "C:\\MEM.EXE"}, out), 0) << out;
    EXPECT_NE(out.find("EXEC 8 TYPE 0 CODE 0"), std::string::npos) << out;
}

TEST_F(exec_drive, child_sees_the_parents_blocks_and_its_own)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\MEM.EXE"}, out), 0) << out;
    // The parent's environment and PSP, then the child's environment and PSP.
    EXPECT_NE(out.find("PSP 0216\n"
                       "MCB   TYPE OWNER SIZE  NAME\n"
                       "0100  M    0008  00FF  SD\n"
                       "0200  M    0203  0001  EXEC\n"
                       "0202  M    0203  0010  EXEC\n"
                       "0213  M    0216  0001  MEM\n"
                       "0215  M    0216  0010  MEM\n"
                       "0226  Z    0000  9DD9  \n"),
              std::string::npos)
        << out;
}

// What LOADHIGH does: with the UMBs linked and upper memory first, the child
// loads in the first upper region and sees the settings.
TEST_F(exec_drive, child_loads_high_under_an_upper_strategy)
{
    std::string out;
    ASSERT_EQ(drive::run("EXEC.EXE", {"link", "1", "strategy", "80", "run", "C:\\MEM.EXE"}, out), 0) << out;
    EXPECT_NE(out.find("LINK 0\nSTRATEGY 0\nPSP C803\n"), std::string::npos) << out;
    EXPECT_NE(out.find("9FFF  M    0008  2800  SC\n"
                       "C800  M    C803  0001  MEM\n"
                       "C802  M    C803  0010  MEM\n"
                       "C813  M    0000  0FEC  \n"
                       "D800  M    0008  07FF  SC\n"
                       "E000  Z    0000  0FFF  \n"
                       "STRATEGY 0080 LINK 1\n"),
              std::string::npos)
        << out;
}

TEST_F(exec_drive, resident_child_stays_in_the_chain)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\TSR.EXE", "30", "--", "run", "C:\\MEM.EXE"}, out), 0) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 3 CODE 0"), std::string::npos) << out;
    // The resident PSP block kept 30h paragraphs and its environment.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("resident ([0-9A-F]{4})"))) << out;
    std::string psp = m[1];
    EXPECT_NE(out.find(psp + "  0030  TSR\n"), std::string::npos) << out;
    EXPECT_NE(out.find(psp + "  0001  TSR\n"), std::string::npos) << out;
}

TEST_F(exec_drive, resident_child_keeps_every_block_it_owns)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\TSR.EXE", "8", "5", "--", "run", "C:\\MEM.EXE"}, out), 0) << out;
    EXPECT_NE(out.find("resident 0216\n"), std::string::npos) << out;
    // Fewer paragraphs than the PSP itself keep the PSP.
    EXPECT_NE(out.find("0213  M    0216  0001  TSR\n"
                       "0215  M    0216  0010  TSR\n"
                       "0226  M    0216  0005  TSR\n"
                       "022C  M    022F  0001  MEM\n"),
              std::string::npos)
        << out;
}

TEST_F(exec_drive, ordinary_child_frees_its_blocks)
{
    std::string out;
    ASSERT_EQ(run({"run", "C:\\EXEC.EXE", "exit", "7", "--", "run", "C:\\MEM.EXE"}, out), 0) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 7 AGAIN 0000"), std::string::npos) << out;
    EXPECT_NE(out.find("0213  M    0216  0001  MEM\n"), std::string::npos) << out; // the same place again
}

TEST_F(exec_drive, child_changes_directory_for_the_parent)
{
    std::string out;
    ASSERT_EQ(run({"cwd", "run", "C:\\EXEC.EXE", "cd", "SUB", "--", "cwd"}, out), 0) << out;
    EXPECT_NE(out.find("CWD C:\\\n"), std::string::npos) << out;
    EXPECT_NE(out.find("CD 0\nEXEC 0 TYPE 0 CODE 0 AGAIN 0000\nPSP 0203\nCWD C:\\SUB\n"), std::string::npos) << out;
}

// The clock is the machine's: a date one program sets, the others see.
TEST_F(exec_drive, date_set_by_one_program_is_seen_by_the_others)
{
    std::string out;
    ASSERT_EQ(run({"setdate", "2031", "7", "4", "run", "C:\\EXEC.EXE", "date"}, out), 0) << out;
    EXPECT_NE(out.find("SETDATE 0\nDATE 2031-07-04 5\n"), std::string::npos) << out;
    ASSERT_EQ(run({"run", "C:\\EXEC.EXE", "setdate", "2030", "1", "2", "--", "date"}, out), 0) << out;
    EXPECT_NE(out.find("SETDATE 0\nEXEC 0 TYPE 0 CODE 0 AGAIN 0000\nPSP 0203\nDATE 2030-01-02 3\n"), std::string::npos)
        << out;
    ASSERT_EQ(run({"date"}, out, {"TALMORA_CLOCK=2001-02-03 04:05:06"}), 0);
    EXPECT_EQ(out, "DATE 2001-02-03 6\n");
}

// Starts "EXEC.EXE run C:\EXEC.EXE WORDS... wait -- AFTER..." in the
// background; for each step sends its signal to the child and waits until
// the parent's output holds the step's text. Returns that output.
struct signal_step {
    int sig;
    const char *until;
};

std::string signal_child(exec_drive &d, const std::vector<std::string> &child_words,
                         const std::vector<signal_step> &steps, const std::string &after = "")
{
    std::string out_file = d.root + "/out.txt";
    std::string cmd = "cd " + probe::quote(d.root) + " && env -i TALMORA_DRIVES=C=" + probe::quote(d.root) + " "
        + probe::quote(d.root + "/EXEC.EXE") + " run C:\\EXEC.EXE";
    for (const std::string &w : child_words) cmd += " " + w;
    cmd += " wait -- " + after + " > " + probe::quote(out_file) + " 2>&1 &";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    auto output = [&] {
        std::ifstream in(out_file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto wait_for = [&](const char *what) {
        for (int i = 0; i < 1500 && output().find(what) == std::string::npos; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    wait_for("PID ");
    std::smatch m;
    std::string text = output();
    if (!std::regex_search(text, m, std::regex("PID ([0-9]+)\n"))) {
        ADD_FAILURE() << "the child did not start: " << text;
        return text;
    }
    int pid = std::stoi(m[1]);
    for (const signal_step &step : steps) {
        kill(pid, step.sig);
        wait_for(step.until);
    }
    return output();
}

TEST_F(exec_drive, child_killed_by_sigint_ends_with_type_1)
{
    std::string out = signal_child(*this, {}, {{SIGINT, "PSP 0203"}});
    EXPECT_NE(out.find("EXEC 0 TYPE 1 CODE 0"), std::string::npos) << out;
}

TEST_F(exec_drive, int23_handler_that_asks_to_end_gives_type_1)
{
    std::string out = signal_child(*this, {"break"}, {{SIGQUIT, "CTRLBREAK"}}, "ctrlbreak");
    EXPECT_NE(out.find("^C"), std::string::npos) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 1 CODE 0"), std::string::npos) << out;
    // Ctrl-Break is noted in the BIOS data area the parent shares.
    EXPECT_NE(out.find("CTRLBREAK 1"), std::string::npos) << out;
}

TEST_F(exec_drive, int23_handler_that_goes_on_keeps_the_program)
{
    std::string out =
        signal_child(*this, {"count"}, {{SIGINT, "BREAKS 1"}, {SIGINT, "BREAKS 2"}, {SIGKILL, "PSP 0203"}});
    EXPECT_NE(out.find("^C\r\nBREAKS 1\n^C\r\nBREAKS 2\n"), std::string::npos) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 137"), std::string::npos) << out;
}

TEST_F(exec_drive, crash_is_not_a_success)
{
    std::string out = signal_child(*this, {}, {{SIGKILL, "PSP 0203"}});
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 137"), std::string::npos) << out;
}

} // namespace
