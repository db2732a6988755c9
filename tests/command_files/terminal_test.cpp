// The commands on a real terminal (tmux): questions and PAUSE take one key
// as it is pressed, and CTTY CON makes the terminal the console of a shell
// that started with its standard input and output in files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "files_fixture.h"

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

class tmux_session {
public:
    explicit tmux_session(const shell_drive &drive, const std::string &redirections = "")
    {
        socket = drive.base + "/tmux";
        std::string shell = std::string(TALMORA_BIN_DIR) + "/command";
        std::string inner = "cd '" + drive.root + "' && env -i TERM=xterm TALMORA_DRIVES=C=" + drive.root + " " + shell
            + " " + redirections + "; echo SHELL-ENDED:$?; sleep 60";
        tmux("new-session -d -x 80 -y 25 \"" + inner + "\"");
    }
    ~tmux_session() { tmux("kill-server"); }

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
    // The limit only ends a hung run.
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

TEST(terminal_keys, questions_and_pause_take_one_key)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("A.TXT", "a");
    drive.write("B.TXT", "b");
    tmux_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("DEL *.*");
    ASSERT_TRUE(t.wait_for("Are you sure (Y/N)?")) << t.screen();
    t.tmux("send-keys -l y"); // no Enter: the key alone answers
    ASSERT_TRUE(t.wait_for("2 files removed.\nC:\\>")) << t.screen();
    EXPECT_FALSE(std::filesystem::exists(drive.root + "/A.TXT"));
    t.type("PAUSE");
    ASSERT_TRUE(t.wait_for("Press any key to continue . . .")) << t.screen();
    t.tmux("send-keys -l x");
    ASSERT_TRUE(t.wait_for("Press any key to continue . . .\nC:\\>")) << t.screen();
    t.type("ECHO after");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO after\nafter\nC:\\>")) << t.screen();
    EXPECT_EQ(t.screen().find("x"), std::string::npos) << "the key is not echoed: " << t.screen();
}

TEST(terminal_screen, cls_clears_the_screen_model)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_screen", drive.root + "/SCREEN.EXE");
    std::string dump = drive.base + "/screen.txt";
    tmux_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO left-over");
    ASSERT_TRUE(t.wait_for("left-over\nC:\\>")) << t.screen();
    t.type("CLS");
    t.type("SCREEN " + dump);
    ASSERT_TRUE(t.wait_for("C:\\>SCREEN " + dump + "\nC:\\>")) << t.screen();
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    // the prompt and the typed line at the top, nothing else, the cursor below them
    EXPECT_EQ(ss.str(), "C:\\>SCREEN " + dump + "\n" + std::string(24, '\n') + "cursor 1 0\n");
}

TEST(ctty_terminal, con_takes_over_from_files)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("IN.TXT", "ECHO from the file\r\nCTTY CON\r\n");
    std::string out = drive.base + "/out.txt";
    tmux_session t(drive, "< IN.TXT > '" + out + "' 2>&1");
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO on the terminal");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO on the terminal\non the terminal\nC:\\>")) << t.screen();
    t.type("EXIT");
    ASSERT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string file = after_banner(ss.str());
    EXPECT_EQ(file, "C:\\>ECHO from the file\r\nfrom the file\r\nC:\\>CTTY CON\r\n");
    EXPECT_EQ(t.screen().find("from the file"), std::string::npos) << t.screen();
}

} // namespace
