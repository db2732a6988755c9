// DATE's question answered on a real terminal (tmux): the answer comes
// through DOS buffered input, and the date set is the machine's.
#include <gtest/gtest.h>

#include "program_run.h"
#include "shell_run.h"
#include "tmux_session.h"

namespace {

// The shell in the German country with code page 850 on a real terminal.
struct terminal_session {
    tmux_session pane;
    explicit terminal_session(const shell_drive &drive)
        : pane("sh -c \"cd '" + drive.root + "' && exec " + built_program("command") + "\"", 80, 25,
               {{"TERM", "xterm"}, {"TALMORA_COUNTRY", "049,850"}, {"TALMORA_DRIVES", "C=" + drive.root}})
    {}
    std::string screen() { return pane.capture(); }
    void type(const std::string &line)
    {
        pane.send_text(line);
        pane.send_keys("Enter");
    }
    bool wait_for(const std::string &text) { return pane.wait_for(text); }
};

TEST(terminal_date, question_answered_by_a_typed_line)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    shell_drive drive;
    terminal_session t(drive);
    ASSERT_TRUE(t.wait_for("C:\\>")) << t.screen();
    t.type("DATE");
    ASSERT_TRUE(t.wait_for("Enter new date (dd.mm.[cc]yy):")) << t.screen();
    t.type("29.2.2023");
    ASSERT_TRUE(t.wait_for("Invalid date.")) << t.screen();
    ASSERT_TRUE(t.wait_for("29.2.2023\nInvalid date.\nEnter new date (dd.mm.[cc]yy):")) << t.screen();
    t.type("3.4.2025");
    ASSERT_TRUE(t.wait_for("3.4.2025\nC:\\>")) << t.screen();
    t.type("DATE /D");
    EXPECT_TRUE(t.wait_for("Current date is Thu 03.04.2025")) << t.screen();
    t.type("EXIT");
    EXPECT_EQ(t.pane.exit_status(), 0) << t.screen();
}

} // namespace
