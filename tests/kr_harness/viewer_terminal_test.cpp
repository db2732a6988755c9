// The viewer on a real terminal (tmux, 80 x 25): a large file through Home,
// End, PgDn, hexadecimal and wrapped pages, each capture equal to the dump
// of the same keys run headless.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "headless_dump.h"
#include "kr_harness_run.h"
#include "scratch_dir.h"
#include "tmux_session.h"

namespace {

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

::testing::AssertionResult capture_equals(const std::string &capture, const screen_dump &d)
{
    std::vector<std::string> rows = lines_of(capture), want = d.text;
    rows.resize(25);
    want.resize(25);
    for (size_t i = 0; i < 25; i++)
        if (rows[i] != want[i])
            return ::testing::AssertionFailure() << "row " << i << ": [" << rows[i] << "] want [" << want[i] << "]";
    return ::testing::AssertionSuccess();
}

// Polls the pane until it shows the dump (a hang guard of 30 s, not a timing).
bool wait_equal(tmux_session &t, const screen_dump &d)
{
    for (int i = 0; i < 300; i++) {
        if (capture_equals(t.capture(), d)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct step {
    const char *script; // the headless key script's line
    const char *tmux;   // the same key by its tmux name
};
const step steps[] = {{"key End", "End"}, {"key Home", "Home"}, {"key PgDn", "NPage"},
                      {"key F4", "F4"},   {"key F4", "F4"},     {"key F2", "F2"}};

TEST(viewer_terminal, captures_equal_the_headless_dumps)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    const std::string dir = make_scratch_dir("kr-viewer-tmux");
    {
        // About 300 KB: numbered lines, some longer than the screen.
        std::ofstream out(dir + "/BIG.TXT", std::ios::binary);
        for (int i = 0; i < 6000; i++) {
            char line[160];
            std::snprintf(line, sizeof line, "line %05d %s\r\n", i,
                          i % 9 == 0 ? "a long line that runs on past the right edge of the screen, with more words "
                                       "behind it so that wrapping shows"
                                     : "short");
            out << line;
        }
    }
    const char *const settle = "wait 1\nwait 1\nwait 1\nwait 1\n";
    std::string keys = std::string(settle) + "dump\n";
    for (const step &s : steps) keys += std::string(s.script) + "\n" + settle + "dump\n";
    keys += "key Esc\n";
    std::ofstream(dir + "/keys") << keys;
    const std::string harness = test_bin("kr_harness");
    const std::string cmd = "cd '" + dir + "' && env -i TALMORA_DRIVES=C=" + dir
        + " TALMORA_CONSOLE=headless TALMORA_SCREEN=80x25 TALMORA_KEYS='" + dir + "/keys' TALMORA_SCREEN_DUMP='" + dir
        + "/dump' timeout 60 '" + harness + "' view 'C:\\BIG.TXT' 13 > '" + dir + "/out' 2>&1";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    const headless_log log = read_headless_log(dir + "/dump");
    ASSERT_EQ(log.dumps.size(), std::size(steps) + 2); // and the exit's
    // The keys moved the page: the end shows the last line, hexadecimal mode offsets.
    EXPECT_EQ(log.dumps[1].row(22), "line 05999 short"); // End goes back text rows - 1 rows from the end
    EXPECT_EQ(log.dumps[2].text, log.dumps[0].text);
    EXPECT_EQ(log.dumps[3].row(1), "line 00023 short");
    EXPECT_EQ(log.dumps[4].row(1).substr(0, 8), "000002D3"); // the same first byte
    EXPECT_NE(log.dumps[6].text, log.dumps[5].text);

    tmux_session t("sh -c \"cd '" + dir + "' && exec '" + harness + "' view 'C:\\BIG.TXT' 13\"", 80, 25,
                   {{"TALMORA_DRIVES", "C=" + dir}});
    ASSERT_TRUE(wait_equal(t, log.dumps[0])) << capture_equals(t.capture(), log.dumps[0]).message();
    for (size_t i = 0; i < std::size(steps); i++) {
        SCOPED_TRACE(steps[i].tmux);
        t.send_keys(steps[i].tmux);
        EXPECT_TRUE(wait_equal(t, log.dumps[i + 1])) << capture_equals(t.capture(), log.dumps[i + 1]).message();
    }
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
