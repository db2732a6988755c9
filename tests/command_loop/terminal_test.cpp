// bin/command on a real terminal (tmux): lines typed at the prompt run
// through DOS buffered input, and EXIT ends the shell.
#include <gtest/gtest.h>

#include "shell_run.h"
#include "tmux_session.h"

namespace {

TEST(terminal, typed_lines_run_until_exit)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    shell_pane t(drive.root, drive.base);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO hi there");
    // The closing prompt shows that the command is done before EXIT is typed.
    ASSERT_TRUE(t.wait_for("C:\\>ECHO hi there\nhi there\nC:\\>")) << t.screen();
    t.type("EXIT");
    EXPECT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
}

TEST(terminal, cls_clears_the_screen)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    shell_pane t(drive.root, drive.base);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("ECHO left-over");
    // The text must be on the screen first, or its absence after CLS would prove nothing.
    ASSERT_TRUE(t.wait_for("C:\\>ECHO left-over\nleft-over\nC:\\>")) << t.screen();
    t.type("CLS");
    t.type("ECHO after");
    // This one wait covers both CLS and ECHO: "after" directly above a prompt can only be the
    // output, since the typed line is followed by that output.
    ASSERT_TRUE(t.wait_for("after\nC:\\>")) << t.screen();
    std::string screen = t.screen();
    EXPECT_EQ(screen.find("left-over"), std::string::npos) << screen;
    EXPECT_EQ(screen.compare(0, 4, "C:\\>"), 0) << "the prompt starts at the top left: " << screen;
}

} // namespace
