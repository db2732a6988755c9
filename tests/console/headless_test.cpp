// The headless console: keys and mouse events from a script, the screen
// read back as dumps, the speaker as a log; a script used up while the
// program waits ends the run with an error and a dump, never a hang.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "scratch_dir.h"

namespace {

std::string probe()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self(buf, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1) + "probe_console";
}

struct headless_run {
    std::string dir, dump, err;
    int status = -1;

    headless_run() { dir = make_scratch_dir("headless"); }
    ~headless_run()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static std::string slurp(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs the probe with the script; the exit status, its dumps and its standard error.
    int run(const std::string &script, const std::string &args, const std::string &extra = "")
    {
        std::ofstream(dir + "/keys") << script;
        std::string cmd = "env -i TALMORA_DRIVES=C=" + dir + " TALMORA_CONSOLE=headless TALMORA_KEYS=" + dir
            + "/keys TALMORA_SCREEN_DUMP=" + dir + "/dump " + extra + " timeout 60 " + probe() + " " + args + " 2> "
            + dir + "/err < /dev/null > /dev/null";
        int st = std::system(cmd.c_str());
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        dump = slurp(dir + "/dump");
        err = slurp(dir + "/err");
        return status;
    }
};

TEST(headless, keys_from_the_script_reach_the_program_and_the_screen_is_dumped)
{
    headless_run h;
    ASSERT_EQ(h.run("# names, text, raw terminal bytes\n"
                    "text hé\n"
                    "key F1 Shift+F1 Ctrl+Left Alt+x 3B00\n"
                    "bytes 1b 5b 31 3b 35 43 1b 4f 6b\n"
                    "wait 100\n"
                    "key Esc\n",
                    "keys"),
              0)
        << h.err;
    EXPECT_EQ(h.dump.rfind("--- screen 80x25 cursor 10,0 shape 0607 (exit)\n"
                           "KEY 2368\nKEY 0082\nKEY 3B00\nKEY 5400\nKEY 73E0\nKEY 2D00\nKEY 3B00\n"
                           "KEY 74E0\nKEY 4E2B\nKEY 011B\n",
                           0),
              0u)
        << h.dump;
    // The attribute dump follows the text: one line of two hex digits per cell and row.
    size_t at = h.dump.find("--- attributes\n");
    ASSERT_NE(at, std::string::npos);
    std::string first = h.dump.substr(at + 15, h.dump.find('\n', at + 15) - at - 15);
    EXPECT_EQ(first.size(), 160u);
    EXPECT_EQ(first.substr(0, 4), "0707");
}

TEST(headless, a_script_used_up_while_the_program_waits_ends_the_run_with_a_dump)
{
    headless_run h;
    EXPECT_EQ(h.run("key a\n", "keys"), 99);
    EXPECT_NE(h.err.find("console: the key script is used up while the program waits for input"), std::string::npos)
        << h.err;
    EXPECT_NE(h.dump.find("(script used up)\nKEY 1E61\n"), std::string::npos) << h.dump;
    // A program that only polls (releasing the time slice) ends too.
    EXPECT_EQ(h.run("", "mouse"), 99);
    EXPECT_NE(h.dump.find("(script used up)"), std::string::npos) << h.dump;
}

TEST(headless, mouse_events_and_the_speaker_log)
{
    headless_run h;
    ASSERT_EQ(h.run("mouse press 10 5\nwait 50\nmouse release 10 5\nwait 50\nmouse press 3 4 right\nwait 50\n"
                    "key Esc\n",
                    "mouse beep"),
              0)
        << h.err;
    EXPECT_NE(h.dump.find("MOUSE 1 10 5\nMOUSE 0 10 5\nMOUSE 2 3 4\nKEY 011B\n"), std::string::npos) << h.dump;
    EXPECT_NE(h.dump.find("--- beep tone 10 for 9 ms\n"), std::string::npos) << h.dump;
}

TEST(headless, bad_settings_and_scripts_are_refused)
{
    struct {
        const char *script, *extra;
        int status;
        const char *message;
    } cases[] = {
        {"key Hyper+q\n", "", 99, "TALMORA_KEYS: "},
        {"mouse squeeze 1 1\n", "", 99, "expected mouse press|release|move"},
        {"", "TALMORA_CONSOLE=sideways", 1, "TALMORA_CONSOLE=sideways: expected terminal or headless"},
        {"", "TALMORA_COLOURS=9", 1, "TALMORA_COLOURS=9: expected truecolour or 16"},
    };
    for (auto c : cases) {
        headless_run h;
        EXPECT_EQ(h.run(c.script, "keys", c.extra), c.status) << c.script << c.extra;
        EXPECT_NE(h.err.find(c.message), std::string::npos) << h.err;
    }
}

} // namespace
