// bin/command's start-up end to end: the environment's size, the shell that
// stays after /K, and the permanent shell with its start-up batch file.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell_run.h"

namespace {

// Two signs of a permanent shell's end are checked in the tests below: this text and exit code
// 255. They appear when input runs out, as EXIT alone does not end such a shell.
constexpr char halted[] = "The permanent shell was about to end.";

// The size SET /I reports of the environment block.
std::string environment_size(const std::string &out)
{
    const std::string lead = "Size of environment segment: ";
    size_t at = out.find(lead);
    // No size can equal "(none)", so output without the line fails any comparison with a number.
    if (at == std::string::npos) return "(none)";
    at += lead.size();
    // The size is the text up to the next space. Without one, `npos - at` is still a huge count
    // and `substr` stops at the end of the output.
    return out.substr(at, out.find(' ', at) - at);
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

TEST(shell_startup, environment_size_from_the_switch)
{
    shell_drive drive;
    std::string plain = environment_size(run_shell(drive, {"/C", "SET", "/I"}).out);
    // Two cases below expect `plain`. If it were "(none)", they would pass on output that has no
    // size line at all.
    ASSERT_NE(plain, "(none)");
    // A paragraph is 16 bytes: 100 bytes need 6.25 paragraphs, so 7 are taken, which is 112. 1024
    // is exactly 64 paragraphs and stays as given.
    struct {
        const char *size_switch;
        std::string size;
    } cases[] = {
        {"/E:1024", "1024"},
        {"/E:100", "112"}, // rounded up to paragraphs
        {"/E:16", plain},  // out of range: the size stays
        {"/E:40000", plain},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {c.size_switch, "/C", "SET", "/I"});
        EXPECT_EQ(environment_size(r.out), c.size) << c.size_switch << ": " << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(shell_startup, a_location_and_k_runs_the_string_and_stays)
{
    shell_drive drive;
    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/COMMAND.COM");
    shell_result r = run_shell(drive, {"C:\\", "/K", "VER"}, "ECHO stays\r\n");
    EXPECT_EQ(r.err, "");
    // The last prompt finds no more input, and the shell then ends with code 0 without an EXIT.
    EXPECT_EQ(after_banner(r.out), "C:\\>ECHO stays\r\nstays\r\nC:\\>") << r.out;
    EXPECT_EQ(r.code, 0);
}

TEST(shell_startup, a_swp_location_is_stored_as_com)
{
    shell_drive drive;
    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/SHELL.SWP");
    shell_result r = run_shell(drive, {"C:\\shell.swp", "/C", "SET"});
    // The whole output is compared, so COMSPEC must be the only variable. The name keeps the case
    // it was typed in; just the extension is replaced.
    EXPECT_EQ(r.out, "COMSPEC=C:\\shell.COM\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(permanent_shell, a_location_a_console_and_p)
{
    shell_drive drive;
    std::filesystem::create_directory(drive.root + "/TOOLS");
    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/TOOLS/COMMAND.COM");
    shell_result r = run_shell(drive, {"C:\\TOOLS", "CON", "/P", "/D"}, "SET\r\nEXIT\r\n");
    EXPECT_EQ(r.err, "");
    // the console device greets with a new line when it is taken
    EXPECT_EQ(r.out.rfind("\r\n\r\nVeskard version ", 0), 0u) << r.out;
    // A location that is a directory gets COMMAND.COM appended. The next prompt follows at once,
    // so SET lists nothing else.
    EXPECT_TRUE(has(r.out, "C:\\>SET\r\nCOMSPEC=C:\\TOOLS\\COMMAND.COM\r\nC:\\>EXIT\r\n")) << r.out;
    EXPECT_TRUE(has(r.out, halted));
    EXPECT_EQ(r.code, 255);
}

TEST(permanent_shell, d_skips_the_start_file_after_the_banner)
{
    shell_drive drive;
    // The start file must exist, or the missing "never" would not show that /D skipped it.
    drive.write("AUTOEXEC.BAT", "ECHO never\r\n");
    shell_result r = run_shell(drive, {"/P", "/D"});
    // `rfind(text, 0)` can match only at position 0, so it tests how the output starts. Here one
    // new line precedes the banner; with CON there are two.
    EXPECT_EQ(r.out.rfind("\r\nVeskard version ", 0), 0u) << r.out;
    EXPECT_EQ(after_banner(r.out).rfind("Bypassing '\\autoexec.bat'.\r\nC:\\>", 0), 0u) << r.out;
    EXPECT_FALSE(has(r.out, "never"));
    EXPECT_EQ(r.code, 255);
}

TEST(permanent_shell, usage_does_not_end_it)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {"/P", "/D", "/?"}, "ECHO here\r\n");
    // The usage text comes first, ahead of any banner, and the shell then goes on to read its
    // input.
    EXPECT_EQ(r.out.rfind("Starts the Veskard command shell.", 0), 0u) << r.out;
    EXPECT_TRUE(has(r.out, "C:\\>ECHO here\r\nhere\r\n")) << r.out;
    EXPECT_TRUE(has(r.out, halted));
    EXPECT_EQ(r.code, 255);
}

TEST(permanent_shell, runs_its_start_file_then_ignores_exit)
{
    shell_drive drive;
    // Both batch files are present in both cases and set FROM differently, so its value tells
    // which one ran.
    drive.write("AUTOEXEC.BAT", "@ECHO OFF\r\nSET FROM=autoexec\r\nECHO started\r\n");
    drive.write("OTHER.BAT", "@ECHO OFF\r\nSET FROM=other\r\n");
    struct {
        std::vector<std::string> args;
        const char *value;
    } cases[] = {
        {{"/P"}, "autoexec"},
        {{"/P:C:\\OTHER.BAT"}, "other"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c.args, "ECHO %FROM%\r\nEXIT\r\nECHO after exit\r\n");
        EXPECT_EQ(r.err, "");
        // The typed line is echoed with %FROM% unexpanded; the value shows up only in the
        // command's output below it.
        EXPECT_TRUE(has(r.out, std::string("ECHO %FROM%\r\n") + c.value + "\r\n")) << c.args[0] << ": " << r.out;
        EXPECT_TRUE(has(r.out, "after exit\r\n")) << c.args[0];
        EXPECT_TRUE(has(r.out, halted));
        EXPECT_EQ(r.code, 255);
    }
}

TEST(permanent_shell, trace_asks_before_each_line_of_the_start_file)
{
    shell_drive drive;
    drive.write("AUTOEXEC.BAT", "ECHO ONE\r\nECHO TWO\r\n");
    const std::string ask = "[Enter=Y, Esc=N] ? ";
    // One key answers each question, without Enter: the first `y` admits the batch file itself,
    // the second runs ECHO ONE, and `n` skips ECHO TWO.
    shell_result r = run_shell(drive, {"/P", "/Y"}, "yyn");
    std::string out = after_banner(r.out);
    EXPECT_TRUE(has(out, "C:\\>\\autoexec.bat" + ask + "y")) << out;
    EXPECT_TRUE(has(out, "C:\\>ECHO ONE" + ask + "y\b\r\nONE\r\n")) << out;
    EXPECT_TRUE(has(out, "C:\\>ECHO TWO" + ask + "n\b\r\n")) << out;
    EXPECT_FALSE(has(out, "TWO\r\nTWO\r\n")) << out;
    EXPECT_EQ(r.code, 255);

    // the end of input answers the first question: no wait, the shell halts
    r = run_shell_piped(drive, {"/P", "/Y"}, "");
    EXPECT_TRUE(has(r.out, "\\autoexec.bat" + ask)) << r.out;
    EXPECT_FALSE(has(r.out, "ONE\r\n")) << r.out;
    EXPECT_EQ(r.code, 255);
}

TEST(permanent_shell, the_end_of_input_answers_the_date_and_time_questions)
{
    shell_drive drive;
    const std::string ask_date = "Enter new date (mm-dd-[cc]yy): ";
    for (const char *input : {"", "99-99-99\r\n"}) {
        // NONE.BAT is never created, and without a start file the shell asks for date and time.
        shell_result r = run_shell_piped(drive, {"/P:C:\\NONE.BAT"}, input);
        std::string out = after_banner(r.out);
        // an invalid date asks again; the end of input then leaves the date as it is
        EXPECT_EQ(out.find(ask_date + (*input ? "99-99-99\r\n" + ask_date : "")), out.find(ask_date)) << out;
        // The prompt follows on the same line because the time question gets no answer, not even a
        // new line.
        EXPECT_TRUE(has(out, "Enter new time: C:\\>")) << out;
        EXPECT_TRUE(has(out, halted)) << out;
        EXPECT_EQ(r.code, 255);
    }
}

} // namespace
