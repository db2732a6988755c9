// The console and screen cells through the harness's screen scenario,
// started from the shell as a user would: headless dumps with a fixed clock
// against golden dumps, the user screen and back, 25 and 50 lines, and the
// same run on a real terminal (tmux, 80 x 50) whose captures equal the dumps.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"
#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

struct dump {
    std::string header;
    std::vector<std::string> text, attributes;
    std::string body() const
    {
        std::string s;
        for (const auto &l : text) s += l + "\n";
        s += "--- attributes\n";
        for (const auto &l : attributes) s += l + "\n";
        return s;
    }
};

std::vector<dump> dumps_of(const std::string &file)
{
    std::vector<dump> out;
    bool attrs = false;
    for (const std::string &l : lines_of(file)) {
        if (l.rfind("--- screen", 0) == 0) {
            out.push_back(dump{l, {}, {}});
            attrs = false;
        } else if (l == "--- attributes") {
            attrs = true;
        } else if (l.rfind("--- ", 0) == 0) {
            continue;
        } else if (!out.empty()) {
            (attrs ? out.back().attributes : out.back().text).push_back(l);
        }
    }
    return out;
}

::testing::AssertionResult matches_golden(const std::string &name, const std::string &text)
{
    const std::string path = std::string(TALMORA_SOURCE_DIR) + "/tests/kr_harness/golden/" + name;
    if (std::getenv("KR_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << text;
        return ::testing::AssertionSuccess();
    }
    if (file_text(path) == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path << ":\n" << text;
}

struct drive {
    std::string dir;
    drive()
    {
        dir = make_scratch_dir("kr-screen");
        std::filesystem::create_symlink(test_bin("kr_harness"), dir + "/KRH.EXE");
    }
    ~drive()
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const char fixed_clock[] = "2026-03-04 09:05:00";

// The shell prints a line, starts the scenario, and the keys run through it;
// a dump after each step. The "wait" is the pending key console_init drops.
const char script[] = "text echo Hello from the shell\nkey Enter\ntext KRH screen\nkey Enter\nwait 10\n"
                      "text t\ndump\n"    // 0: 50 lines, the clock one second on
                      "text 2\ndump\n"    // 1: 25 lines
                      "text 5\ndump\n"    // 2: 50 lines again
                      "text u\ndump\n"    // 3: the user screen
                      "key Enter\ndump\n" // 4: the commander's screen back
                      "key Esc\ndump\n"   // 5: back in the shell
                      "text exit\nkey Enter\n";

std::vector<dump> headless_run(const drive &d)
{
    std::ofstream(d.dir + "/keys") << script;
    std::string cmd = "cd '" + d.dir + "' && env -i TALMORA_DRIVES=C=" + d.dir
        + " TALMORA_CONSOLE=headless TALMORA_SCREEN=80x50 'TALMORA_CLOCK=" + fixed_clock + "' TALMORA_KEYS='" + d.dir
        + "/keys' TALMORA_SCREEN_DUMP='" + d.dir + "/dump' timeout 60 '" + TALMORA_BIN_DIR
        + "/command' < /dev/zero > /dev/zero 2>&1";
    int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    return dumps_of(file_text(d.dir + "/dump"));
}

bool contains(const dump &d, const std::string &text)
{
    for (const auto &l : d.text)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(kr_screen, headless_dumps_of_the_screen_scenario)
{
    drive d;
    std::vector<dump> dumps = headless_run(d);
    ASSERT_GE(dumps.size(), 6u);
    // The machine's screen was 80 x 50: the commander keeps 50 lines.
    EXPECT_EQ(dumps[0].header, "--- screen 80x50 cursor 5,0 shape 0F00 (dump)");
    EXPECT_TRUE(matches_golden("screen_50.txt", dumps[0].body()));
    EXPECT_EQ(dumps[1].header.substr(0, 17), "--- screen 80x25 ");
    EXPECT_TRUE(matches_golden("screen_25.txt", dumps[1].body()));
    EXPECT_EQ(dumps[2].body(), dumps[0].body());
    // What the shell printed, until a key; then the commander's screen cell for cell.
    EXPECT_TRUE(contains(dumps[3], "Hello from the shell"));
    EXPECT_TRUE(contains(dumps[3], "C:\\>KRH screen"));
    EXPECT_FALSE(contains(dumps[3], "Esc end"));
    EXPECT_EQ(dumps[4].body(), dumps[2].body());
    // console_exit put the user's cursor back (row 5, column 0, underline);
    // the shell's prompt moved it on.
    EXPECT_EQ(dumps[5].header, "--- screen 80x50 cursor 5,4 shape 0607 (dump)");
}

// The pane's rows against a dump's text rows (rows the dump lacks are blank).
::testing::AssertionResult capture_equals(const std::string &capture, const dump &d)
{
    std::vector<std::string> rows = lines_of(capture);
    rows.resize(50);
    std::vector<std::string> want = d.text;
    want.resize(50);
    for (size_t i = 0; i < 50; i++)
        if (rows[i] != want[i])
            return ::testing::AssertionFailure() << "row " << i << ": [" << rows[i] << "] want [" << want[i] << "]\n"
                                                 << capture;
    return ::testing::AssertionSuccess();
}

// Polls the pane until pred holds (a hang guard of 30 s, not a timing).
bool wait_until(tmux_session &t, const std::function<bool(const std::string &)> &pred)
{
    for (int i = 0; i < 300; i++) {
        if (pred(t.capture())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(kr_screen, the_same_run_on_a_real_terminal)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    drive d;
    std::vector<dump> dumps = headless_run(d);
    ASSERT_GE(dumps.size(), 6u);
    tmux_session t("sh -c \"cd '" + d.dir + "' && exec '" + TALMORA_BIN_DIR + "/command'\"", 80, 50,
                   {{"TALMORA_DRIVES", "C=" + d.dir}, {"TALMORA_CLOCK", fixed_clock}});
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    t.send_text("echo Hello from the shell");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("C:\\>echo Hello from the shell\nHello from the shell\nC:\\>")) << t.capture();
    t.send_text("KRH screen");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for(" 9:05:00")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    t.send_text("t"); // the clock ticks on
    ASSERT_TRUE(t.wait_for(" 9:05:01")) << t.capture();
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return bool(capture_equals(c, dumps[0])); }))
        << capture_equals(t.capture(), dumps[0]).message();
    t.send_text("2");
    ASSERT_TRUE(t.wait_for("80x25")) << t.capture();
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return bool(capture_equals(c, dumps[1])); }))
        << capture_equals(t.capture(), dumps[1]).message();
    t.send_text("5");
    ASSERT_TRUE(t.wait_for("80x50")) << t.capture();
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return bool(capture_equals(c, dumps[2])); }))
        << capture_equals(t.capture(), dumps[2]).message();
    t.send_text("u");
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return c.find("Esc end") == std::string::npos; }));
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return bool(capture_equals(c, dumps[3])); }))
        << capture_equals(t.capture(), dumps[3]).message();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Esc end")) << t.capture();
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return bool(capture_equals(c, dumps[4])); }))
        << capture_equals(t.capture(), dumps[4]).message();
    t.send_keys("Escape");
    EXPECT_TRUE(wait_until(t, [&](const std::string &c) { return c.find("Esc end") == std::string::npos; }));
    t.send_text("exit");
    t.send_keys("Enter");
    EXPECT_EQ(t.exit_status(), 0);
}

} // namespace
