// Buffered input on a real terminal (tmux): the terminal's line mode
// echoes the line once; the machine adds no echo of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstring>
#include <thread>

#include "probe_run.h"

namespace {

struct terminal : probe::drive {
    std::string socket;
    void SetUp() override
    {
        drive::SetUp();
        socket = "talmora-" + std::to_string(getpid());
    }
    void TearDown() override
    {
        sh("tmux -L " + socket + " kill-server 2>/dev/null");
        // The server leaves its socket behind.
        const char *dir = std::getenv("TMUX_TMPDIR");
        std::remove(((dir && *dir ? dir : "/tmp") + ("/tmux-" + std::to_string(getuid())) + "/" + socket).c_str());
        drive::TearDown();
    }
    static int sh(const std::string &cmd) { return std::system(cmd.c_str()); }
    std::string screen()
    {
        std::string file = probe::temp_file("");
        sh("tmux -L " + socket + " capture-pane -p -t t > " + probe::quote(file) + " 2>/dev/null");
        std::string text;
        if (FILE *f = std::fopen(file.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        std::remove(file.c_str());
        return text;
    }
    bool wait_for(const std::string &what)
    {
        for (int i = 0; i < 1500; i++) {
            if (screen().find(what) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Waits until the program has put the pane's terminal out of line mode,
    // that is, it reads keys. Keys sent before then reach the terminal in line
    // mode: it echoes them itself, turns Enter into a new line and Ctrl-C
    // into a signal.
    bool wait_reading()
    {
        std::string file = probe::temp_file("");
        bool raw = false;
        for (int i = 0; i < 1500 && !raw; i++) {
            if (i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            sh("stty -a -F \"$(tmux -L " + socket + " display-message -p -t t '#{pane_tty}')\" > " + probe::quote(file)
               + " 2>/dev/null");
            if (FILE *f = std::fopen(file.c_str(), "rb")) {
                char buf[4096];
                size_t n = std::fread(buf, 1, sizeof buf - 1, f);
                buf[n] = 0;
                raw = std::strstr(buf, "-icanon") != nullptr;
                std::fclose(f);
            }
        }
        std::remove(file.c_str());
        return raw;
    }
};

TEST_F(terminal, line_input_is_echoed_once)
{
    std::string cmd = "cd " + probe::quote(root) + " && echo READY && env -i TALMORA_DRIVES=C=" + probe::quote(root)
        + " " + probe::quote(root + "/EXEC.EXE") + " read; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("READ>")) << screen();
    ASSERT_TRUE(wait_reading()) << screen();
    sh("tmux -L " + socket + " send-keys -t t abc Enter");
    ASSERT_TRUE(wait_for("LINE 3 [abc] CR 1")) << screen();
    std::string text = screen();
    size_t count = 0;
    for (size_t at = text.find("abc"); at != std::string::npos; at = text.find("abc", at + 1)) count++;
    EXPECT_EQ(count, 2u) << text; // the terminal's echo and the probe's report
}

// Keys typed on a real terminal: int 16h gets whole key codes, 07h the
// character, or 00h and the scan code of an extended key.
TEST_F(terminal, keys_are_read_raw_and_decoded)
{
    std::string cmd = "cd " + probe::quote(root) + " && env -i TALMORA_DRIVES=C=" + probe::quote(root) + " "
        + probe::quote(root + "/EXEC.EXE") + " keys 3; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("READY")) << screen();
    ASSERT_TRUE(wait_reading()) << screen();
    sh("tmux -L " + socket + " send-keys -t t Up a F1");
    ASSERT_TRUE(wait_for("KEY 3B00")) << screen();
    ASSERT_TRUE(wait_reading()) << screen();
    sh("tmux -L " + socket + " send-keys -t t Escape Down");
    ASSERT_TRUE(wait_for("CHAR 50")) << screen();
    std::string text = screen();
    EXPECT_NE(text.find("KEY 4800\nKEY 1E61\nKEY 3B00\nCHAR 1B\nCHAR 00\nCHAR 50\n"), std::string::npos) << text;
}

// Output to the console device moves the BIOS cursor; output to a file does not.
TEST_F(terminal, console_output_moves_the_bios_cursor)
{
    std::string cmd = "cd " + probe::quote(root) + " && env -i TALMORA_DRIVES=C=" + probe::quote(root) + " "
        + probe::quote(root + "/EXEC.EXE") + " cursor hello; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("COL ")) << screen();
    EXPECT_NE(screen().find("hello\nCOL 5\n"), std::string::npos) << screen();
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"cursor", "hello"}, out), 0);
    EXPECT_EQ(out, "hello\nCOL 0\n");
}

// DOS's line editing at a terminal: BS, Ctrl-C (int 23h, the line starts
// again), Esc (the line is dropped) and F3 (the last line copied).
TEST_F(terminal, buffered_input_edits_the_line)
{
    std::string cmd = "cd " + probe::quote(root) + " && env -i TALMORA_DRIVES=C=" + probe::quote(root) + " "
        + probe::quote(root + "/EXEC.EXE") + " count read read; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("READ>")) << screen();
    ASSERT_TRUE(wait_reading()) << screen();
    sh("tmux -L " + socket + " send-keys -t t abx BSpace c Enter");
    ASSERT_TRUE(wait_for("LINE 3 [abc] CR 1 BREAKS 0")) << screen();
    ASSERT_TRUE(wait_for("BREAKS 0\nREAD>")) << screen();
    ASSERT_TRUE(wait_reading()) << screen();
    sh("tmux -L " + socket + " send-keys -t t zz C-c q Escape F3 Enter");
    ASSERT_TRUE(wait_for("BREAKS 1")) << screen();
    std::string text = screen();
    EXPECT_NE(text.find("zz^C\nq\\\nabc\n\nLINE 3 [abc] CR 1 BREAKS 1"), std::string::npos) << text;
}

// Ctrl-C while 3Fh waits for a line on the terminal in line mode reaches
// the program's int 23h at once, as DOS's console input checks for it; the
// read then goes on and returns the line typed after.
TEST_F(terminal, ctrl_c_during_a_console_read_runs_int_23h_at_once)
{
    std::string pid_file = root + "/pid";
    // The shell around the probe ignores the terminal's SIGINT, so the pane stays.
    std::string cmd = "cd " + probe::quote(root) + " && trap '' INT && (sh -c 'echo $$ > " + pid_file
        + "; exec env -i TALMORA_DRIVES=C=" + root + " " + root + "/EXEC.EXE tell hread'); sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("HREAD>")) << screen();
    int pid = 0;
    for (int i = 0; i < 1500 && !pid; i++) {
        if (FILE *f = std::fopen(pid_file.c_str(), "r")) {
            if (std::fscanf(f, "%d", &pid) != 1) pid = 0;
            std::fclose(f);
        }
        if (!pid) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(pid, 0);
    // Ctrl-C once the probe waits inside read(2) on descriptor 0: sent before,
    // it would only be seen when the read began, not break a waiting one.
    bool in_read = false;
    std::string syscall_file = "/proc/" + std::to_string(pid) + "/syscall";
    for (int i = 0; i < 1500 && !in_read; i++) {
        if (i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (FILE *f = std::fopen(syscall_file.c_str(), "r")) {
            char buf[64] = {};
            in_read = std::fgets(buf, sizeof buf, f) && std::strncmp(buf, "0 0x0 ", 6) == 0;
            std::fclose(f);
        }
    }
    ASSERT_TRUE(in_read) << screen();
    sh("tmux -L " + socket + " send-keys -t t C-c");
    ASSERT_TRUE(wait_for("BREAK 1")) << screen();
    EXPECT_EQ(screen().find("HLINE"), std::string::npos) << screen(); // the read still waits
    // The terminal's line mode echoed "^C" itself; DOS's echo adds only the line end.
    std::string text = screen();
    EXPECT_NE(text.find("HREAD>^C\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("^C^C"), std::string::npos) << text;
    sh("tmux -L " + socket + " send-keys -t t abc Enter");
    ASSERT_TRUE(wait_for("HLINE 0 [abc] BREAKS 1")) << screen();
}

// A prompt the C runtime writes to the terminal without a line end shows
// before the program waits for the answer.
TEST_F(terminal, a_prompt_without_line_end_shows_before_the_read)
{
    std::string cmd = "cd " + probe::quote(root) + " && env -i TALMORA_DRIVES=C=" + probe::quote(root) + " "
        + probe::quote(root + "/EXEC.EXE") + " prompt; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    ASSERT_TRUE(wait_for("Your choice:")) << screen(); // the pane drops the trailing blank
    sh("tmux -L " + socket + " send-keys -t t 2 Enter");
    ASSERT_TRUE(wait_for("CHOICE [2]")) << screen();
    EXPECT_NE(screen().find("Your choice: 2\nCHOICE [2]\n"), std::string::npos) << screen();
}

// A program ended by a signal while it reads a line leaves the terminal in
// line mode again.
TEST_F(terminal, a_killed_reader_leaves_the_terminal_cooked)
{
    std::string pid_file = root + "/pid", stty_file = root + "/stty";
    std::string cmd = "cd " + probe::quote(root) + " && (sh -c 'echo $$ > " + pid_file
        + "; exec env -i TALMORA_DRIVES=C=" + root + " " + root + "/EXEC.EXE read'); stty -a > "
        + probe::quote(stty_file) + "; sleep 5";
    ASSERT_EQ(sh("tmux -L " + socket + " -f /dev/null new-session -d -s t -x 80 -y 25 " + probe::quote(cmd)), 0);
    int pid = 0;
    for (int i = 0; i < 1500 && !pid; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (FILE *f = std::fopen(pid_file.c_str(), "r")) {
            if (std::fscanf(f, "%d", &pid) != 1) pid = 0;
            std::fclose(f);
        }
    }
    ASSERT_NE(pid, 0);
    ASSERT_TRUE(wait_reading()) << screen();
    kill(pid, SIGTERM);
    std::string stty;
    for (int i = 0; i < 1500 && stty.find("icanon") == std::string::npos; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (FILE *f = std::fopen(stty_file.c_str(), "r")) {
            char buf[4096];
            size_t n = std::fread(buf, 1, sizeof buf, f);
            stty.assign(buf, n);
            std::fclose(f);
        }
    }
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
}

} // namespace
