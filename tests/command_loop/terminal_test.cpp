// bin/command on a real terminal (tmux): lines typed at the prompt run
// through DOS buffered input, and EXIT ends the shell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

class terminal_session {
public:
    explicit terminal_session(const shell_drive &drive)
    {
        socket = drive.base + "/tmux"; // removed with the drive
        std::string shell = std::string(TALMORA_BIN_DIR) + "/command";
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
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string socket;
};

TEST(terminal, typed_lines_run_until_exit)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    terminal_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO hi there");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO hi there\nhi there\nC:\\>")) << t.screen();
    t.type("EXIT");
    EXPECT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
}

TEST(terminal, cls_clears_the_screen)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    terminal_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO left-over");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO left-over\nleft-over\nC:\\>")) << t.screen();
    t.type("CLS");
    t.type("ECHO after");
    ASSERT_TRUE(t.wait_for("after\nC:\\>")) << t.screen();
    std::string screen = t.screen();
    EXPECT_EQ(screen.find("left-over"), std::string::npos) << screen;
    EXPECT_EQ(screen.compare(0, 4, "C:\\>"), 0) << "the prompt starts at the top left: " << screen;
}

} // namespace
