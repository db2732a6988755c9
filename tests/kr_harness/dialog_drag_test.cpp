// A dialog dragged by its title row with the mouse, headless from a key
// script and on a real terminal (tmux) from SGR mouse reports: the window
// lands at the same place with its shadow, and the pane shows what the
// headless dump holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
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

// The first dump of a file: its text rows and attribute rows.
struct dump {
    std::vector<std::string> text, attributes;
};

dump first_dump(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    dump d;
    int part = -1;
    for (const std::string &l : lines_of(ss.str())) {
        if (l.rfind("--- screen", 0) == 0) {
            if (part >= 0) break;
            part = 0;
        } else if (l == "--- attributes") {
            part = 1;
        } else if (part >= 0) {
            (part ? d.attributes : d.text).push_back(l);
        }
    }
    return d;
}

std::string attribute_at(const dump &d, unsigned x, unsigned y)
{
    return y < d.attributes.size() && d.attributes[y].size() >= 2 * x + 2 ? d.attributes[y].substr(2 * x, 2) : "";
}

// Pressed on the title row at (30, 8) of the dialog at (24, 8), moved to
// (14, 3) and let go there: the dialog goes to (8, 3). One poll takes one
// line, so the waits give the drag its polls.
std::string drag_script()
{
    std::string waits;
    for (int i = 0; i < 30; i++) waits += "wait 10\n";
    return "wait 10\nmouse press 30 8 left\n" + waits + "mouse move 14 3 left\n" + waits
        + "mouse release 14 3 left\ndump\nkey Esc\n";
}

TEST(kr_dialog, a_dialog_dragged_by_its_title_row_headless_and_on_a_real_terminal)
{
    scratch_dir dir{"kr-drag"};
    std::ofstream(dir.root + "/keys") << drag_script();
    const std::string cmd = "cd '" + dir.root + "' && env -i TALMORA_DRIVES=C=" + dir.root
        + " TALMORA_CONSOLE=headless TALMORA_SCREEN=80x25 TALMORA_KEYS='" + dir.root + "/keys' TALMORA_SCREEN_DUMP='"
        + dir.root + "/dump' timeout 60 '" + test_bin("kr_harness")
        + "' template directory_not_found < /dev/null > /dev/null 2>&1";
    const int st = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
    const dump headless = first_dump(dir.root + "/dump");
    ASSERT_EQ(headless.text.size(), 25u);
    EXPECT_EQ(headless.text[24], " AT 8 3");
    EXPECT_NE(headless.text[3].find("░░░░░░░░     Directory not found:      ░"), std::string::npos) << headless.text[3];
    EXPECT_EQ(headless.text[8].find("Directory not found:"), std::string::npos); // gone from where it was
    // Its shadow: two columns right of it from its second row, and the row below.
    EXPECT_EQ(attribute_at(headless, 39, 4), "08");
    EXPECT_EQ(attribute_at(headless, 40, 11), "08");
    EXPECT_EQ(attribute_at(headless, 10, 11), "08");
    EXPECT_NE(attribute_at(headless, 39, 3), "08");
    EXPECT_NE(attribute_at(headless, 9, 11), "08");

    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    tmux_session t(test_bin("kr_harness") + " template directory_not_found", 80, 25,
                   {{"TALMORA_DRIVES", "C=" + dir.root}});
    ASSERT_TRUE(t.wait_for(" AT 24 8")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    t.send_bytes("1b 5b 3c 30 3b 33 31 3b 39 4d"); // left button down at column 30, row 8 (SGR counts from 1)
    ASSERT_TRUE(t.wait_for(" DRAG")) << t.capture();
    t.send_bytes("1b 5b 3c 33 32 3b 31 35 3b 34 4d"); // moved with the button held to column 14, row 3
    // The dialog follows the pointer; let go once it has arrived.
    bool arrived = false;
    for (int i = 0; i < 300 && !arrived; i++) {
        std::vector<std::string> rows = lines_of(t.capture());
        arrived = rows.size() > 3 && rows[3] == headless.text[3];
        if (!arrived) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(arrived) << t.capture();
    t.send_bytes("1b 5b 3c 30 3b 31 35 3b 34 6d");
    ASSERT_TRUE(t.wait_for(" AT 8 3")) << t.capture();
    std::vector<std::string> rows = lines_of(t.capture());
    rows.resize(25);
    for (size_t i = 0; i < 25; i++) EXPECT_EQ(rows[i], headless.text[i]) << "row " << i;
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
}

} // namespace
