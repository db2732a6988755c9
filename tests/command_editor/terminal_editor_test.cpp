// The line editor on a real terminal (tmux), typed as a user types: keys
// decoded from the terminal's sequences, the line redrawn, the history and
// completion; a question's key counts at once, without Enter.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell_run.h"
#include "tmux_session.h"

namespace {

std::string shell_in(const shell_drive &drive)
{
    return "sh -c \"cd '" + drive.root + "' && exec '" + TALMORA_BIN_DIR + "/command'\"";
}

TEST(editor_terminal, keys_history_and_completion_as_typed)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("NOTES.TXT", "hello\r\n");
    tmux_session t(shell_in(drive), 80, 25, {{"TALMORA_DRIVES", "C=" + drive.root}});
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.capture();
    ASSERT_TRUE(t.wait_reading()) << t.capture();
    // typed, then corrected in the middle: "echo one two" with Ctrl-Left and insert
    t.send_text("echo one");
    t.send_keys("C-Left");
    t.send_text("X");
    t.send_keys("End");
    t.send_text(" two");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("C:\\>echo Xone two\nXone two\nC:\\>")) << t.capture();
    // the newest line again, from the history
    t.send_keys("Up");
    ASSERT_TRUE(t.wait_for("two\nC:\\>echo Xone two")) << t.capture();
    t.send_keys("Escape");
    ASSERT_TRUE(t.wait_for("two\nC:\\>\n")) << t.capture();
    // Tab completes the file's name
    t.send_text("type no");
    t.send_keys("Tab");
    ASSERT_TRUE(t.wait_for("C:\\>type notes.txt")) << t.capture();
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("C:\\>type notes.txt\nhello\nC:\\>")) << t.capture();
    t.send_text("exit");
    t.send_keys("Enter");
    EXPECT_EQ(t.exit_status(), 0) << t.capture();
}

TEST(editor_terminal, a_question_takes_its_key_without_enter)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("SUB/A.TXT", "a");
    drive.write("SUB/B.TXT", "b");
    tmux_session t(shell_in(drive), 80, 25, {{"TALMORA_DRIVES", "C=" + drive.root}});
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.capture();
    t.send_text("del sub\\*.*");
    t.send_keys("Enter");
    ASSERT_TRUE(t.wait_for("Are you sure (Y/N)?")) << t.capture();
    t.send_text("y"); // no Enter
    ASSERT_TRUE(t.wait_for("(Y/N)? y\n2 files removed.\nC:\\>")) << t.capture();
    EXPECT_FALSE(std::filesystem::exists(drive.root + "/SUB/A.TXT"));
    EXPECT_FALSE(std::filesystem::exists(drive.root + "/SUB/B.TXT"));
    t.send_text("exit");
    t.send_keys("Enter");
    EXPECT_EQ(t.exit_status(), 0) << t.capture();
}

} // namespace
