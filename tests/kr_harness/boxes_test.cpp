// The message boxes and standard dialogs through the harness, headless: the
// critical-error dialog after real failing calls, the delete question with
// its beep, the one-line box and the file chooser on a scratch tree.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

bool shows(const screen_dump &d, const std::string &text) { return d.all().find(text) != std::string::npos; }

TEST(kr_boxes, the_critical_error_dialog_after_a_read_on_a_drive_not_ready)
{
    harness_run h;
    h.dir.mkdirs("b");
    h.drives = "C=" + h.dir.host("c") + ";B=" + h.dir.host("b") + ",notready";
    h.dir.put("b/FILE.TXT", "x");
    // Terminate is disabled (its letter does nothing); Retry fails again; Abort answers 3.
    harness_result r = h.run({"box-critical", "read", "B:\\FILE.TXT"}, "dump\nkey t\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ANSWER 3\r\nAGAIN 0\r\n"), std::string::npos) << r.out;
    ASSERT_GE(r.log.dumps.size(), 1u);
    const screen_dump &d = r.log.dumps[0];
    for (const char *t : {"Error on drive B:", "Disk area of error:", "Drive not ready", "System Error"})
        EXPECT_TRUE(shows(d, t)) << t << "\n" << d.all();
    // The four buttons at column 18, rows 11-17: Terminate grey (disabled), the others black.
    EXPECT_EQ(d.attribute(22, 15) & 0x0F, 0x08) << d.all();
    EXPECT_EQ(d.attribute(23, 13) & 0x0F, 0x00);
    EXPECT_EQ(d.attribute(23, 17) & 0x0F, 0x00);
    EXPECT_EQ(r.log.beeps.size(), 1u);
    if (!r.log.beeps.empty()) {
        EXPECT_NE(r.log.beeps[0].find("for 9 ms"), std::string::npos) << r.log.beeps[0];
    }

    // Retry answers 1.
    r = h.run({"box-critical", "read", "B:\\FILE.TXT"}, "key r\nkey Enter\n");
    EXPECT_NE(r.out.find("ANSWER 1"), std::string::npos) << r.out;
}

TEST(kr_boxes, the_critical_error_dialog_for_a_printer_out_of_paper)
{
    harness_run h;
    h.env = {"TALMORA_PRN=paperout"};
    harness_result r = h.run({"box-critical", "write", "PRN"}, "dump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ANSWER 3"), std::string::npos) << r.out;
    ASSERT_GE(r.log.dumps.size(), 1u);
    const screen_dump &d = r.log.dumps[0];
    for (const char *t : {"Error on device:", "PRN", "Printer out of paper.."}) EXPECT_TRUE(shows(d, t)) << t;
}

TEST(kr_boxes, the_delete_question_beeps_and_answers)
{
    harness_run h;
    harness_result r = h.run({"box-delete", "-2", "C:\\IO.SYS"}, "dump\nkey j\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("ANSWER 3"), std::string::npos) << r.out;
    ASSERT_EQ(r.log.beeps.size(), 1u);
    EXPECT_NE(r.log.beeps[0].find("for 6 ms"), std::string::npos) << r.log.beeps[0];
    ASSERT_GE(r.log.dumps.size(), 1u);
    EXPECT_TRUE(shows(r.log.dumps[0], "The following file is marked System."));
    EXPECT_TRUE(shows(r.log.dumps[0], "C:\\IO.SYS"));
}

TEST(kr_boxes, the_one_line_box)
{
    struct {
        const char *keys;
        const char *out;
    } cases[] = {
        {"key End\ntext xy\nkey Enter\n", "RESULT 1 abcxy"},
        {"text zz\nkey Esc\n", "RESULT 0"},
        // A click outside; the key first lets the box start before the mouse moves.
        {"key Home\nmouse press 1 1 left\nwait 1\nmouse release 1 1 left\nwait 1\n", "RESULT 0"},
    };
    for (const auto &c : cases) {
        harness_run h;
        harness_result r = h.run({"box-line", "Rename", "20", "abc"}, c.keys);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.keys << r.out;
    }
    // A drag on the box's frame moves it: the title row follows the pointer.
    harness_run h;
    // Each poll takes one line of the script: the waits give the drag its polls.
    std::string drag = "key Home\nmouse press 27 5 left\n";
    for (int k = 0; k < 6; k++) drag += "wait 1\n";
    drag += "mouse move 27 9 left\n";
    for (int k = 0; k < 40; k++) drag += "wait 1\n";
    drag += "mouse release 27 9 left\nwait 1\nwait 1\nwait 1\ndump\nkey Enter\n";
    harness_result r = h.run({"box-line", "Rename", "20", "abc"}, drag);
    EXPECT_NE(r.out.find("RESULT 1 abc"), std::string::npos) << r.out;
    ASSERT_GE(r.log.dumps.size(), 1u);
    EXPECT_NE(r.log.dumps.front().row(9).find("Rename"), std::string::npos) << r.log.dumps.front().all();
}

TEST(kr_boxes, the_chooser_browses_and_a_double_click_chooses)
{
    harness_run h;
    h.dir.put("c/A/IN.TXT", "in");
    h.dir.put("c/TOP.TXT", "top");
    h.drives = "C=" + h.dir.host("c") + ",nolfn";
    auto waits = [](int n) {
        std::string s;
        while (n-- > 0) s += "wait 16\n";
        return s;
    };
    const std::string at = "31 8 left\n";
    // Into A with keys; a click makes IN.TXT current, a double click chooses it.
    const std::string keys = "key Down\nkey Down\nkey Down\nkey Enter\nmouse press " + at + waits(10) + "mouse release "
        + at + waits(12) + "mouse press " + at + waits(4) + "mouse release " + at + "mouse press " + at + waits(4)
        + "mouse release " + at + waits(5);
    harness_result r = h.run({"box-chooser", "1", "*.*", "C:\\"}, keys);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("CHOSEN C:\\A\\in.txt"), std::string::npos) << r.out;
}

} // namespace

namespace {

// On a real terminal: browse a tree with keys, pick a file with a double
// click; the harness prints its DOS path.
TEST(kr_boxes_terminal, the_chooser_is_driven_by_keys_and_a_double_click)
{
    if (!tmux_session::available()) GTEST_SKIP() << "tmux is not installed";
    scratch_dir d{"kr-chooser-tmux"};
    d.put("c/A/IN.TXT", "in");
    d.put("c/A/OTHER.TXT", "other");
    d.put("c/TOP.TXT", "top");
    // The answer goes to standard error, kept apart from the screen; the
    // pane stays after the program.
    d.put("run.sh",
          "cd '" + d.host("c") + "' && '" + test_bin_dir() + "/kr_harness' box-chooser 1 '*.*' 'C:\\' 2>'"
              + d.host("answer.txt") + "'\necho \"EXIT $?\"\nsleep 60\n");
    tmux_session t("sh '" + d.host("run.sh") + "'", 80, 25, {{"TALMORA_DRIVES", "C=" + d.host("c") + ",nolfn"}});
    ASSERT_TRUE(t.wait_for("Open")) << t.capture();
    ASSERT_TRUE(t.wait_for("top.txt")) << t.capture();
    // The name field, the directory field, "..", then A: Enter goes into it.
    t.send_keys("Down Down Down Enter");
    ASSERT_TRUE(t.wait_for("other.txt")) << t.capture();
    // Down makes IN.TXT (row 8, column 31) current; a double click chooses it.
    // The press must be seen held before the rest comes (the driver counts
    // the second press however quickly it is released); a press that came
    // too late to be told apart only selects, so the click is tried again.
    t.send_keys("Down");
    const std::string press = "1b 5b 3c 30 3b 33 32 3b 39 4d", release = "1b 5b 3c 30 3b 33 32 3b 39 6d";
    for (int attempt = 1; attempt <= 10 && file_text(d.host("answer.txt")).empty(); attempt++) {
        ASSERT_TRUE(t.wait_reading());
        t.send_bytes(press);
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        t.send_bytes(release + " " + press + " " + release);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_TRUE(t.wait_for("EXIT 0")) << t.capture();
    EXPECT_EQ(d.get("answer.txt"), "CHOSEN C:\\A\\in.txt\r\n");
}

} // namespace
