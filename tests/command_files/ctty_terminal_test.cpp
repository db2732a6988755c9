// CTTY CON on a real terminal (tmux): the shell starts with its standard
// input and output in files, and after CTTY its console is the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "files_fixture.h"

namespace {

// Runs a command line through the host shell and returns what it printed on standard output. The
// exit status is dropped and a failed popen gives an empty string, so callers can judge a run only
// by its text.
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
    tmux_session(const shell_drive &drive, const std::string &redirections)
    {
        // A socket of its own gives the test a private tmux server, so kill-server in the
        // destructor ends this session and no other.
        socket = drive.base + "/tmux";
        std::string shell = std::string(TALMORA_BIN_DIR) + "/command";
        // The redirections belong to the shell alone. The marker echoed after it goes to the
        // terminal, and the sleep keeps the pane open so that the marker can still be captured.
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
        // With -l the text is typed literally, so Enter needs a call of its own as a key name. The
        // single quotes mean keys must not contain one.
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

TEST(ctty_terminal, con_takes_over_from_files)
{
    if (run_text("command -v tmux").empty()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("IN.TXT", "ECHO from the file\r\nCTTY CON\r\n");
    std::string out = drive.base + "/out.txt";
    // Declared after drive, so it is destroyed first and the server is killed while drive still
    // exists.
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
    // The file ends with the echoed CTTY line; the next prompt already went to the terminal.
    EXPECT_EQ(file, "C:\\>ECHO from the file\r\nfrom the file\r\nC:\\>CTTY CON\r\n");
    EXPECT_EQ(t.screen().find("from the file"), std::string::npos) << t.screen();
}

} // namespace
