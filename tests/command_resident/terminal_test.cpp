// The resident part on a real terminal (tmux): the critical-error dialog
// on the screen, answered with keys as they are pressed, and Ctrl-C in the
// middle of a long DIR.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell_run.h"
#include "tmux_session.h"

namespace {

std::string quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The shell in a tmux pane in the drive's root, with drives as given.
struct shell_pane {
    tmux_session t;
    shell_pane(const shell_drive &drive, const std::string &drives)
        : t("/bin/sh -c " + quoted("cd " + quoted(drive.root) + " && exec " + TALMORA_BIN_DIR + "/command"), 80, 25,
            {{"TALMORA_DRIVES", drives}})
    {}
    void type(const std::string &line)
    {
        t.send_text(line);
        t.send_keys("Enter");
    }
};

const char dialog_options[] = "(A)bort, (R)etry, (F)ail?";

TEST(terminal_dialog, retry_after_the_disk_is_in_and_the_dialog_stays_off_redirected_output)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    std::string floppy = drive.base + "/floppy";
    shell_pane pane(drive, "C=" + drive.root + ";B=" + floppy + ",floppy");
    ASSERT_TRUE(pane.t.wait_for("C:\\>")) << pane.t.capture();
    pane.type("DIR B:");
    ASSERT_TRUE(
        pane.t.wait_for(std::string("Error reading from drive B: FAT area: drive not ready\n") + dialog_options))
        << pane.t.capture();
    ASSERT_TRUE(pane.t.wait_reading());
    // the disk goes in, then Retry lists it
    std::filesystem::create_directories(floppy);
    std::ofstream(floppy + "/HELLO.TXT") << "hi";
    pane.t.send_text("r");
    ASSERT_TRUE(pane.t.wait_for("HELLO    TXT             2")) << pane.t.capture();
    ASSERT_TRUE(pane.t.wait_for("bytes free\nC:\\>")) << pane.t.capture();

    // the disk is out again; standard output goes to a file, the dialog to the screen
    std::filesystem::remove_all(floppy);
    pane.type("DIR B: > OUT.TXT");
    ASSERT_TRUE(pane.t.wait_for(std::string("C:\\>DIR B: > OUT.TXT\nError reading from drive B"))) << pane.t.capture();
    ASSERT_TRUE(pane.t.wait_for(dialog_options)) << pane.t.capture();
    ASSERT_TRUE(pane.t.wait_reading());
    pane.t.send_text("f");
    ASSERT_TRUE(pane.t.wait_for("File not found. - 'B:'\nC:\\>")) << pane.t.capture();
    std::ifstream out(drive.root + "/OUT.TXT", std::ios::binary);
    std::string written((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "");
}

TEST(terminal_break, ctrl_c_stops_a_long_dir_and_the_shell_goes_on)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    // long enough that the listing still runs when the key comes
    for (int i = 0; i < 50000; i++) std::ofstream(drive.root + "/F" + std::to_string(i) + ".TXT");
    shell_pane pane(drive, "C=" + drive.root);
    ASSERT_TRUE(pane.t.wait_for("C:\\>")) << pane.t.capture();
    pane.type("DIR");
    ASSERT_TRUE(pane.t.wait_for(" TXT ")) << pane.t.capture();
    pane.t.send_keys("C-c");
    pane.type("ECHO still here");
    ASSERT_TRUE(pane.t.wait_for("\nstill here\nC:\\>")) << pane.t.capture();
    // DIR stopped before its totals
    EXPECT_EQ(pane.t.capture().find("file(s)"), std::string::npos) << pane.t.capture();
}

} // namespace
