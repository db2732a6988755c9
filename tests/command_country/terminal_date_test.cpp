// DATE's question answered on a real terminal (tmux): the answer comes
// through DOS buffered input, and the date set is the machine's.
#include <gtest/gtest.h>
#include <unistd.h>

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

class terminal_session {
public:
    explicit terminal_session(const shell_drive &drive)
    {
        socket = drive.base + "/tmux";
        std::string inner = "cd '" + drive.root + "' && env -i TERM=xterm TALMORA_COUNTRY=049,850 TALMORA_DRIVES=C="
            + drive.root + " " + TALMORA_BIN_DIR + "/command; echo SHELL-ENDED:$?; sleep 30";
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
    // A hang guard only: the screen normally shows the text at once.
    bool wait_for(const std::string &text)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string socket;
};

TEST(terminal_date, question_answered_by_a_typed_line)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    terminal_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("DATE");
    ASSERT_TRUE(t.wait_for("Enter new date (dd.mm.[cc]yy):")) << t.screen();
    t.type("29.2.2023");
    ASSERT_TRUE(t.wait_for("Invalid date.")) << t.screen();
    ASSERT_TRUE(t.wait_for("29.2.2023\nInvalid date.\nEnter new date (dd.mm.[cc]yy):")) << t.screen();
    t.type("3.4.2025");
    ASSERT_TRUE(t.wait_for("3.4.2025\nC:\\>")) << t.screen();
    t.type("DATE /D");
    EXPECT_TRUE(t.wait_for("Current date is Thu 03.04.2025")) << t.screen();
    t.type("EXIT");
    EXPECT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
}

} // namespace
