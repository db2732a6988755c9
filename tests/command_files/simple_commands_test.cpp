// ECHO, BREAK, VERIFY, LFNFOR, CHCP, PAUSE, CLS, CTTY, BEEP and VER end to end.
#include <gtest/gtest.h>

#include <filesystem>

#include "files_fixture.h"

namespace {

// The lines are the typed input, out is the full transcript after the banner, and err is all of
// standard error.
struct line_case {
    const char *lines, *out, *err;
};

void expect_sessions(const shell_drive &c, std::initializer_list<line_case> cases)
{
    // Every case is a new session on the same drive. Settings of the shell do not carry over:
    // LFNFOR is expected to be off again in the case after the one that turned it on.
    for (const line_case &k : cases) {
        session_result r = session(c, k.lines);
        EXPECT_EQ(r.out, k.out) << k.lines;
        EXPECT_EQ(r.err, k.err) << k.lines;
    }
}

TEST(echo, forms)
{
    shell_drive c;
    // One separator after ECHO is dropped and the rest is printed as it stands, so two blanks
    // before a word leave one in the output. Nothing but blanks shows the state, while a dot or
    // colon prints an empty line. ON counts as a switch only when it stands alone, but also
    // directly after a dot.
    expect_sessions(c,
                    {
                        {"ECHO.\n", "C:\\>ECHO.\r\n\r\nC:\\>", ""},
                        {"ECHO:\n", "C:\\>ECHO:\r\n\r\nC:\\>", ""},
                        {"ECHO.  \n", "C:\\>ECHO.  \r\n\r\nC:\\>", ""},
                        {"ECHO\n", "C:\\>ECHO\r\nECHO is on\r\nC:\\>", ""},
                        {"ECHO   \n", "C:\\>ECHO   \r\nECHO is on\r\nC:\\>", ""},
                        {"ECHO  word\n", "C:\\>ECHO  word\r\n word\r\nC:\\>", ""},
                        {"ECHO.text\n", "C:\\>ECHO.text\r\ntext\r\nC:\\>", ""},
                        {"ECHO ONE\n", "C:\\>ECHO ONE\r\nONE\r\nC:\\>", ""},
                        {"ECHO ON X\n", "C:\\>ECHO ON X\r\nON X\r\nC:\\>", ""},
                        // with echo off the prompt is gone; typed lines still echo
                        {"ECHO off\nECHO\nECHO on\n", "C:\\>ECHO off\r\nECHO\r\nECHO is off\r\nECHO on\r\nC:\\>", ""},
                        {"ECHO.ON\nECHO\n", "C:\\>ECHO.ON\r\nC:\\>ECHO\r\nECHO is on\r\nC:\\>", ""},
                    });
}

TEST(break_verify, set_and_show)
{
    shell_drive c;
    // A wrong argument is reported and leaves the setting as it was. The whole argument has to
    // match: ONE is not taken as ON, and neither is ON with another word after it.
    expect_sessions(c,
                    {
                        {"BREAK\n", "C:\\>BREAK\r\nBREAK is off\r\nC:\\>", ""},
                        {"BREAK on\nBREAK\n", "C:\\>BREAK on\r\nC:\\>BREAK\r\nBREAK is on\r\nC:\\>", ""},
                        {"BREAK ON\nBREAK OFF\nBREAK\n",
                         "C:\\>BREAK ON\r\nC:\\>BREAK OFF\r\nC:\\>BREAK\r\nBREAK is off\r\nC:\\>", ""},
                        {"BREAK MAYBE\nBREAK\n", "C:\\>BREAK MAYBE\r\nC:\\>BREAK\r\nBREAK is off\r\nC:\\>",
                         "ON or OFF expected.\r\n"},
                        {"BREAK ON X\n", "C:\\>BREAK ON X\r\nC:\\>", "ON or OFF expected.\r\n"},
                        {"VERIFY\n", "C:\\>VERIFY\r\nVERIFY is off\r\nC:\\>", ""},
                        {"VERIFY ON\nVERIFY\n", "C:\\>VERIFY ON\r\nC:\\>VERIFY\r\nVERIFY is on\r\nC:\\>", ""},
                        {"VERIFY ONE\n", "C:\\>VERIFY ONE\r\nC:\\>", "ON or OFF expected.\r\n"},
                    });
}

TEST(break_verify, persist_in_the_machine)
{
    shell_drive c;
    // The link puts the shell on the drive under a name the prompt can run, so that the lines
    // below can start a second shell.
    std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/command", c.root + "/COMMAND.COM");
    session_result r = session(c, "BREAK ON\nVERIFY ON\nCOMMAND /C BREAK\nCOMMAND /C VERIFY\n");
    // The second shell reports both settings as on, so they are not kept in the memory of the
    // shell that set them.
    EXPECT_EQ(r.out,
              "C:\\>BREAK ON\r\nC:\\>VERIFY ON\r\nC:\\>COMMAND /C BREAK\r\nBREAK is on\r\n"
              "C:\\>COMMAND /C VERIFY\r\nVERIFY is on\r\nC:\\>");
    EXPECT_EQ(r.err, "");
}

TEST(lfnfor, set_and_show)
{
    shell_drive c;
    // The two switches are independent: LFNFOR ON leaves COMPLETE off, and COMPLETE ON leaves
    // LFNFOR off. COMPLETELY is not read as COMPLETE with something after it, so it fails like any
    // other wrong word.
    expect_sessions(c,
                    {
                        {"LFNFOR\n", "C:\\>LFNFOR\r\nLFNFOR is off\r\nC:\\>", ""},
                        {"LFNFOR ON\nLFNFOR\nLFNFOR COMPLETE\n",
                         "C:\\>LFNFOR ON\r\nC:\\>LFNFOR\r\nLFNFOR is on\r\nC:\\>LFNFOR COMPLETE\r\n"
                         "LFN Complete is off\r\nC:\\>",
                         ""},
                        {"lfnfor complete on\nLFNFOR COMPLETE\nLFNFOR\n",
                         "C:\\>lfnfor complete on\r\nC:\\>LFNFOR COMPLETE\r\nLFN Complete is on\r\n"
                         "C:\\>LFNFOR\r\nLFNFOR is off\r\nC:\\>",
                         ""},
                        {"LFNFOR COMPLETELY\n", "C:\\>LFNFOR COMPLETELY\r\nC:\\>", "ON or OFF expected.\r\n"},
                        {"LFNFOR MAYBE\n", "C:\\>LFNFOR MAYBE\r\nC:\\>", "ON or OFF expected.\r\n"},
                    });
}

TEST(chcp, shows_and_changes_the_code_page)
{
    shell_drive c;
    std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/command", c.root + "/COMMAND.COM");
    const char *pages_437 = "Active code page: 437\r\nSystem code page: 437\r\n";
    // Only the active page follows CHCP; the system page stays at 437.
    const char *pages_850 = "Active code page: 850\r\nSystem code page: 437\r\n";
    struct {
        std::string lines, out, err;
    } cases[] = {
        {"CHCP\n", "C:\\>CHCP\r\n" + std::string(pages_437) + "C:\\>", ""},
        // the machine keeps the page: a program started afterwards sees it
        {"CHCP 850\nCOMMAND /C CHCP\n", "C:\\>CHCP 850\r\nC:\\>COMMAND /C CHCP\r\n" + std::string(pages_850) + "C:\\>",
         ""},
        {"CHCP 850 ;\nCHCP 437\nCHCP\n",
         "C:\\>CHCP 850 ;\r\nC:\\>CHCP 437\r\nC:\\>CHCP\r\n" + std::string(pages_437) + "C:\\>", ""},
        {"CHCP 850x\nCHCP\n", "C:\\>CHCP 850x\r\nC:\\>CHCP\r\n" + std::string(pages_437) + "C:\\>",
         "Syntax error. - '850x'\r\n"},
        // a number beyond 16 bits is no page, never the page it would wrap to (66386 = 850 + 65536)
        {"CHCP 66386\nCHCP\n", "C:\\>CHCP 66386\r\nC:\\>CHCP\r\n" + std::string(pages_437) + "C:\\>",
         "Syntax error. - '66386'\r\n"},
        {"CHCP 123\nCHCP\n", "C:\\>CHCP 123\r\nC:\\>CHCP\r\n" + std::string(pages_437) + "C:\\>",
         "Cannot change the code page.\r\n"},
    };
    // The refused cases ask for the page again in the same session, which shows that it is still
    // 437. Text that is no valid number is a syntax error, while 123 is read as a number and only
    // the change fails. A semicolon after the number is accepted.
    for (const auto &k : cases) {
        session_result r = session(c, k.lines);
        EXPECT_EQ(r.out, k.out) << k.lines;
        EXPECT_EQ(r.err, k.err) << k.lines;
    }
}

TEST(pause, waits_for_one_key)
{
    shell_drive c;
    // the key is the byte after the line; the next line follows it
    session_result r = session(c, "PAUSE\nxECHO next\n");
    // The x is used up by PAUSE: it is not echoed, and the next command starts right after it.
    EXPECT_EQ(r.out, "C:\\>PAUSE\r\nPress any key to continue . . .\r\nC:\\>ECHO next\r\nnext\r\nC:\\>");
    r = session(c, "PAUSE Press a key\nxECHO next\n");
    // Text after PAUSE replaces the standard message instead of being added to it.
    EXPECT_EQ(r.out, "C:\\>PAUSE Press a key\r\nPress a key\r\nC:\\>ECHO next\r\nnext\r\nC:\\>");
}

TEST(pause, at_the_end_of_input_goes_on)
{
    shell_drive c;
    // The end of input has to count as a key, or a script without a keyboard would hang here. The
    // NUL input below must give the same result.
    shell_result r = run_shell(c, {"/C", "PAUSE"});
    EXPECT_EQ(r.out, "Press any key to continue . . .\r\n");
    EXPECT_EQ(r.code, 0);
    r = run_shell_nul_input(c, {"/C", "PAUSE"});
    EXPECT_EQ(r.out, "Press any key to continue . . .\r\n");
    EXPECT_EQ(r.code, 0);
}

TEST(cls, redirected_writes_only_a_form_feed)
{
    shell_drive c;
    shell_result r = run_shell(c, {"/C", "CLS"});
    EXPECT_EQ(r.out, "\f");
    EXPECT_EQ(r.err, "");
    // The redirection is passed as arguments, so it is the shell under test that has to carry it
    // out. The form feed then lands in F.TXT and nothing reaches standard output.
    r = run_shell(c, {"/C", "CLS", ">", "F.TXT"});
    EXPECT_EQ(host_read(c, "F.TXT"), "\f");
    EXPECT_EQ(r.out, "");
}

TEST(ctty, refuses_what_is_no_console)
{
    shell_drive c;
    c.write("A.TXT", "data");
    // An existing disk file and a name that does not exist get the same message, and the session
    // goes on with its old console.
    expect_sessions(c,
                    {
                        {"CTTY A.TXT\n", "C:\\>CTTY A.TXT\r\nC:\\>",
                         "Invalid device or device not readable and writable: 'A.TXT'\r\n"},
                        {"CTTY MISSING\n", "C:\\>CTTY MISSING\r\nC:\\>",
                         "Invalid device or device not readable and writable: 'MISSING'\r\n"},
                    });
    EXPECT_EQ(host_read(c, "A.TXT"), "data") << "a disk file is left as it was";
    session_result r = session(c, "CTTY\n");
    // Only a part of the text is checked, so the rest of what CTTY prints without an argument is
    // free to change.
    EXPECT_NE(r.out.find("CTTY device"), std::string::npos) << r.out;
}

TEST(ctty, the_device_becomes_the_console_from_the_next_line)
{
    shell_drive c;
    // NUL as the console: the next line reads NUL, which ends the loop
    for (const char *device : {"NUL", "nul:"}) {
        shell_result r = run_shell(c, {}, std::string("CTTY ") + device + "\nECHO not run\n");
        // The transcript stops after the CTTY line. The next prompt goes to NUL, and the ECHO line
        // waiting on the old standard input is not read.
        EXPECT_EQ(after_banner(r.out), std::string("C:\\>CTTY ") + device + "\r\n") << device;
        EXPECT_EQ(r.err, "");
        // Reaching the end of the new console is a normal end of the shell, not an error.
        EXPECT_EQ(r.code, 0);
    }
}

TEST(beep, sounds_the_speaker_not_standard_output)
{
    shell_drive c;
    shell_result r = run_shell(c, {"/C", "BEEP"});
    // An empty output rules out a bell character, which would end up in a redirected file.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.code, 0);
}

TEST(ver, switches_toggle)
{
    shell_drive c;
    // Each /R flips the same switch, so two of them cancel out and nothing is left after the
    // banner.
    EXPECT_EQ(after_banner(run_shell(c, {"/C", "VER", "/R", "/R"}).out), "");
    // A single /R adds further text, and only the number in it is looked for.
    EXPECT_NE(after_banner(run_shell(c, {"/C", "VER", "/R"}).out).find("7.10"), std::string::npos);
    shell_result r = run_shell(c, {"/C", "VER", "/X"});
    EXPECT_EQ(r.err, "Invalid switch. - /X\r\n");
}

} // namespace
