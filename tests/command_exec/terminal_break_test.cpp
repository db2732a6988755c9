// Ctrl-C on a real terminal (tmux): it ends the program the shell runs,
// with ERRORLEVEL 95, and at the prompt afterwards it only counts: the
// shell goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "shell_run.h"

namespace {

std::string run_text(const std::string &command)
{
    std::string out;
    if (FILE *p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct terminal_session {
    std::string socket;

    explicit terminal_session(const shell_drive &drive)
    {
        socket = drive.base + "/tmux"; // removed with the drive
        std::string shell = std::string(TALMORA_BIN_DIR) + "/command /Z";
        std::string inner = "cd '" + drive.root + "' && env -i TERM=xterm TALMORA_DRIVES=C=" + drive.root + " " + shell
            + "; echo SHELL-ENDED:$?; sleep 30";
        tmux("new-session -d -x 80 -y 25 \"" + inner + "\"");
    }
    ~terminal_session() { tmux("kill-server"); }

    std::string tmux(const std::string &args)
    {
        return run_text("tmux -S '" + socket + "' -f /dev/null " + args + " 2>/dev/null");
    }
    std::string screen() { return tmux("capture-pane -p"); }
    void type(const std::string &keys)
    {
        tmux("send-keys -l '" + keys + "'");
        tmux("send-keys Enter");
    }
    // Waits until the screen shows text; the limit only ends a hung run.
    bool wait_for(const std::string &text)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST(terminal_break, ends_the_program_and_only_counts_at_the_prompt)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("SLEEPER.COM", "#!/bin/sh\necho started\nsleep 60\n");
    terminal_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("SLEEPER");
    ASSERT_TRUE(t.wait_for("started")) << t.screen();
    t.tmux("send-keys C-c");
    ASSERT_TRUE(t.wait_for("Exit code (ERRORLEVEL): 95, reason: 1 (terminated by ^Break)")) << t.screen();
    // a Ctrl-C at the prompt after a program must not end the shell
    t.tmux("send-keys C-c");
    t.type("ECHO still here");
    ASSERT_TRUE(t.wait_for("\nstill here")) << t.screen();
    EXPECT_EQ(t.screen().find("SHELL-ENDED"), std::string::npos) << t.screen();
    t.type("EXIT");
    EXPECT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
}

} // namespace
