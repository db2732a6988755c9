// The commands on a real terminal (tmux): questions and PAUSE take one key
// as it is pressed, and CTTY CON makes the terminal the console of a shell
// that started with its standard input and output in files.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "files_fixture.h"
#include "tmux_session.h"

namespace {

// The shell in a tmux pane, in the drive's root, with optional redirections.
struct shell_pane {
    tmux_session t;
    shell_pane(const shell_drive &drive, const std::string &redirections = "")
        : t("/bin/sh -c "
                + quoted("cd " + quoted(drive.root) + " && exec " + TALMORA_BIN_DIR + "/command " + redirections),
            80, 25, {{"TALMORA_DRIVES", "C=" + drive.root}})
    {}
    static std::string quoted(const std::string &s)
    {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    bool wait_for(const std::string &text) { return t.wait_for(text); }
    // Until text is no longer on the screen; the limit only ends a hung run.
    bool wait_gone(const std::string &text)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            if (screen().find(text) == std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string screen() { return t.capture(); }
    void type(const std::string &line)
    {
        t.send_text(line);
        t.send_keys("Enter");
    }
    void key(const std::string &text) { t.send_text(text); }
};

TEST(terminal_keys, questions_and_pause_take_one_key)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("A.TXT", "a");
    drive.write("B.TXT", "b");
    shell_pane t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("DEL *.*");
    ASSERT_TRUE(t.wait_for("Are you sure (Y/N)?")) << t.screen();
    t.key("y"); // no Enter: the key alone answers
    ASSERT_TRUE(t.wait_for("2 files removed.\nC:\\>")) << t.screen();
    EXPECT_FALSE(std::filesystem::exists(drive.root + "/A.TXT"));
    t.type("PAUSE");
    ASSERT_TRUE(t.wait_for("Press any key to continue . . .")) << t.screen();
    t.key("x");
    ASSERT_TRUE(t.wait_for("Press any key to continue . . .\nC:\\>")) << t.screen();
    t.type("ECHO after");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO after\nafter\nC:\\>")) << t.screen();
    EXPECT_EQ(t.screen().find("x"), std::string::npos) << "the key is not echoed: " << t.screen();
}

TEST(terminal_screen, cls_clears_the_screen_model)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_screen", drive.root + "/SCREEN.EXE");
    std::string dump = drive.base + "/screen.txt";
    shell_pane t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO left-over");
    ASSERT_TRUE(t.wait_for("left-over\nC:\\>")) << t.screen();
    t.type("CLS");
    // the next line only once CLS is done, so it is not typed ahead
    ASSERT_TRUE(t.wait_gone("left-over")) << t.screen();
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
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
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("IN.TXT", "ECHO from the file\r\nCTTY CON\r\n");
    std::string out = drive.base + "/out.txt";
    shell_pane t(drive, "< IN.TXT > " + shell_pane::quoted(out) + " 2>&1");
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO on the terminal");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO on the terminal\non the terminal\nC:\\>")) << t.screen();
    t.type("EXIT");
    EXPECT_EQ(t.t.exit_status(), 0);
    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string file = after_banner(ss.str());
    EXPECT_EQ(file, "C:\\>ECHO from the file\r\nfrom the file\r\nC:\\>CTTY CON\r\n");
    EXPECT_EQ(t.screen().find("from the file"), std::string::npos) << t.screen();
}

} // namespace
