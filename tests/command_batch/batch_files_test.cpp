// bin/command end to end: batch files read a line at a time, their
// parameters and SHIFT, labels and GOTO, CALL and chaining, the echo state,
// the line limit and the Ctrl-Break question.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch_fixture.h"
#include "launcher_package.h"

namespace {

TEST(parameters, zero_to_nine_follow_shift_and_shift_down)
{
    shell_drive drive;
    struct {
        std::vector<std::string> body;
        std::string out;
    } cases[] = {
        {{"ECHO [%0] [%1] [%2] [%3]"}, "[test] [a] [b] []\r\n"},
        {{"SHIFT", "ECHO [%0] [%1] [%2]"}, "[a] [b] []\r\n"},
        {{"SHIFT", "SHIFT DOWN", "ECHO [%0] [%1]"}, "[test] [a]\r\n"},
        {{"SHIFT down", "ECHO [%0] [%1]"}, "[test] [a]\r\n"}, // never below the start
        {{"SHIFT", "SHIFT", "SHIFT", "ECHO [%0] [%9]"}, "[] []\r\n"},
        {{"ECHO %%1 is %1"}, "%1 is a\r\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> lines{"@ECHO OFF"};
        lines.insert(lines.end(), c.body.begin(), c.body.end());
        drive.write("TEST.BAT", crlf(lines));
        shell_result r = run_c(drive, "test a b");
        EXPECT_EQ(r.out, c.out) << c.body.back();
        EXPECT_EQ(r.err, "") << c.body.back();
    }
}

TEST(lines, echo_prompt_at_sign_labels_and_line_ends)
{
    shell_drive drive;
    // echo on: every line but "@" lines is shown after the prompt; labels never run
    drive.write("E.BAT", crlf({"ECHO one", "@ECHO two", ":LABEL ECHO never", "", "  @  ", "REM x"}));
    shell_result r = run_c(drive, "E");
    EXPECT_EQ(r.out, "C:\\>ECHO one\r\none\r\ntwo\r\nC:\\>REM x\r\n");
    EXPECT_EQ(r.err, "");
    // LF-only lines and no line end after the last line; Ctrl-Z is no end of file
    drive.write("LF.BAT", "@ECHO OFF\nECHO a\x1a b\n\nECHO last");
    r = run_c(drive, "LF");
    EXPECT_EQ(r.out, "a\x1a b\r\nlast\r\n");
}

TEST(lines, a_batch_file_that_appends_to_itself_runs_the_new_lines)
{
    shell_drive drive;
    drive.write("GROW.BAT", crlf({"@ECHO OFF", "ECHO ECHO added>>GROW.BAT", "ECHO first"}));
    shell_result r = run_c(drive, "GROW");
    EXPECT_EQ(r.out, "first\r\nadded\r\n");
}

TEST(lines, too_long_ends_the_file_at_that_line)
{
    shell_drive drive;
    std::string fits = "ECHO " + std::string(248, 'x'); // 253 characters and CR LF
    drive.write("L.BAT", crlf({"@ECHO OFF", fits, "ECHO " + std::string(250, 'y'), "ECHO after"}));
    shell_result r = run_c(drive, "L");
    EXPECT_EQ(r.out, std::string(248, 'x') + "\r\n");
    EXPECT_EQ(r.err, "Line #3 in batchfile 'C:\\L.BAT' too long.\r\n");
}

TEST(lines, a_batch_file_deleted_while_it_runs_ends)
{
    shell_drive drive;
    drive.write("GONE.BAT", crlf({"@ECHO OFF", "DEL C:\\GONE.BAT", "ECHO never"}));
    shell_result r = run_c(drive, "GONE");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Batch file 'C:\\GONE.BAT' not found\r\n");
}

TEST(goto_command, finds_labels_without_case_and_never_a_blank_after_the_colon)
{
    shell_drive drive;
    struct {
        std::string jump;
        std::string out, err;
    } cases[] = {
        {"GOTO :END", "end\r\n", ""},
        {"GOTO end", "end\r\n", ""},
        {"GOTO :  End", "end\r\n", ""},
        {"GOTO loop", "", "Batch file 'C:\\G.BAT' has no label 'loop'\r\n"},
        {"GOTO", "", "No label given for GOTO.\r\n"},
        {"GOTO :", "", "No label given for GOTO.\r\n"},
    };
    for (const auto &c : cases) {
        drive.write("G.BAT", crlf({"@ECHO OFF", c.jump, "ECHO skipped", ": END", ": loop", ":END", "ECHO end"}));
        shell_result r = run_c(drive, "G");
        EXPECT_EQ(r.out, c.out) << c.jump;
        EXPECT_EQ(r.err, c.err) << c.jump;
    }
}

TEST(goto_command, a_loop_counts_through_the_environment)
{
    shell_drive drive;
    drive.write("LOOP.BAT",
                crlf({"@ECHO OFF", "SET N=", ":again", "SET N=%N%x", "IF NOT %N%==xxx GOTO again", "ECHO %N%"}));
    shell_result r = run_c(drive, "LOOP");
    EXPECT_EQ(r.out, "xxx\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(call_command, a_called_file_returns_and_a_chained_one_does_not)
{
    shell_drive drive;
    drive.write("B.BAT", crlf({"ECHO in b %1"}));
    struct {
        std::string line;
        std::string out;
    } cases[] = {
        {"CALL B x", "in b x\r\nback in a\r\n"},
        {"B x", "in b x\r\n"},
        {"CALL /N B x", "in b x\r\nback in a\r\n"},
        {"CALL ECHO plain", "plain\r\nback in a\r\n"},
        {"CALL", "back in a\r\n"},
    };
    for (const auto &c : cases) {
        drive.write("A.BAT", crlf({"@ECHO OFF", c.line, "ECHO back in a"}));
        shell_result r = run_c(drive, "A");
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.err, "") << c.line;
    }
    drive.write("A.BAT", crlf({"@ECHO OFF", "CALL /Q B", "ECHO back in a"}));
    shell_result r = run_c(drive, "A");
    EXPECT_EQ(r.out, "back in a\r\n");
    EXPECT_EQ(r.err, "Invalid switch. - /Q\r\n");
}

TEST(call_command, the_echo_state_comes_back_after_each_level)
{
    shell_drive drive;
    drive.write("QUIET.BAT", crlf({"ECHO OFF", "ECHO quiet"}));
    drive.write("LOUD.BAT", crlf({"CALL QUIET", "ECHO loud"}));
    // the called file's ECHO OFF ends with it; the prompt shows lines again after the batch file
    shell_result r = run_shell(drive, {}, "LOUD\nECHO typed\n");
    std::string out = after_banner(r.out);
    EXPECT_EQ(out,
              "C:\\>LOUD\r\nC:\\>CALL QUIET\r\nC:\\>ECHO OFF\r\nquiet\r\nC:\\>ECHO loud\r\nloud\r\n"
              "C:\\>ECHO typed\r\ntyped\r\nC:\\>")
        << out;
}

TEST(ctrl_break, a_break_in_a_called_file_asks_and_ends_one_or_every_level)
{
    shell_drive drive;
    write_script(drive, "BRK.COM", "kill -INT $$\n");
    drive.write("INNER.BAT", crlf({"@ECHO OFF", "BRK", "ECHO inner after"}));
    drive.write("OUTER.BAT", crlf({"@ECHO OFF", "CALL INNER", "ECHO outer after"}));
    const std::string question = "Ctrl-Break pressed.\r\nTerminate batch job 'C:\\INNER.BAT' (Yes/No/All) ? ";
    struct {
        std::string key;
        std::string shown;
    } cases[] = {
        {"n", "inner after\r\nouter after\r\n"},
        {"y", "outer after\r\n"},
        {"a", ""},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {}, "OUTER\n" + c.key + "\nECHO prompt\n");
        std::string out = after_banner(r.out);
        // the line end after the answer key is an empty line at the prompt
        std::string expected = "C:\\>OUTER\r\n" + c.shown + "C:\\>\r\nC:\\>ECHO prompt\r\nprompt\r\nC:\\>";
        // the question goes to the console device, which is the run's standard output too
        size_t at = out.find(question);
        ASSERT_NE(at, std::string::npos) << c.key << ": " << out;
        out.erase(at, question.size() + 2);
        EXPECT_EQ(out, expected) << c.key;
    }
}

TEST(launchers, a_package_launcher_runs_its_program_with_its_arguments_and_echoes_nothing)
{
    shell_drive drive;
    ASSERT_TRUE(put_launcher_package(drive, "greet", "greet"));
    std::map<std::string, std::string> env{
        {"DOSDIR", "C:\\TALM"}, {"TEMP", "C:\\TEMP"}, {"TALMORA_PATH", "C:\\TALM\\BIN;C:\\TALM\\LINKS"}};
    shell_result r = run_shell(drive, {"/C", "TARVEN", "install", "C:\\PKGS\\GREET.ZIP"}, "", env);
    ASSERT_TRUE(std::filesystem::exists(drive.root + "/TALM/links/greet.bat")) << r.out << r.err;
    std::string launcher = host_file(drive, "TALM/links/greet.bat");
    ASSERT_EQ(launcher.compare(0, 11, "@ECHO OFF\r\n"), 0) << launcher;

    r = run_shell(drive, {}, "GREET one two\nECHO typed\n", env);
    EXPECT_EQ(after_banner(r.out), "C:\\>GREET one two\r\ngreet:2:one two\nC:\\>ECHO typed\r\ntyped\r\nC:\\>") << r.out;
    EXPECT_EQ(r.err, "");
}

} // namespace
