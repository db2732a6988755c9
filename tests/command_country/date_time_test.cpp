// DATE and TIME end to end: setting the machine's clock (seen by a child
// shell, never by the host), the questions answered from a file, a pipe or
// nothing at all, and the country's formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "shell_run.h"

namespace {

const std::map<std::string, std::string> germany = {{"TALMORA_COUNTRY", "049,850"},
                                                    {"TALMORA_CLOCK", "2026-12-31 10:00:00"}};

// The shell's output after the banner, without the prompts of lines read.
std::string lines_out(const shell_result &r) { return after_banner(r.out); }

TEST(date_time, set_clock_is_seen_by_a_child_and_never_by_the_host)
{
    shell_drive drive;
    std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/COMMAND.COM");
    time_t before = time(nullptr);
    shell_result r = run_shell(drive, {},
                               "ECHO OFF\r\nDATE 3.4\r\nCOMMAND /C DATE /D\r\nTIME 1:05 pm\r\nTIME /T\r\n"
                               "COMMAND /C TIME /T\r\n",
                               germany);
    time_t after = time(nullptr);
    // Lines read from a file are echoed, also with ECHO OFF.
    EXPECT_EQ(lines_out(r),
              "C:\\>ECHO OFF\r\nDATE 3.4\r\nCOMMAND /C DATE /D\r\n"
              "Current date is Fri 03.04.2026\r\n"
              "TIME 1:05 pm\r\nTIME /T\r\n"
              "Current time is 13:05:00\r\n"
              "COMMAND /C TIME /T\r\n"
              "Current time is 13:05:00\r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
    EXPECT_GE(after, before);
    EXPECT_LT(after - before, 300); // the host's clock did not move to April
}

TEST(date_time, commands_and_their_answers)
{
    shell_drive drive;
    struct {
        const char *name;
        std::vector<std::string> args;
        std::string input, out, err;
    } cases[] = {
        {"show and keep on an empty answer",
         {"/C", "DATE"},
         "\r\n",
         "Current date is Thu 31.12.2026\r\nEnter new date (dd.mm.[cc]yy): \r\n",
         ""},
        {"end of input answers nothing", {"/C", "TIME"}, "", "Current time is 10:00:00\r\nEnter new time: ", ""},
        {"invalid answer asks again",
         {"/C", "DATE"},
         "29.2.2023\r\n29.2.2024\r\n",
         "Current date is Thu 31.12.2026\r\nEnter new date (dd.mm.[cc]yy): 29.2.2023\r\n"
         "Enter new date (dd.mm.[cc]yy): 29.2.2024\r\n",
         "Invalid date.\r\n"},
        {"letters leave the date", {"/C", "DATE", "abc"}, "", "", ""},
        {"letters are no time", {"/C", "TIME", "/T", "abc"}, "", "", "Invalid time.\r\n"},
        {"an hour alone is no time", {"/C", "TIME", "7"}, "\r\n", "Enter new time: \r\n", "Invalid time.\r\n"},
        {"an over-long day is invalid, not the 1st", {"/C", "DATE", "/D", "257.1.2024"}, "", "", "Invalid date.\r\n"},
        {"no question with /D", {"/C", "DATE", "/D"}, "", "Current date is Thu 31.12.2026\r\n", ""},
        {"/T works for DATE too", {"/C", "DATE", "/T"}, "", "Current date is Thu 31.12.2026\r\n", ""},
        {"/D+ after /D sets", {"/C", "TIME", "/D", "/D+"}, "", "Current time is 10:00:00\r\n", ""},
        {"other switches", {"/C", "DATE", "/X"}, "", "", "Invalid switch. - /X\r\n"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c.args, c.input, germany);
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.code, 0) << c.name;
    }
}

// The answers come from the same input as the lines: an answer longer than
// 39 characters is cut, and its rest never becomes a command.
TEST(date_time, answers_from_a_file_take_their_line_only)
{
    shell_drive drive;
    std::string long_answer = "3.4.2025" + std::string(40, ' ') + "ECHO SPILLED";
    shell_result r = run_shell(
        drive, {}, "ECHO OFF\r\nDATE\r\n" + long_answer + "\r\nDATE /D\r\nTIME\r\n13.05\r\nTIME /T\r\n", germany);
    EXPECT_EQ(lines_out(r),
              "C:\\>ECHO OFF\r\nDATE\r\n"
              "Current date is Thu 31.12.2026\r\n"
              "Enter new date (dd.mm.[cc]yy): 3.4.2025"
                  + std::string(31, ' ')
                  + "\r\n"
                    "DATE /D\r\nCurrent date is Thu 03.04.2025\r\n"
                    "TIME\r\nCurrent time is 10:00:00\r\n"
                    "Enter new time: 13.05\r\n"
                    "TIME /T\r\nCurrent time is 13:05:00\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(date_time, answers_from_a_pipe)
{
    shell_drive drive;
    shell_result r = run_shell_piped(drive, {}, "ECHO OFF\nDATE\n3-4-2025\nDATE /D\nTIME\n12:00 am\nTIME /T\n");
    std::string out = lines_out(r);
    // The country is 001 here and the clock the host's: only the answers are fixed.
    EXPECT_NE(out.find("Enter new date (mm-dd-[cc]yy): 3-4-2025\r\nDATE /D\r\nCurrent date is Tue 03-04-2025\r\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Enter new time: 12:00 am\r\nTIME /T\r\nCurrent time is 12:00:"), std::string::npos) << out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
}

} // namespace
