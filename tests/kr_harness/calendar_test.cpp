// The calendar through the harness, headless with a fixed clock: Alt+arrows
// and a drag move it with the month box 3 columns right and 10 rows below,
// Alt+Up stops at row 1, and a click outside closes it with 0 and gives the
// screen back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "headless_dump.h"
#include "kr_harness_run.h"

namespace {

// The text rows of each dump (the attribute rows left out).
std::vector<std::vector<std::string>> dumps_of(const std::string &file)
{
    std::vector<std::vector<std::string>> out;
    for (const screen_dump &d : parse_headless_log(file).dumps) out.push_back(d.text);
    return out;
}

// Column and row of text in a dump (counted in characters), or -1, -1.
std::pair<int, int> find(const std::vector<std::string> &rows, const std::string &utf8_text)
{
    for (size_t y = 0; y < rows.size(); y++) {
        size_t at = rows[y].find(utf8_text);
        if (at == std::string::npos) continue;
        int column = 0;
        for (size_t i = 0; i < at; i++) column += (uint8_t(rows[y][i]) & 0xC0) != 0x80;
        return {column, int(y)};
    }
    return {-1, -1};
}

struct calendar_run : testing::Test {
    std::string dir = make_scratch_dir("kr-calendar");
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string run(const std::string &keys, std::vector<std::vector<std::string>> &dumps)
    {
        std::ofstream(dir + "/keys") << keys;
        const std::string cmd = "cd '" + dir + "' && env -i TALMORA_DRIVES=C=" + dir
            + " TALMORA_CONSOLE=headless TALMORA_SCREEN=80x25 'TALMORA_CLOCK=2024-02-14 10:00:00' TALMORA_KEYS='" + dir
            + "/keys' TALMORA_SCREEN_DUMP='" + dir + "/dump' timeout 60 '" + test_bin("kr_harness") + "' calendar > '"
            + dir + "/out' 2>&1";
        int st = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st << file_text(dir + "/out");
        dumps = dumps_of(file_text(dir + "/dump"));
        return file_text(dir + "/out");
    }
};

std::string waits(int n)
{
    std::string s;
    while (n-- > 0) s += "wait 1\n";
    return s;
}

TEST_F(calendar_run, it_moves_with_its_month_box_and_a_click_outside_closes_it)
{
    // Each poll of the mouse takes one line of the script: the waits give
    // the drag its polls.
    const std::string keys = "wait 10\ndump\n"                     // 0: where it opens
                             "key Alt+Down\nkey Alt+Right\ndump\n" // 1: a cell down and right
                             "mouse press 51 7 left\n"
        + waits(6) +                            // inside: the drag begins
        "mouse move 46 10 left\n" + waits(40) + // 5 left, 3 down
        "mouse release 46 10 left\n" + waits(3)
        + "dump\n"                                                                         // 2: where the drag left it
          "key Alt+Up\nkey Alt+Up\nkey Alt+Up\nkey Alt+Up\nkey Alt+Up\nkey Alt+Up\ndump\n" // 3
          "key Right\n"
          "mouse press 2 20 left\n"
        + waits(3) + "mouse release 2 20 left\n" + waits(3) + "dump\n"; // 4: closed
    std::vector<std::vector<std::string>> dumps;
    const std::string out = run(keys, dumps);
    EXPECT_NE(out.find("CALENDAR 0 2024-02-15"), std::string::npos) << out;
    ASSERT_GE(dumps.size(), 5u) << out;
    struct place {
        int x, y;
    } at[4] = {{42, 2}, {43, 3}, {38, 6}, {38, 1}};
    for (int k = 0; k < 4; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(find(dumps[k], " Mon Tue Wed Thu Fri Sat Sun "), std::make_pair(at[k].x, at[k].y + 1));
        EXPECT_EQ(find(dumps[k], "February 2024"), std::make_pair(at[k].x + 3, at[k].y + 10));
        EXPECT_EQ(find(dumps[k], " 1   2   3   4"), std::make_pair(at[k].x + 13, at[k].y + 3));
    }
    // Closed: the desktop whole again (the harness's line below row 0).
    const std::vector<std::string> &closed = dumps.back();
    std::string shade;
    for (int i = 0; i < 80; i++) shade += "\u2592";
    ASSERT_EQ(closed.size(), 25u);
    for (int y = 2; y < 25; y++) EXPECT_EQ(closed[y], shade) << y;
}

} // namespace
