// Ctrl-C on a real terminal (tmux): it ends the program the shell runs,
// with ERRORLEVEL 95, and at the prompt afterwards it only counts: the
// shell goes on.
#include <gtest/gtest.h>

#include "shell_run.h"
#include "tmux_session.h"

namespace {

TEST(terminal_break, ends_the_program_and_only_counts_at_the_prompt)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    drive.write("SLEEPER.COM", "#!/bin/sh\necho started\nsleep 60\n");
    shell_pane t(drive.root, drive.base, "/Z");
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("SLEEPER");
    ASSERT_TRUE(t.wait_for("started")) << t.screen();
    t.keys("C-c");
    ASSERT_TRUE(t.wait_for("Exit code (ERRORLEVEL): 95, reason: 1 (terminated by ^Break)")) << t.screen();
    // a Ctrl-C at the prompt after a program must not end the shell
    t.keys("C-c");
    t.type("ECHO still here");
    ASSERT_TRUE(t.wait_for("\nstill here")) << t.screen();
    EXPECT_EQ(t.screen().find("SHELL-ENDED"), std::string::npos) << t.screen();
    t.type("EXIT");
    EXPECT_TRUE(t.wait_for("SHELL-ENDED:0")) << t.screen();
}

} // namespace
