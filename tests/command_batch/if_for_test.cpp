// bin/command end to end: IF and FOR in batch files and at the prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "batch_fixture.h"

namespace {

// The lines of out (CR LF ends), sorted.
std::vector<std::string> sorted_lines(const std::string &out)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        size_t end = out.find("\r\n", at);
        // A last line without CR LF runs to the end of the text; at then lands past the size,
        // which ends the loop. For "b\r\na", at goes 0, 3, 6 and the size is 4.
        if (end == std::string::npos) end = out.size();
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(if_command, conditions_and_their_messages)
{
    shell_drive drive;
    drive.write(".hidden", ""); // a leading dot is hidden; DOS sees its alias HIDDEN~1
    drive.write("PLAIN.TXT", "");
    std::filesystem::create_directories(drive.root + "/SUB.DIR");
    // No row of the table runs this program; it is for the ERRORLEVEL check after the loop.
    write_script(drive, "FAIL3.COM", "exit 3\n");
    struct {
        std::string line, args;
        std::string out, err;
    } cases[] = {
        {"IF ERRORLEVEL 256 ECHO x", "", "x\r\n", ""}, // 256 is 0 as a byte
        {"IF ERRORLEVEL 1 ECHO x", "", "", ""},
        {"IF NOT ERRORLEVEL 1 ECHO x", "", "x\r\n", ""},
        {"IF /I abc==ABC ECHO y", "", "y\r\n", ""},
        {"IF abc==ABC ECHO y", "", "", ""},
        {"IF /i NOT abc==ABD ECHO y", "", "y\r\n", ""},
        {"IF abc == abc ECHO spaced", "", "spaced\r\n", ""},
        {"IF \"%1\"==\"\" ECHO empty", "", "empty\r\n", ""},
        {"IF \"%1\"==\"\" ECHO empty", "x", "", ""},
        {"IF \"a b\"==\"a b\" ECHO quoted", "", "quoted\r\n", ""},
        {"IF \"a\"==a ECHO never", "", "", ""},
        {"IF EXIST HIDDEN~1 ECHO hidden", "", "hidden\r\n", ""},
        {"IF EXIST *.TXT ECHO wild", "", "wild\r\n", ""},
        {"IF EXIST SUB.DIR ECHO dir", "", "", ""},
        {"IF NOT EXIST NONE.TXT ECHO none", "", "none\r\n", ""},
        {"IF EXIST", "", "", "IF EXIST: missing filename\r\n"},
        {"IF ERRORLEVEL", "", "", "IF ERRORLEVEL: missing number\r\n"},
        {"IF abc ECHO x", "", "", "Syntax error.\r\n"},
        {"IF a==a", "", "", "IF: missing command\r\n"},
        {"IF a==b", "", "", ""}, // false: nothing runs, nothing is reported
    };
    // The rows share one drive, so the files made above are there for each row, and only C.BAT is
    // rewritten.
    for (const auto &c : cases) {
        drive.write("C.BAT", crlf({"@ECHO OFF", c.line}));
        // Empty args leave a trailing blank that run_c drops, so %1 is empty in the batch file;
        // with "x" the test \"%1\"==\"\" turns false.
        shell_result r = run_c(drive, "C " + c.args);
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.err, c.err) << c.line;
    }
    // a level set by the program before
    drive.write("C.BAT", crlf({"@ECHO OFF", "FAIL3", "IF ERRORLEVEL 3 ECHO three", "IF ERRORLEVEL 4 ECHO four"}));
    // ERRORLEVEL n holds when the last exit code is n or higher: with code 3 the test for 3 passes
    // and the test for 4 fails.
    EXPECT_EQ(run_c(drive, "C").out, "three\r\n");
}

TEST(for_command, elements_and_wildcard_matches_with_their_directory)
{
    shell_drive drive;
    for (const char *name : {"ONE.TXT", "TWO.TXT", "SUB/S.TXT", "SUB/T.DOC", ".hidden.txt"}) drive.write(name, "");
    // This directory's name fits *.TXT, so the pattern alone would not keep it out of the loop.
    std::filesystem::create_directories(drive.root + "/DIR.TXT");
    // The last loop covers a pattern without matches, which gives no pass, and a comma and a
    // semicolon as separators. The quoted element stays one piece despite its blank and is handed
    // over without its quotes.
    drive.write("F.BAT",
                crlf({"@ECHO OFF", "FOR %%F IN (*.TXT A.DOC) DO ECHO [%%F]", "FOR %%F IN (SUB\\*.TXT) DO ECHO %%F",
                      "FOR %%F IN (NONE*.X, \"q r\";last) DO ECHO (%%F)"}));
    shell_result r = run_c(drive, "F");
    // matches in directory order, then the plain element; directories and hidden files never match
    std::string first = r.out.substr(0, r.out.find("[A.DOC]"));
    // Directory order depends on the host, so the part before [A.DOC] is compared sorted. If
    // [A.DOC] were missing, first would be the whole output and both this check and the next would
    // fail.
    EXPECT_EQ(sorted_lines(first), (std::vector<std::string>{"[ONE.TXT]", "[TWO.TXT]"})) << r.out;
    EXPECT_EQ(r.out.substr(first.size()), "[A.DOC]\r\nSUB\\S.TXT\r\n(q r)\r\n(last)\r\n");
    EXPECT_EQ(r.err, "");
}

TEST(for_command, at_the_prompt_with_one_percent_and_echoed_body_lines)
{
    shell_drive drive;
    // With no arguments the shell reads the line from standard input as if typed, where the loop
    // variable takes a single percent sign.
    shell_result r = run_shell(drive, {}, "FOR %v IN (a b) DO ECHO %v%SUFFIX%\n", {{"SUFFIX", "!"}});
    // Each pass shows the prompt and the finished body line before its output. %v%SUFFIX% must
    // split into the loop variable and the environment variable, giving a! and then b!. The final
    // prompt is the one that meets the end of input.
    EXPECT_EQ(after_banner(r.out),
              "C:\\>FOR %v IN (a b) DO ECHO %v%SUFFIX%\r\nC:\\>ECHO a!\r\na!\r\nC:\\>ECHO b!\r\nb!\r\n"
              "C:\\>")
        << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(for_command, syntax_errors_run_nothing)
{
    shell_drive drive;
    struct {
        std::string line, err;
    } cases[] = {
        {"FOR x IN (a) DO ECHO x", "Bad variable in FOR.\r\n"},
        {"FOR %ab IN (a) DO ECHO x", "Bad variable in FOR.\r\n"},
        {"FOR %v (a) DO ECHO x", "Missing IN in FOR.\r\n"},
        {"FOR %v IN a DO ECHO x", "Parenthesis missing.\r\n"},
        {"FOR %v IN (a DO ECHO x", "Parenthesis missing.\r\n"},
        {"FOR %v IN (a) ECHO x", "Missing DO in FOR.\r\n"},
        {"FOR %v IN (a) DO", "No command after DO in FOR.\r\n"},
    };
    for (const auto &c : cases) {
        // These lines go straight to /C without a batch file, hence the single percent signs. Each
        // row but the last has a body that would print x, so empty output shows that the body did
        // not run.
        shell_result r = run_c(drive, c.line);
        EXPECT_EQ(r.out, "") << c.line;
        EXPECT_EQ(r.err, c.err) << c.line;
    }
}

TEST(for_command, goto_leaves_the_loop_and_body_lines_redirect)
{
    shell_drive drive;
    // The label is built from the element, so the first pass jumps to La. Had the loop gone on to
    // b, it would have reached Lb and printed "at b".
    drive.write("G.BAT",
                crlf({"@ECHO OFF", "FOR %%F IN (a b) DO GOTO L%%F", ":La", "ECHO at a", "GOTO end", ":Lb", "ECHO at b",
                      ":end"}));
    EXPECT_EQ(run_c(drive, "G").out, "at a\r\n");
    drive.write("R.BAT", crlf({"@ECHO OFF", "FOR %%F IN (a b) DO ECHO %%F>>OUT.TXT", "TYPE OUT.TXT"}));
    // The redirection belongs to the body and is applied on each pass: the first writes a, the
    // second appends b, and TYPE shows both.
    EXPECT_EQ(run_c(drive, "R").out, "a\r\nb\r\n");
    // a FOR under IF and CALL runs too, with the loop ended by the file's end; %1 is the batch file's
    drive.write("I.BAT",
                crlf({"@ECHO OFF", "IF 1==1 FOR %%F IN (x y) DO ECHO %%F", "CALL FOR %%F IN (z) DO ECHO %%F",
                      "FOR %%F IN (%1 q) DO ECHO %%F-%1"}));
    // The argument p replaces %1 both in the set and in the body, so the last loop runs over p and
    // q and prints p-p and q-p.
    EXPECT_EQ(run_c(drive, "I p").out, "x\r\ny\r\nz\r\np-p\r\nq-p\r\n");
}

TEST(for_command, a_body_line_too_long_skips_that_element)
{
    shell_drive drive;
    // the inner FOR line is taken before expansion, so only the build itself can refuse it
    std::string big(240, 'b');
    // With the middle element put in, the inner line has 240 b's plus more than 20 characters of
    // its own, over 260 in all; with s or t it stays short.
    drive.write("B.BAT", crlf({"@ECHO OFF", "FOR %%F IN (s %BIG% t) DO FOR %%G IN (%%F) DO ECHO %%G"}));
    shell_result r = run_shell(drive, {"/C", "B"}, "", {{"BIG", big}});
    // Output from s and t, on either side of the long element, shows that the error costs one pass
    // and does not end the loop.
    EXPECT_EQ(r.out, "s\r\nt\r\n");
    EXPECT_EQ(r.err, "The line is too long, the command is not executed.\r\n");
}

TEST(for_command, lfnfor_gives_long_names)
{
    shell_drive drive;
    drive.write("Long name file.txt", "");
    drive.write(
        "F.BAT",
        crlf({"@ECHO OFF", "FOR %%F IN (*.TXT) DO ECHO [%%F]", "LFNFOR ON", "FOR %%F IN (*.TXT) DO ECHO [%%F]"}));
    shell_result r = run_c(drive, "F");
    // Both loops use the same pattern on the same file, so only LFNFOR ON between them accounts
    // for the change from the alias to the long name.
    EXPECT_EQ(r.out, "[LONGNA~1.TXT]\r\n[Long name file.txt]\r\n");
    EXPECT_EQ(r.err, "");
}

} // namespace
