// CTTY CON on a real terminal (tmux): the shell starts with its standard
// input and output in files, and after CTTY its console is the terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "files_fixture.h"
#include "program_run.h"
#include "tmux_session.h"

namespace {

// The shell on a real terminal with its standard handles redirected as given.
struct terminal_session {
    tmux_session pane;
    terminal_session(const shell_drive &drive, const std::string &redirections)
        : pane("sh -c \"cd '" + drive.root + "' && exec " + built_program("command") + " " + redirections + "\"", 80,
               25, {{"TERM", "xterm"}, {"TALMORA_DRIVES", "C=" + drive.root}})
    {}
    std::string screen() { return pane.capture(); }
    void type(const std::string &line)
    {
        pane.send_text(line);
        pane.send_keys("Enter");
    }
    bool wait_for(const std::string &text) { return pane.wait_for(text); }
};

TEST(ctty_terminal, con_takes_over_from_files)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("IN.TXT", "ECHO from the file\r\nCTTY CON\r\n");
    std::string out = drive.base + "/out.txt";
    terminal_session t(drive, "< IN.TXT > '" + out + "' 2>&1");
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO on the terminal");
    ASSERT_TRUE(t.wait_for("C:\\>ECHO on the terminal\non the terminal\nC:\\>")) << t.screen();
    t.type("EXIT");
    ASSERT_EQ(t.pane.exit_status(), 0) << t.screen();
    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string file = after_banner(ss.str());
    EXPECT_EQ(file, "C:\\>ECHO from the file\r\nfrom the file\r\nC:\\>CTTY CON\r\n");
    EXPECT_EQ(t.screen().find("from the file"), std::string::npos) << t.screen();
}

} // namespace
