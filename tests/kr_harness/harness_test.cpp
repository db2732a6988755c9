// The commander library's start-up and input through its harness: the
// initialisers' order, the arguments of an exact tail, critical errors
// recorded and reported later, Ctrl-C ignored, and the key and mouse echo
// on a real terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tmux_session.h"
#include "kr_harness_run.h"
#include "scratch_dir.h"

namespace {

struct drive {
    std::string dir;
    drive()
    {
        dir = make_scratch_dir("kr-harness");
        std::filesystem::create_symlink(test_bin("kr_harness"), dir + "/KRH.EXE");
    }
    ~drive()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::string run(const std::string &command, int &status)
{
    std::string out;
    FILE *p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(kr_harness, scenarios_are_listed)
{
    drive d;
    int status;
    std::string out = run("env -i TALMORA_DRIVES=C=" + d.dir + " " + test_bin("kr_harness") + " --list", status);
    EXPECT_EQ(status, 0);
    // One name a line, the first ones the start-up and input scenarios.
    EXPECT_EQ(out.rfind("startup\r\necho\r\ncritical\r\n", 0), 0u) << out;
    for (const char *name : {"crc32", "ini", "inflate", "deflate", "zip-list", "zip-extract", "zip-add", "zip-delete",
                             "zip-info", "dialog", "template", "calendar", "colours", "ems"})
        EXPECT_NE(out.find(std::string("\n") + name + "\r\n"), std::string::npos) << name;
    out = run("env -i TALMORA_DRIVES=C=" + d.dir + " " + test_bin("kr_harness") + " nonsense", status);
    EXPECT_EQ(status, 2);
}

TEST(kr_harness, the_start_up_report_from_an_exact_tail)
{
    drive d;
    int status;
    // The EXEC probe hands the words over as the tail, exactly.
    std::string out = run("cd " + d.dir + " && env -i TALMORA_DRIVES=C=" + d.dir + " " + test_bin("probe_exec")
                              + " run 'C:\\KRH.EXE' startup '\"a' 'b\"' x 'a\"b' 'c\"d' '\"ab\"cd'",
                          status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("INIT handle_flags_init\r\nINIT build_argument_vector\r\nINIT detect_long_names\r\n"
                       "INIT console_init\r\nINIT ems_init\r\nINIT init_key_service\r\nINIT init_delay_calibration\r\n"
                       "INIT init_pointer_device\r\nINIT drive_table_init\r\nINIT init_clipboard_link\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ARGC 7\r\nARG 0 [C:\\KRH.EXE]\r\nARG 1 [startup]\r\nARG 2 [a b]\r\nARG 3 [x]\r\n"
                       "ARG 4 [a\"b c\"d]\r\nARG 5 [ab]\r\nARG 6 [cd]\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("LFN 71\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0"), std::string::npos) << out;
    // Long names stay off on a drive without them.
    out = run("cd " + d.dir + " && env -i TALMORA_DRIVES=C=" + d.dir + ",nolfn " + test_bin("probe_exec")
                  + " run 'C:\\KRH.EXE' startup",
              status);
    EXPECT_NE(out.find("ARGC 2\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LFN 00\r\n"), std::string::npos) << out;
}

// The far heap grows the program's own block up to the top of memory and
// gives it back: with less memory, fewer blocks and "Not enough space".
TEST(kr_harness, the_far_heap_lives_in_the_program_block)
{
    drive d;
    unsigned counts[2] = {};
    const char *memory[2] = {"", "TALMORA_MEMORY=64 "};
    for (int i = 0; i < 2; ++i) {
        int status;
        std::string out =
            run("env -i TALMORA_DRIVES=C=" + d.dir + " " + memory[i] + test_bin("kr_harness") + " heap", status);
        EXPECT_EQ(status, 0) << out;
        unsigned before = 0, after_alloc = 0, freed = 0;
        ASSERT_EQ(std::sscanf(out.c_str(),
                              "BLOCK %u\r\nALLOCATED %u BLOCK %u\r\nERRNO 12 Not enough space\r\nFREED BLOCK %u",
                              &before, &counts[i], &after_alloc, &freed),
                  4)
            << out;
        // 63 paragraphs a block; the heap's end marker takes one more when
        // the start-up has not already set the heap up.
        EXPECT_GE(after_alloc, before + counts[i] * 63);
        EXPECT_GE(freed, before);
        EXPECT_LE(freed, before + 1);
    }
    EXPECT_GT(counts[0], 500u);
    EXPECT_LT(counts[1], 40u);
    EXPECT_GT(counts[1], 0u);
}

// The program search over PATH, and a long name seen with long names on and off.
TEST(kr_harness, program_search_and_names)
{
    drive d;
    std::filesystem::create_directories(d.dir + "/BIN");
    std::ofstream(d.dir + "/BIN/TOOL.EXE") << "tool";
    std::ofstream(d.dir + "/TOOL.COM") << "here";
    std::ofstream(d.dir + "/Long Name.txt") << "long";
    int status;
    const std::string env = "cd " + d.dir + " && env -i TALMORA_PATH='C:\\NOPE;C:\\BIN' TALMORA_DRIVES=C=" + d.dir;
    std::string out = run(env + " " + test_bin("kr_harness") + " which TOOL", status);
    EXPECT_EQ(out, "FOUND TOOL.COM\r\n");
    out = run(env + " " + test_bin("kr_harness") + " which TOOL.EXE", status);
    EXPECT_EQ(out, "FOUND C:\\BIN\\TOOL.EXE\r\n");
    out = run(env + " " + test_bin("kr_harness") + " which " + std::string(125, 'X'), status);
    EXPECT_EQ(out, "NONE 38 Filename too long\r\n");
    EXPECT_EQ(status, 1);
    out = run(env + " " + test_bin("kr_harness") + " names 'LONGNA~1.TXT'", status);
    EXPECT_EQ(out, "FULL C:\\Long Name.txt\r\nSHORT LONGNA~1.TXT\r\nTEXT long\r\n");
    out = run(env + ",nolfn " + test_bin("kr_harness") + " names 'LONGNA~1.TXT'", status);
    EXPECT_EQ(out, "FULL C:\\LONGNA~1.TXT\r\nSHORT LONGNA~1.TXT\r\nTEXT long\r\n");
}

TEST(kr_harness, too_little_memory_is_an_abnormal_termination)
{
    drive d;
    int status;
    std::string out = run("cd " + d.dir + " && env -i TALMORA_DRIVES=C=" + d.dir + " " + test_bin("probe_exec")
                              + " leave 12 run 'C:\\KRH.EXE' startup",
                          status);
    EXPECT_NE(out.find("Abnormal program termination\r\nEXEC 0 TYPE 0 CODE 3"), std::string::npos) << out;
    EXPECT_EQ(out.find("INIT"), std::string::npos) << out;
    out = run("cd " + d.dir + " && env -i TALMORA_DRIVES=C=" + d.dir + " " + test_bin("probe_exec")
                  + " leave 40 run 'C:\\KRH.EXE' startup",
              status);
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0"), std::string::npos) << out;
}

TEST(kr_harness, a_drive_error_is_failed_at_once_and_shown_only_when_asked)
{
    drive d;
    int status;
    std::string out = run("cd " + d.dir + " && env -i 'TALMORA_DRIVES=C=" + d.dir + ";A=,floppy' "
                              + test_bin("kr_harness") + " critical 'A:\\FILE.TXT'",
                          status);
    EXPECT_EQ(status, 0) << out;
    // Drive A: (0), not ready (2), with the flags DOS passed (retry and fail allowed).
    EXPECT_NE(out.find("RECORD drive 0 code 2 flags 1A\r\nDIALOG\r\nANSWER 3\r\nAGAIN 0\r\n"), std::string::npos)
        << out;
    EXPECT_EQ(out.find("OPEN 00"), std::string::npos) << out;
}

TEST(kr_harness, ctrl_c_never_ends_it)
{
    drive d;
    int in[2];
    ASSERT_EQ(pipe(in), 0);
    std::string out_file = d.dir + "/out";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], 0);
        close(in[1]);
        FILE *f = std::fopen(out_file.c_str(), "w");
        dup2(fileno(f), 1);
        std::string drives = "TALMORA_DRIVES=C=" + d.dir, bin = test_bin("kr_harness");
        const char *argv[] = {bin.c_str(), "wait", nullptr};
        const char *envp[] = {drives.c_str(), nullptr};
        execve(bin.c_str(), const_cast<char **>(argv), const_cast<char **>(envp));
        _exit(127);
    }
    close(in[0]);
    auto output = [&] {
        std::ifstream f(out_file);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    for (int i = 0; i < 1500 && output().find("READY") == std::string::npos; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(output().find("READY"), std::string::npos);
    kill(pid, SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(write(in[1], "q", 1), 1);
    close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(output().find("KEY 1071"), std::string::npos) << output();
}

TEST(kr_harness, the_echo_on_a_real_terminal)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    drive d;
    tmux_session t(test_bin("kr_harness") + " echo", 80, 25, {{"TALMORA_DRIVES", "C=" + d.dir}});
    ASSERT_TRUE(t.wait_for("ECHO: keys and mouse")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    t.send_keys("F1 S-F1 M-x C-Left KPEnter C-c");
    t.send_text("\xce\xb1"); // a typed alpha
    ASSERT_TRUE(t.wait_for("KEY 00E0")) << t.capture();
    t.send_bytes("1b 5b 3c 30 3b 31 31 3b 36 4d"); // left button down at column 10, row 5
    ASSERT_TRUE(t.wait_for("MOUSE FFFF 10 5")) << t.capture();
    t.send_bytes("1b 5b 3c 30 3b 31 31 3b 36 6d");
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
    // (the echo is gone with the alternate screen; what it showed was checked while it ran)
}

} // namespace
