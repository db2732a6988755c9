// bin/command end to end: command strings, lines from standard input, the
// dispatcher's word and flag rules, the prompt codes, the "?" listing and
// the shell's own switches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "shell_run.h"

namespace {

// Runs the real shell once or more per test on a temporary drive and compares its output, error
// text and exit code with what is expected. Input reaches it as a command string behind /C or /K,
// as a file, as a pipe or as the NUL device, and environment variables set the clock, the path,
// the prompt and the memory. Each run is a new process, so shell state such as ECHO OFF does not
// pass to the next one, but files on the drive do when a test keeps the same drive. The tests go
// from reading lines through dispatching, programs, prompt and listing to the shell's own switches
// and its location.
std::string bad_command(const std::string &name) { return "Bad command or file name - \"" + name + "\"\r\n"; }

TEST(command_string, runs_and_ends)
{
    shell_drive drive;
    struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"/C", "ECHO", "hi"}, "hi\r\n"},
        {{"/CECHO", "hi"}, "hi\r\n"},
        {{"/c", "echo", "hi"}, "hi\r\n"},
        {{"/E:1024", "/C", "ECHO", "after", "a", "switch"}, "after a switch\r\n"},
        {{"/C", "ECHO", "one", "/C", "two"}, "one /C two\r\n"},
        // /K runs the string, then reads standard input until it ends
        {{"/K", "ECHO", "hi"}, "hi\r\nC:\\>"},
    };
    // A /C may have the command joined to it and may be in lower case, and only the first one
    // counts: a later /C is plain text for ECHO. The standard input is empty here, so the /K shell
    // shows one prompt and ends.
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c.args);
        EXPECT_EQ(r.out, c.out) << c.args[0];
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.code, 0);
    }
}

TEST(command_string, quoted_switch_gives_no_command_string)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {"\"/C\"", "ECHO", "x"});
    EXPECT_EQ(r.err, "/C and /K may not appear within quotes; ignored.\r\n");
    // The command is dropped along with the switch. The shell then starts as an interactive one,
    // finds its input empty and leaves just the one prompt.
    EXPECT_EQ(after_banner(r.out), "C:\\>");
}

TEST(input_lines, run_until_the_input_ends)
{
    shell_drive drive;
    // LF, CR LF and no line end at all must look the same in the output. The last prompt is
    // printed before the shell finds out that its input has ended.
    for (const char *input : {"ECHO one\n", "ECHO one\r\n", "ECHO one"}) {
        shell_result r = run_shell(drive, {}, input);
        EXPECT_EQ(after_banner(r.out), "C:\\>ECHO one\r\none\r\nC:\\>") << input;
        EXPECT_EQ(r.code, 0);
    }
    // a Ctrl-Z ends file input as DOS text does
    shell_result r = run_shell(drive, {},
                               "ECHO one\r\n\x1A"
                               "ECHO two\r\n");
    // ECHO two lies behind the Ctrl-Z and must not run. The input literal is split there because a
    // hex escape takes all hex digits that follow, and would swallow the E of ECHO.
    EXPECT_EQ(after_banner(r.out), "C:\\>ECHO one\r\none\r\nC:\\>");
}

TEST(input_lines, a_pipe_runs_until_its_writer_closes)
{
    shell_drive drive;
    shell_result r = run_shell_piped(drive, {}, "ECHO one\nECHO two\n");
    EXPECT_EQ(after_banner(r.out), "C:\\>ECHO one\r\none\r\nC:\\>ECHO two\r\ntwo\r\nC:\\>");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
}

TEST(input_lines, nul_input_ends_the_loop_at_once)
{
    shell_drive drive;
    shell_result r = run_shell_nul_input(drive, {});
    // Not even a prompt appears, unlike with an empty input file, which still gets one.
    EXPECT_EQ(after_banner(r.out), "");
    EXPECT_EQ(r.code, 0);
}

TEST(input_lines, exit_ends_the_shell_unless_permanent)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {}, "ECHO a\nEXIT\nECHO b\n");
    // The EXIT line itself is echoed, but no prompt follows it and ECHO b is never read.
    EXPECT_EQ(after_banner(r.out), "C:\\>ECHO a\r\na\r\nC:\\>EXIT\r\n");

    // a permanent shell ignores EXIT; when its input ends, the machine halts
    r = run_shell(drive, {"/P", "/D"}, "EXIT\nECHO still here\n");
    EXPECT_NE(r.out.find("Bypassing '\\autoexec.bat'.\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("C:\\>EXIT\r\nC:\\>ECHO still here\r\nstill here\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The permanent shell was about to end."), std::string::npos);
    // An ended permanent shell reports 255 where the other shells in these tests report 0.
    EXPECT_EQ(r.code, 255);
}

TEST(input_lines, echo_off_hides_the_prompt)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {}, "ECHO OFF\nECHO x\nECHO\nECHO ON\n");
    // With echo off the prompt goes but the input lines are still shown, each followed by its
    // output. ECHO ON has no output of its own; its effect is the prompt that comes back at the
    // end.
    EXPECT_EQ(after_banner(r.out), "C:\\>ECHO OFF\r\nECHO x\r\nx\r\nECHO\r\nECHO is off\r\nECHO ON\r\nC:\\>");
}

TEST(input_lines, line_length_limits)
{
    shell_drive drive;
    std::string fits = "ECHO " + std::string(249, 'x'); // 254 characters
    std::string over = "ECHO " + std::string(250, 'y'); // 255
    shell_result r = run_shell(drive, {}, fits + "\n" + over + "\n");
    // The word ECHO and the blank count towards the limit: 5 + 249 = 254 characters still run, one
    // more is refused as a whole and not cut short.
    EXPECT_NE(r.out.find(std::string(249, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(r.out.find(std::string(250, 'y') + "\r\n"), r.out.rfind(over) + 5) << "the long line ran";
    EXPECT_EQ(r.err, "The line is too long, the command is not executed.\r\n");

    // A command string has the same limit as a typed line. This one is 5 + 300 = 305 characters
    // long.
    r = run_shell(drive, {"/C", "ECHO", std::string(300, 'z')});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "The line is too long, the command is not executed.\r\n");
}

// What the dispatcher makes of a line: the command word, the character
// behind it by the entry's flags, help, and the external path.
TEST(dispatch, words_and_flags)
{
    shell_drive drive;
    struct {
        const char *line, *out, *err;
    } cases[] = {
        {"ECHO.", "\r\n", ""},
        {"ECHO:", "\r\n", ""},
        {"ECHO  two words", " two words\r\n", ""},
        {"ECHO", "ECHO is off\r\n", ""},
        {"ECHO ONE", "ONE\r\n", ""},
        {"echo on x", "on x\r\n", ""},
        {"ECHO,x", "x\r\n", ""},
        {"REM anything at all", "", ""},
        {"CLS", "\f", ""},
        {"DIR/B", "", "File not found.\r\n"}, // the drive is empty
        {"CD\\", "", ""},
        {"CD..", "", ""},
        {"MD\\NEW", "", ""},
        {"SET.X", "", "Syntax error.\r\n"},
        {"VER.", "", "Syntax error.\r\n"},
        {"ECHOX", "", ""}, // an external name (checked below)
        {"\"ECHO\" hi", "", ""},
    };
    // The rows share one drive, so their order matters: DIR/B expects an empty drive and has to
    // come before MD\NEW, which creates a directory.
    for (const auto &c : cases) {
        // typed with the echo off: each line shows only as typed, then its output
        std::string line = c.line;
        shell_result r = run_shell(drive, {}, "ECHO OFF\n" + line + "\n");
        std::string out = after_banner(r.out);
        std::string head = "C:\\>ECHO OFF\r\n" + line + "\r\n";
        // The echoed part is asserted before it is cut off, so what remains is the output of the
        // tested line alone. No closing prompt is in it, because the echo is off.
        ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
        out = out.substr(head.size());
        // The rows for ECHOX and the quoted word hold empty placeholders in the table; their real
        // expectation is the error text built here. In the quoted case the message names the word
        // without its quotes.
        if (line == "ECHOX") {
            EXPECT_EQ(r.err, bad_command("ECHOX"));
        } else if (line[0] == '"') {
            EXPECT_EQ(r.err, bad_command("ECHO")) << "a quoted word is never looked up";
        } else {
            EXPECT_EQ(out, c.out) << c.line;
            EXPECT_EQ(r.err, c.err) << c.line;
        }
    }
}

TEST(dispatch, help_instead_of_the_command)
{
    shell_drive drive;
    struct {
        const char *line, *help_start;
    } cases[] = {
        {"dir /?", "Displays a list of files and subdirectories"},
        {"COPY /?", "Copies one or more files"},
        {"ECHO /?", "Displays messages, or turns command echoing"},
        {"VER /?", "Displays the version of the shell"},
        {"REM /?", "Records comments"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c_args(c.line));
        // Only the beginning of each help text is compared, so the rest may change freely. ECHO
        // and REM accept any text behind them, yet /? must still bring up their help.
        EXPECT_EQ(r.out.compare(0, strlen(c.help_start), c.help_start), 0) << c.line << ": " << r.out;
        EXPECT_EQ(r.err, "");
    }
}

TEST(dispatch, ver_banner_and_its_switches)
{
    shell_drive drive;
    // The comma only separates, so this is a plain VER, which prints nothing but the banner that
    // after_banner removes.
    shell_result r = run_shell(drive, {"/C", "VER,"});
    EXPECT_EQ(after_banner(r.out), "");
    r = run_shell(drive, {"/C", "VER", "/C"});
    EXPECT_NE(after_banner(r.out).find("Veskard is written and maintained"), std::string::npos);
    r = run_shell(drive, {"/C", "VER", "/C", "/C"}); // a second /C switches it off again
    EXPECT_EQ(after_banner(r.out), "");
    r = run_shell(drive, {"/C", "VER", "/R"});
    std::string versions = after_banner(r.out);
    // 18 is the length of the version line with its CR LF. The kernel's text behind it depends on
    // the machine, so the next check asks only that there is some.
    EXPECT_EQ(versions.compare(0, 18, "DOS version 7.10\r\n"), 0) << versions;
    EXPECT_GT(versions.size(), 20u) << "the kernel's own version text follows";
    r = run_shell(drive, {"/C", "VER", "/R", "/R"});
    EXPECT_EQ(after_banner(r.out), "");
    r = run_shell(drive, {"/C", "VER", "/Q"});
    EXPECT_EQ(r.err, "Invalid switch. - /Q\r\n");
}

TEST(external, programs_along_the_current_directory_and_path)
{
    shell_drive drive;
    // The programs are host shell scripts, so they need the execute permission set below. They
    // write to the output themselves, which is why their lines end in a bare LF while the shell's
    // own lines end in CR LF.
    drive.write("HELLO.COM", "#!/bin/sh\necho \"hello:$*\"\n");
    drive.write("BIN/TOOL.EXE", "#!/bin/sh\necho \"tool:$1\"\n");
    drive.write("README.TXT", "text\n");
    chmod((drive.root + "/HELLO.COM").c_str(), 0755);
    chmod((drive.root + "/BIN/TOOL.EXE").c_str(), 0755);
    shell_result r = run_shell(drive, {}, "hello a b\nTOOL x\n\\BIN\\TOOL y\nC:TOOL z\nREADME.TXT\nH*\n",
                               {{"TALMORA_PATH", "C:\\BIN"}});
    // HELLO comes from the current directory, TOOL from the path, and \BIN\TOOL from the place it
    // names. A word with a drive, as C:TOOL, is not searched for along the path, and neither a
    // text file nor a wildcard counts as a program.
    EXPECT_EQ(after_banner(r.out),
              "C:\\>hello a b\r\nhello:a b\nC:\\>TOOL x\r\ntool:x\nC:\\>\\BIN\\TOOL y\r\ntool:y\n"
              "C:\\>C:TOOL z\r\nC:\\>README.TXT\r\nC:\\>H*\r\nC:\\>");
    // Errors go to a separate stream, so they are checked in their own order. Each message names
    // the command word without its arguments: C:TOOL, not C:TOOL z.
    EXPECT_EQ(r.err, bad_command("C:TOOL") + bad_command("README.TXT") + bad_command("H*"));

    // /Z reports every program's exit code
    drive.write("THREE.COM", "#!/bin/sh\nexit 3\n");
    // This file is neither made executable nor a host program, so it cannot be started. /Z reports
    // that with reason 65535, apart from a program that ran and returned 3.
    drive.write("MZ.EXE", "MZ not a host program");
    chmod((drive.root + "/THREE.COM").c_str(), 0755);
    r = run_shell(drive, {"/Z"}, "THREE\nMZ\n");
    EXPECT_EQ(after_banner(r.out),
              "C:\\>THREE\r\nExit code (ERRORLEVEL): 3, reason: 0 (terminated normally)\r\n"
              "C:\\>MZ\r\nExit code (ERRORLEVEL): 11, reason: 65535 (DOS API error)\r\nC:\\>");
}

TEST(prompt, every_code)
{
    shell_drive drive;
    drive.write("SUB/KEEP", "");
    // Each code sits in its own brackets, so a wrong one can be told from its neighbours. Upper
    // and lower case mean the same, $+ and $z print nothing, and neither does a single $ at the
    // end. The hour is padded with a blank: 13:05:09 shows as " 1:05:09 pm".
    shell_result r = run_shell(drive, {}, "",
                               {{"PROMPT", "[$D][$T][$P$G][$N][$Q$S$A$B$C$F$L][$$][$V][$_][$h$e][$+$z]$"},
                                {"TALMORA_CLOCK", "2024-02-29 13:05:09"}},
                               "SUB");
    EXPECT_EQ(after_banner(r.out),
              "[Thu 02-29-2024][ 1:05:09 pm][C:\\SUB>][C][= &|()<][$]"
              "[Veskard v0.84-pre2 XMS_Swap][\r\n][\b\x1B][]");
    // The half hour after midnight has to show as 12:30 am and not as 0:30.
    r = run_shell(drive, {}, "", {{"TALMORA_CLOCK", "2024-03-03 00:30:00"}, {"PROMPT", "$t $d"}});
    EXPECT_EQ(after_banner(r.out), "12:30:00 am Sun 03-03-2024");
    r = run_shell(drive, {}, "", {}, "SUB");
    EXPECT_EQ(after_banner(r.out), "C:\\SUB>") << "the default prompt is $P$G";

    // LFN is read again for every line: off, $P shows the short names
    drive.write("Long Directory/KEEP", "");
    r = run_shell(drive, {}, "", {}, "Long Directory");
    EXPECT_EQ(after_banner(r.out), "C:\\Long Directory>");
    // PROMPT is unset here too, so the same default prompt is used and only the directory name
    // changes to its 8.3 form.
    r = run_shell(drive, {}, "", {{"LFN", "no"}}, "Long Directory");
    EXPECT_EQ(after_banner(r.out), "C:\\LONGDI~1>");
}

TEST(listing, commands_and_features)
{
    shell_drive drive;
    const std::string expected =
        "Internal commands available:\r\n"
        "ALIAS     BEEP      BREAK     CALL      CD        CHDIR     CDD       CHCP\r\n"
        "CLS       COPY      CTTY      DATE      DEL       DIR       DIRS      DOSKEY\r\n"
        "ECHO      ERASE     EXIT      FOR       GOTO      HISTORY   IF        LFNFOR\r\n"
        "LH        LOADHIGH  LOADFIX   MEMORY    MD        MKDIR     PATH      PAUSE\r\n"
        "PROMPT    PUSHD     POPD      RD        REM       REN       RENAME    RMDIR\r\n"
        "SET       SHIFT     TIME      TRUENAME  TYPE      VER       VERIFY    VOL\r\n"
        "?         WHICH     \r\n"
        "\r\nFeatures available:\r\n"
        "[aliases] [enhanced input] [history] [filename completion] [last dir] [long filenames] "
        "[XMS swap] [default to swap] [installable commands] [DOS NLS] [directory stack (PUSHD)] \r\n";
    EXPECT_EQ(run_shell(drive, {"/C", "?"}).out, expected);
    // Separators behind the "?" do not make a command, so the plain listing still appears.
    EXPECT_EQ(run_shell(drive, {"/C", "?", ",;"}).out, expected);
    // swapping is the default only once it is prepared, which needs XMS
    std::string unswapped = expected;
    // 18 is the length of the feature name with its brackets and the blank behind it. All else in
    // the listing must stay the same without XMS.
    unswapped.erase(unswapped.find("[default to swap] "), 18);
    EXPECT_EQ(run_shell(drive, {"/C", "?"}, "", {{"TALMORA_XMS", "0"}}).out, unswapped);
    // "?" before a command asks before it runs
    const std::string question = "C:\\>ECHO stepped[Enter=Y, Esc=N] ? ";
    // The answer is read from standard input as one key. It is shown and followed by a backspace
    // and a line end, and only y lets the command run.
    EXPECT_EQ(run_shell(drive, {"/C", "?ECHO", "stepped"}, "y").out, question + "y\b\r\nstepped\r\n");
    EXPECT_EQ(run_shell(drive, {"/C", "?ECHO", "stepped"}, "n").out, question + "n\b\r\n");
}

TEST(shell_switches, errors_show_the_usage)
{
    shell_drive drive;
    struct {
        std::vector<std::string> args;
        const char *err;
    } cases[] = {
        {{"/X"}, "Invalid switch. - /X\r\n"},
        {{"/LOWX"}, "Invalid switch. - /LOWX\r\n"},
        {{"/-"}, "Invalid parameter. - /-\r\n"},
        {{"/E"}, "Switch /E requires a value\r\n"},
        {{"/E:12x"}, "Invalid number in E\r\n"},
        {{"/E:70000"}, "Invalid number in E\r\n"}, // never wrapped to 4464
        {{"/MSG:1"}, "Switch /MSG takes no value\r\n"},
        {{"/?"}, ""},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c.args, "ECHO never\n");
        EXPECT_EQ(r.err, c.err) << c.args[0];
        // The usage text goes to standard output and the complaint to the error stream; 33 is the
        // length of its first sentence. The shell then ends with code 0 and never reads the
        // waiting input line, even for /?, where there is no complaint. As for the refused 70000:
        // kept in 16 bits it would be 70000 - 65536 = 4464.
        EXPECT_EQ(r.out.compare(0, 33, "Starts the Veskard command shell."), 0) << c.args[0] << ": " << r.out;
        EXPECT_EQ(r.out.find("never"), std::string::npos);
        EXPECT_EQ(r.code, 0);
    }
}

TEST(shell_switches, accepted_ones_change_nothing_visible)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {"/!", "/LOW", "/msg", "/SWAP", "/F", "/Z", "/E:2048", "/C", "ECHO", "ok"});
    // /Z adds no exit code line here, because ECHO is an internal command and no program runs.
    EXPECT_EQ(r.out, "ok\r\n");
    EXPECT_EQ(r.err, "");
    r = run_shell(drive, {"/L:10", "/U:20", "/C", "REM"});
    // Both switches are reported in the order given, and with their values accepted.
    EXPECT_EQ(r.err, "/L is not implemented yet.\r\n/U is not implemented yet.\r\n");
}

TEST(shell_location, a_word_naming_no_shell_file_is_reported)
{
    shell_drive drive;
    drive.write("TOOLS/KEEP", "");
    shell_result r = run_shell(drive, {"C:\\TOOLS", "/C", "ECHO", "x"});
    // The word names a directory, so COMMAND.COM is added to it before the file is opened. The
    // failure is only reported: the command string still runs.
    EXPECT_EQ(r.err, "Cannot open file 'C:\\TOOLS\\COMMAND.COM'\r\n");
    EXPECT_EQ(r.out, "x\r\n");

    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/TOOLS/COMMAND.COM");
    r = run_shell(drive, {"C:\\TOOLS", "/C", "ECHO", "x"});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "x\r\n");
    r = run_shell(drive, {"TOOLS", "/C", "REM"});
    EXPECT_EQ(r.err, "") << "a relative word that names a shell is taken silently";
    r = run_shell(drive, {"SUB", "/C", "REM"});
    // Nothing called SUB exists on the drive, so the relative word is no shell. It is completed to
    // C:\SUB with a warning, and then that file cannot be opened either, which gives the second
    // message.
    EXPECT_EQ(r.err,
              "The path to the shell must be complete with drive and backslash,\r\nnow assuming: C:\\SUB\r\n"
              "Cannot open file 'C:\\SUB'\r\n");
}

TEST(shell_location, becomes_comspec_for_programs)
{
    shell_drive drive;
    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/COMMAND.COM");
    drive.write("SHOW.COM", "#!/bin/sh\necho \"comspec=$COMSPEC\"\n");
    chmod((drive.root + "/SHOW.COM").c_str(), 0755);
    shell_result r = run_shell(drive, {"C:\\", "/C", "SHOW"}, "", {{"COMSPEC", "C:\\OLD.COM"}});
    EXPECT_EQ(r.out, "comspec=C:\\COMMAND.COM\n");
    EXPECT_EQ(r.err, "");
}

TEST(shell_location, a_third_word_is_too_many)
{
    shell_drive drive;
    std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/COMMAND.COM");
    // the second word names a device and becomes the console, which has the message
    shell_result r = run_shell(drive, {"C:\\", "CON", "EXTRA", "/C", "ECHO", "x"});
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can match only at the start, so the message has to be the very first
    // output. The usage follows it, and the command string is not run.
    EXPECT_EQ(r.out.rfind("\r\nToo many parameters. - EXTRA\r\nStarts the Veskard command shell.", 0), 0u) << r.out;
    EXPECT_EQ(r.out.find("x\r\n"), std::string::npos);
}

TEST(permanent_shell, a_missing_start_file_asks_for_date_and_time)
{
    shell_drive drive;
    // No input is given, so both questions meet the end of the input at once. The test shows that
    // they are asked in spite of the missing file, and that the permanent shell then ends with
    // 255.
    shell_result r = run_shell(drive, {"/P:C:\\NONE.BAT"});
    EXPECT_EQ(r.err, "File not found. - 'C:\\NONE.BAT'\r\n");
    std::string out = after_banner(r.out);
    EXPECT_NE(out.find("Current date is "), std::string::npos) << out;
    EXPECT_NE(out.find("Enter new date (mm-dd-[cc]yy): "), std::string::npos) << out;
    EXPECT_NE(out.find("Current time is "), std::string::npos) << out;
    EXPECT_NE(out.find("Enter new time: "), std::string::npos) << out;
    EXPECT_EQ(r.code, 255);
}

} // namespace
