// The colour-table dialog on a real terminal (tmux): a colour changed with
// PgUp shows in the pane's colours at once, and after Cancel the dialog
// opened again shows the old one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "scratch_dir.h"
#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

// The colour sequence in force where text starts on its row of a
// capture with SGR sequences: every sequence of the row before it, in order.
std::string colours_before(const std::string &capture, const std::string &text)
{
    std::stringstream ss(capture);
    for (std::string row; std::getline(ss, row);) {
        const size_t at = row.find(text);
        if (at == std::string::npos) continue;
        std::string sgr;
        for (size_t i = row.find("\x1b["); i < at && i != std::string::npos; i = row.find("\x1b[", i + 1))
            sgr += row.substr(i, row.find('m', i) - i + 1);
        return sgr;
    }
    return "";
}

// Polls until pred holds: a hang guard of 30 s, not a timing.
bool wait_until(const std::function<bool()> &pred)
{
    for (int i = 0; i < 300; i++) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(kr_colours, a_changed_colour_shows_at_once_and_cancel_brings_the_old_one_back)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    const std::string dir = make_scratch_dir("kr-colours");
    std::filesystem::create_symlink(test_bin("kr_harness"), dir + "/KRH.EXE");
    {
        tmux_session t("sh -c \"cd '" + dir + "' && exec '" + dir + "/KRH.EXE' colours\"", 80, 25,
                       {{"TALMORA_DRIVES", "C=" + dir}});
        ASSERT_TRUE(t.wait_for("Title line")) << t.capture();
        ASSERT_TRUE(t.wait_reading());
        const std::string old_colour = colours_before(t.capture_colours(), "Title line");
        ASSERT_FALSE(old_colour.empty()) << t.capture_colours();
        t.send_keys("PPage"); // "Title line" one foreground colour on
        std::string new_colour;
        ASSERT_TRUE(wait_until([&] {
            new_colour = colours_before(t.capture_colours(), "Title line");
            return !new_colour.empty() && new_colour != old_colour;
        })) << t.capture_colours();
        ASSERT_TRUE(t.wait_reading());
        t.send_keys("Escape"); // Cancel; the dialog opens a second time
        ASSERT_TRUE(t.wait_for("ROUND 1 RESULT 0 FG0 0")) << t.capture();
        ASSERT_TRUE(wait_until([&] { return colours_before(t.capture_colours(), "Title line") == old_colour; }))
            << t.capture_colours();
        ASSERT_TRUE(t.wait_reading());
        t.send_keys("Escape");
        EXPECT_EQ(t.exit_status(), 0) << t.capture();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
