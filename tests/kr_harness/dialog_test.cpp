// The dialog loop through the harness's sample dialog, as a user drives it:
// headless with scripted keys and mouse (dumps of the screen and what the
// dialog left), and once on a real terminal under tmux.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

struct run_result {
    int status = -1;
    std::string report;             // what the scenario says on standard error
    std::vector<std::string> dumps; // the text rows of each dump, joined
};

// The sample dialog sits at column 15, row 4: the field at (23, 6), the
// check boxes' boxes at 18 and 32 on row 8, list cell k on row 11 + k from
// column 18, the scroll bars at (39, 11) and (39, 15), OK at (43, 18).
run_result run(const std::string &script, const std::string &args = "")
{
    run_result r;
    const std::string dir = make_scratch_dir("kr-dialog");
    // The first event is the one console_init drops, the next ones pass
    // while the dialog waits for the mouse buttons to be up.
    std::ofstream(dir + "/keys") << "wait 10\nwait 16\nwait 16\n" << script;
    const std::string cmd = "env -i TALMORA_DRIVES=C=" + dir + " TALMORA_CONSOLE=headless TALMORA_KEYS=" + dir
        + "/keys TALMORA_SCREEN_DUMP=" + dir + "/dump timeout -s KILL 60 " + test_bin("kr_harness") + " dialog " + args
        + " 2>" + dir + "/report";
    const int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.report = file_text(dir + "/report");
    std::stringstream dump(file_text(dir + "/dump"));
    bool text = false;
    for (std::string l; std::getline(dump, l);) {
        if (l.rfind("--- screen", 0) == 0) {
            r.dumps.emplace_back();
            text = true;
        } else if (l.rfind("--- ", 0) == 0) {
            text = false;
        } else if (text) {
            r.dumps.back() += l + "\n";
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return r;
}

std::string waits(unsigned n)
{
    std::string s;
    while (n--) s += "wait 16\n";
    return s;
}

// A click held long enough (polls) for the field, the dialog and the item to see it.
std::string click(unsigned column, unsigned row, unsigned held = 10)
{
    const std::string at = std::to_string(column) + " " + std::to_string(row);
    return "mouse press " + at + "\n" + waits(held) + "mouse release " + at + "\n" + waits(12);
}

// Two presses, the second within the handler's ten polls after the first release.
std::string double_click(unsigned column, unsigned row)
{
    const std::string at = std::to_string(column) + " " + std::to_string(row);
    return "mouse press " + at + "\n" + waits(4) + "mouse release " + at + "\nmouse press " + at + "\n" + waits(4)
        + "mouse release " + at + "\n";
}

TEST(kr_dialog, keys_edit_the_field_tick_a_box_and_choose_from_the_list)
{
    const run_result r = run("text ab\n"
                             "key Shift+Left Shift+Left Ctrl+C End Ctrl+V\n" // "ab" copied and pasted at the end
                             "key Shift+Home\ndump\n"                        // everything selected
                             "key Right Tab Space Tab Tab\n"                 // Alpha ticked; into the list
                             "key Down Down PgDn Down\ndump\n"
                             "key Enter\n");
    ASSERT_EQ(r.status, 0) << r.report;
    EXPECT_EQ(r.report,
              "RESULT 8\nFIELD [abhello worldab]\nALPHA 1 BETA 0\nLIST TOP 1 CURRENT 4\n"
              "ITEM 7 KEY 1C0D\nAT 15,4\n");
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_NE(r.dumps[0].find("Name: abhello worldab\xc2\xb7"), std::string::npos) << r.dumps[0];
    EXPECT_NE(r.dumps[1].find("[x] Alpha     [ ] Beta"), std::string::npos) << r.dumps[1];
    EXPECT_NE(r.dumps[1].find("\xe2\x94\x82"
                              "Entry 06"),
              std::string::npos)
        << r.dumps[1];
}

TEST(kr_dialog, hotkeys_and_a_dialog_opened_from_a_button)
{
    // Alt+W runs the Warn button's procedure: the warning dialog, closed
    // with Enter; then Alt+B ticks Beta (made current), Space on it, Alt+O ends.
    const run_result r = run("key Alt+w Enter\ndump\nkey Enter\ndump\nkey Alt+b Space Alt+o\n");
    ASSERT_EQ(r.status, 0) << r.report;
    ASSERT_GE(r.dumps.size(), 2u);
    EXPECT_NE(r.dumps[0].find("The clipboard could not handle all the selected text"), std::string::npos) << r.dumps[0];
    EXPECT_EQ(r.dumps[1].find("The clipboard could not handle"), std::string::npos) << r.dumps[1];
    EXPECT_NE(r.dumps[1].find("Sample"), std::string::npos);
    EXPECT_EQ(r.report,
              "RESULT 12\nFIELD [hello world]\nALPHA 0 BETA 1\nLIST TOP 0 CURRENT 0\n"
              "ITEM 11 KEY 1800\nAT 15,4\n");
}

TEST(kr_dialog, the_mouse)
{
    struct {
        const char *what;
        std::string script;
        std::string report;
    } cases[] = {
        {"a click outside cancels", click(2, 2), "RESULT 0\nFIELD [hello world]\nALPHA 0 BETA 0\n"},
        {"a click on OK chooses it", click(44, 18), "RESULT 12\n"},
        {"a click on a box ticks it", click(18, 8) + "key Esc\n", "RESULT 0\nFIELD [hello world]\nALPHA 1 BETA 0\n"},
        {"a single click on a list line selects it", click(20, 13) + "key Esc\n",
         "RESULT 0\nFIELD [hello world]\nALPHA 0 BETA 0\nLIST TOP 0 CURRENT 2\nITEM 5 KEY 011B\n"},
        {"a double click on it chooses it", click(20, 14) + double_click(20, 14),
         "RESULT 7\nFIELD [hello world]\nALPHA 0 BETA 0\nLIST TOP 0 CURRENT 3\n"},
        {"the scroll-down bar: to the last line", click(39, 15) + "key Esc\n",
         "RESULT 0\nFIELD [hello world]\nALPHA 0 BETA 0\nLIST TOP 0 CURRENT 4\n"},
        {"then on, while it is held, to the end", click(39, 15) + click(39, 15, 40) + "key Esc\n",
         "RESULT 0\nFIELD [hello world]\nALPHA 0 BETA 0\nLIST TOP 7 CURRENT 4\n"},
        {"the scroll-up bar: to the first line", "key Tab Tab Tab Down Down\n" + click(39, 11) + "key Esc\n",
         "RESULT 0\nFIELD [hello world]\nALPHA 0 BETA 0\nLIST TOP 0 CURRENT 0\n"},
        {"a click in the field places the cursor", click(25, 6) + "text X\nkey Tab Esc\n",
         "RESULT 0\nFIELD [heXllo world]\n"},
    };
    for (const auto &c : cases) {
        const run_result r = run(c.script);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.report;
        EXPECT_EQ(r.report.substr(0, c.report.size()), c.report) << c.what << "\n" << r.report;
    }
}

TEST(kr_dialog, dragged_by_its_title_row_it_reopens_where_it_was_left)
{
    // Each step of the drag is a poll of the buttons and the pointer.
    const run_result r = run("mouse press 20 4\n" + waits(10) + "mouse move 25 6\n" + waits(30) + "mouse release 25 6\n"
                                 + waits(2) + "key Esc\ndump\nkey Esc\n",
                             "twice");
    ASSERT_EQ(r.status, 0) << r.report;
    std::stringstream report(r.report);
    std::vector<std::string> at;
    for (std::string l; std::getline(report, l);)
        if (l.rfind("AT ", 0) == 0) at.push_back(l);
    ASSERT_EQ(at.size(), 2u) << r.report;
    EXPECT_EQ(at[0], "AT 20,6");
    EXPECT_EQ(at[1], "AT 20,6");
    ASSERT_GE(r.dumps.size(), 1u);
    // The second run shows it moved: its title on row 6.
    std::stringstream rows(r.dumps[0]);
    std::vector<std::string> row;
    for (std::string l; std::getline(rows, l);) row.push_back(l);
    ASSERT_GE(row.size(), 7u);
    EXPECT_EQ(row[4].find("Sample"), std::string::npos) << r.dumps[0];
    EXPECT_NE(row[6].find("Sample"), std::string::npos) << r.dumps[0];
}

// A mouse report as the terminal sends it (SGR, cells from 1).
std::string sgr_mouse(bool press, unsigned column, unsigned row)
{
    const std::string report =
        "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + (press ? "M" : "m");
    std::string hex;
    char b[4];
    for (unsigned char c : report) {
        std::snprintf(b, sizeof b, "%02x ", c);
        hex += b;
    }
    return hex;
}

TEST(kr_dialog, on_a_real_terminal)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    const std::string dir = make_scratch_dir("kr-dialog-tmux");
    {
        tmux_session t("sh -c \"exec '" + test_bin("kr_harness") + "' dialog 2>'" + dir + "/report'\"", 80, 25,
                       {{"TALMORA_DRIVES", "C=" + dir}});
        ASSERT_TRUE(t.wait_for("Sample")) << t.capture();
        ASSERT_TRUE(t.wait_reading());
        // Shift-Left twice selects what was typed; copied, pasted at the end.
        t.send_text("ab");
        t.send_keys("S-Left S-Left C-c End C-v");
        ASSERT_TRUE(t.wait_for("Name: abhello worldab")) << t.capture();
        t.send_keys("Tab Space");
        ASSERT_TRUE(t.wait_for("[x] Alpha     [ ] Beta")) << t.capture();
        t.send_keys("Tab Tab Down");
        // A press on Beta's box ticks it while the button is still down.
        t.send_bytes(sgr_mouse(true, 32, 8));
        ASSERT_TRUE(t.wait_for("[x] Alpha     [x] Beta")) << t.capture();
        t.send_bytes(sgr_mouse(false, 32, 8));
        // A press on OK: its shadow goes while it is held; let go, it is chosen.
        t.send_bytes(sgr_mouse(true, 44, 18));
        ASSERT_TRUE(t.wait_for("OK       Cancel ▄")) << t.capture();
        t.send_bytes(sgr_mouse(false, 44, 18));
        EXPECT_EQ(t.exit_status(), 0);
    }
    EXPECT_EQ(file_text(dir + "/report"),
              "RESULT 12\nFIELD [abhello worldab]\nALPHA 1 BETA 1\nLIST TOP 0 CURRENT 1\n"
              "ITEM 11 KEY FFFF\nAT 15,4\n");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
