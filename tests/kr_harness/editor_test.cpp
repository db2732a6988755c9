// The text editor as a user meets it through the harness: headless with a
// key script for the list of editors and the memory limits, and on a real
// terminal (tmux) for typing, selecting, copying, pasting and saving.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

// Drives the harness's editor scenario over small files and judges it by the exit status, the
// report, the screen dumps and the bytes left on disk. A headless test first puts its files in
// place with write(), sets h.env, then passes the scenario's arguments and a key script to
// h.run(). The terminal test goes through tmux instead and shares only the directory in h.
// Googletest builds a new fixture for each test, so no files or settings pass from one test to the
// next.
struct editor_run : testing::Test {
    harness_run h;
    // Binary mode keeps "\n" and "\r\n" as the test gives them, which the byte comparisons rely
    // on. The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the harness starts.
    void write(const std::string &name, const std::string &bytes)
    {
        h.dir.mkdirs("c");
        std::ofstream(h.dir.host("c/" + name), std::ios::binary) << bytes;
    }
    std::string read(const std::string &name) { return file_text(h.dir.host("c/" + name)); }
};

TEST_F(editor_run, alt_0_lists_the_open_editors_with_a_star_on_the_changed_one)
{
    write("A.TXT", "a\n");
    write("B.TXT", "b\n");
    write("C.TXT", "c\n");
    h.env = {"TALMORA_EMS=64"};
    // C is current: change it, list, choose A (the first row) and leave it with Esc.
    harness_result r = h.run({"editor", "--pages", "8", "A.TXT", "B.TXT", "C.TXT"},
                             "text x\nkey Alt+0\ndump\nkey Home\nkey Enter\ntext y\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_GE(r.log.dumps.size(), 1u) << r.out;
    const std::string screen = r.log.dumps[0].all();
    EXPECT_NE(screen.find("Editors"), std::string::npos) << screen;
    // Two blanks stand where a star would: the dump is taken before "text y" changes A. The report
    // further down comes after it, so there A is starred as well as C.
    EXPECT_NE(screen.find("  C:\\A.TXT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  C:\\B.TXT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("* C:\\C.TXT"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("D.TXT"), std::string::npos);
    EXPECT_NE(r.out.find("OPEN * C:\\A.TXT\r\nOPEN   C:\\B.TXT\r\nOPEN * C:\\C.TXT\r\n"), std::string::npos) << r.out;
}

TEST_F(editor_run, without_expanded_memory_a_second_editor_has_no_room)
{
    write("A.TXT", "a\n");
    h.env = {"TALMORA_EMS=0"};
    // The same file is named twice, so only the second opening fails. Enter answers the box, and
    // Esc leaves the editor that did open.
    harness_result r = h.run({"editor", "A.TXT", "A.TXT"}, "key Enter\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("OPENED A.TXT\r\nBOX Not enough space\r\nFAILED A.TXT\r\n"), std::string::npos) << r.out;
}

TEST_F(editor_run, the_application_keys_reach_their_hooks)
{
    write("A.TXT", "a\n");
    h.env = {"TALMORA_EMS=64"};
    harness_result r = h.run({"editor", "A.TXT"}, "key F1\nkey F8\nkey F9\nkey Ctrl+F6\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // One unbroken string, so the order of the hooks counts too, and no other output may come
    // between them.
    EXPECT_NE(r.out.find("HOOK help 0F03\r\nHOOK save-session\r\nHOOK load-session\r\nHOOK options\r\nEND 011B"),
              std::string::npos)
        << r.out;
}

TEST_F(editor_run, the_save_question_on_closing_a_changed_text)
{
    struct answer {
        const char *keys, *bytes;
    };
    for (const answer &a : {answer{"key y\n", "xa\n"}, answer{"key n\n", "a\n"}, answer{"key Esc\n", "a\n"}}) {
        // Written afresh for each answer, because the "y" round leaves "xa" in the file.
        write("A.TXT", "a\n");
        h.env = {"TALMORA_EMS=0"};
        harness_result r = h.run({"editor", "A.TXT"}, std::string("text x\nkey Esc\ndump\n") + a.keys);
        ASSERT_EQ(r.status, 0) << r.out;
        ASSERT_GE(r.log.dumps.size(), 1u);
        const std::string screen = r.log.dumps[0].all();
        EXPECT_NE(screen.find("Save File"), std::string::npos) << screen;
        EXPECT_NE(screen.find("C:\\A.TXT"), std::string::npos) << screen;
        EXPECT_NE(screen.find("is not saved. Save ?"), std::string::npos) << screen;
        EXPECT_EQ(read("A.TXT"), a.bytes) << a.keys;
    }
}

TEST_F(editor_run, ctrl_g_asks_for_the_line_and_goes_there)
{
    std::string lines;
    // Each line holds its own index from 0, so the text next to the typed x tells which line the
    // cursor reached.
    for (int i = 0; i < 20; i++) lines += std::to_string(i) + "\n";
    write("N.TXT", lines);
    h.env = {"TALMORA_EMS=64"};
    // The box offers the current line's index (1); Backspace, 7, Enter.
    harness_result r = h.run({"editor", "--options", "0", "N.TXT"},
                             "key Down\nkey Ctrl+G\ndump\nkey BS\ntext 7\nkey Enter\ntext x\nkey F2\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_GE(r.log.dumps.size(), 1u);
    const std::string screen = r.log.dumps[0].all();
    EXPECT_NE(screen.find("Go to line"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Line: 1"), std::string::npos) << screen;
    EXPECT_EQ(read("N.TXT").substr(0, 16), "0\n1\n2\n3\n4\n5\n6\nx7");
}

TEST_F(editor_run, save_as_writes_the_text_under_the_chosen_name_and_keeps_the_old_file)
{
    write("A.TXT", "a\n");
    h.env = {"TALMORA_EMS=64"};
    // End and five Backspaces take "A.TXT" off the offered name, and "B.TXT" is typed in its
    // place.
    harness_result r = h.run({"editor", "A.TXT"},
                             "text x\nkey Ctrl+F2\nkey End\nkey BS\nkey BS\nkey BS\nkey BS\n"
                             "key BS\ntext B.TXT\nkey Enter\ndump\nkey Esc\n");
    ASSERT_EQ(r.status, 0) << r.out;
    // The x was only in the editor's text, so the old file still has its first bytes.
    EXPECT_EQ(read("A.TXT"), "a\n");
    EXPECT_EQ(read("B.TXT"), "xa\n");
    ASSERT_GE(r.log.dumps.size(), 1u);
    EXPECT_EQ(r.log.dumps[0].row(0).substr(0, 9), " C:\\B.TXT"); // the new title, not changed any more
    EXPECT_NE(r.out.find("OPEN   C:\\B.TXT"), std::string::npos) << r.out;
}

TEST_F(editor_run, typing_selecting_copying_pasting_and_saving_on_a_terminal)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    write("T.TXT", "first line\r\nsecond\r\n");
    // This run does not use h.run(), so drive C is set here to the directory that write() and
    // read() use.
    tmux_session t(test_bin_dir() + "/kr_harness editor --options 1020 T.TXT", 80, 25,
                   {{"TALMORA_DRIVES", "C=" + h.dir.host("c")}, {"TALMORA_EMS", "64"}});
    ASSERT_TRUE(t.wait_for("col 0   ln 1")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    t.send_text("new ");
    t.send_keys("S-Right S-Right S-Right S-Right S-Right"); // "first" selected
    // "new " leaves the cursor at column 4, and five steps right make 9.
    ASSERT_TRUE(t.wait_for("col 9   ln 1")) << t.capture();
    t.send_keys("C-Insert Down End Space S-Insert");
    // The paste must be on the screen before F2 is sent. End and Space put the copied word after
    // "second ".
    ASSERT_TRUE(t.wait_for("second first")) << t.capture();
    t.send_keys("F2");
    ASSERT_TRUE(t.wait_for(" C:\\T.TXT")) << t.capture(); // the changed mark is gone
    t.send_keys("Escape");
    EXPECT_EQ(t.exit_status(), 0);
    // Line ends as the file had them; the text as typed.
    EXPECT_EQ(read("T.TXT"), "new first line\r\nsecond first\r\n");
}

} // namespace
