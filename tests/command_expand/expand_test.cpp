// bin/command end to end: %-references, redirections of standard input and
// output, and pipes through temporary files, on scratch drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "expand_fixture.h"

namespace {

namespace fsys = std::filesystem;

const std::string too_long = "The line is too long, the command is not executed.\r\n";

std::string host_file(const shell_drive &drive, const std::string &path)
{
    std::ifstream in(drive.root + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(variables, references_expand_as_typed_lines_expect)
{
    shell_drive drive;
    drive.write("SUB/KEEP.TXT", "");
    struct {
        std::string line;
        std::map<std::string, std::string> env;
        std::string out;
        std::string cwd = "";
    } cases[] = {
        {"ECHO %%PATH%%", {}, "%PATH%\r\n"},
        {"ECHO 100%", {}, "100%\r\n"},
        {"ECHO 50% off", {}, "50% off\r\n"},
        {"ECHO %NOSUCH%x", {}, "x\r\n"},
        {"ECHO %1 %0 %9x", {}, "%1 %0 %9x\r\n"}, // no batch file: the parameters stay
        {"ECHO [%greeting%]", {{"GREETING", "hi there"}}, "[hi there]\r\n"},
        {"ECHO [%Greeting%%GREETING%]", {{"GREETING", "a"}}, "[aa]\r\n"},
        {"ECHO [%errorlevel%]", {}, "[0]\r\n"},
        {"ECHO [%ERRORLEVEL%]", {{"ERRORLEVEL", "set"}}, "[set]\r\n"},
        {"ECHO %_cwd%", {}, "C:\\\r\n"},
        {"ECHO %_CWD%", {}, "C:\\SUB\r\n", "SUB"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c_args(c.line), "", c.env, c.cwd);
        EXPECT_EQ(r.out, c.out) << c.line;
        EXPECT_EQ(r.err, "") << c.line;
    }
}

TEST(variables, errorlevel_follows_the_last_program_until_a_variable_is_set)
{
    shell_drive drive;
    write_stage_programs(drive);
    shell_result r = run_shell(drive, {}, "FAIL3\nECHO [%errorlevel%]\nSET ERRORLEVEL=mine\nECHO [%errorlevel%]\n");
    EXPECT_NE(r.out.find("[3]\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[mine]\r\n"), std::string::npos) << r.out;
}

TEST(variables, an_expansion_past_254_characters_is_not_run)
{
    shell_drive drive;
    std::string fits = std::string(249, 'x'); // "ECHO " + 249 = 254
    shell_result r = run_shell(drive, c_args("ECHO " + fits));
    EXPECT_EQ(r.out, fits + "\r\n");
    for (const std::string &line : {"ECHO " + fits + "y", "ECHO %LONG%" + std::string(60, 'y')}) {
        r = run_shell(drive, c_args(line), "", {{"LONG", std::string(200, 'v')}});
        EXPECT_EQ(r.out, "") << line.size();
        EXPECT_EQ(r.err, too_long);
    }
}

TEST(redirection, output_files_are_created_appended_and_replaced)
{
    shell_drive drive;
    struct {
        std::vector<std::string> lines;
        std::map<std::string, std::string> files; // what C: holds afterwards
    } cases[] = {
        {{"ECHO hi > A.TXT"}, {{"A.TXT", "hi \r\n"}}},
        {{"ECHO one>A.TXT", "ECHO two>>A.TXT", "ECHO three >>A.TXT"}, {{"A.TXT", "one\r\ntwo\r\nthree \r\n"}}},
        {{"ECHO x>A.TXT", "ECHO short>A.TXT"}, {{"A.TXT", "short\r\n"}}},
        {{"ECHO only b >A.TXT >B.TXT"}, {{"B.TXT", "only b  \r\n"}}},
        {{"ECHO one>B.TXT", "ECHO two >>A.TXT >B.TXT"}, {{"B.TXT", "one\r\ntwo  \r\n"}}}, // ">>" holds for the line
        {{"ECHO nothing > NUL", "ECHO nothing >C:\\NUL.TXT\\..\\NUL"}, {}},
        {{"ECHO \"a|b\" \"c>d\""}, {}},
    };
    for (const auto &c : cases) {
        fsys::remove_all(drive.root);
        fsys::create_directories(drive.root);
        std::string script;
        for (const std::string &l : c.lines) script += l + "\n";
        shell_result r = run_shell(drive, {}, script);
        std::vector<std::string> names;
        for (const auto &[name, text] : c.files) {
            names.push_back(name);
            EXPECT_EQ(host_file(drive, name), text) << c.lines[0];
        }
        EXPECT_EQ(tree_of(drive.root), names) << c.lines[0];
    }
    shell_result r = run_shell(drive, c_args("ECHO \"a|b\" \"c>d\""));
    EXPECT_EQ(r.out, "\"a|b\" \"c>d\"\r\n") << "quoted bars and arrows are text";
}

TEST(redirection, input_comes_from_the_file_named)
{
    shell_drive drive;
    write_stage_programs(drive);
    drive.write("IN.TXT", "abc\r\n");
    EXPECT_EQ(run_shell(drive, c_args("UPCASE < IN.TXT")).out, "ABC\r\n");
    EXPECT_EQ(run_shell(drive, c_args("UPCASE <NOSUCH.TXT <IN.TXT")).out, "ABC\r\n") << "the last one wins";
}

TEST(redirection, a_file_that_cannot_be_opened_stops_the_line_and_the_next_line_runs)
{
    shell_drive drive;
    write_stage_programs(drive);
    struct {
        std::string line, err;
    } cases[] = {
        {"UPCASE < NOSUCH.TXT", "Cannot redirect input from file 'NOSUCH.TXT'\r\n"},
        {"ECHO x <", "Cannot redirect input from file ''\r\n"},
        {"ECHO x > Q:\\X.TXT", "Cannot redirect output to file 'Q:\\X.TXT'\r\n"},
        {"ECHO x >", "Cannot redirect output to file ''\r\n"},
        {"ECHO x | ECHO y > NODIR\\X.TXT", "Cannot redirect output to file 'NODIR\\X.TXT'\r\n"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {}, c.line + "\nECHO after\n");
        EXPECT_EQ(r.err, c.err) << c.line;
        EXPECT_EQ(after_banner(r.out), "C:\\>" + c.line + "\r\nC:\\>ECHO after\r\nafter\r\nC:\\>") << c.line;
    }
}

TEST(pipes, stages_run_in_order_through_temporary_files_that_are_deleted)
{
    shell_drive drive;
    write_stage_programs(drive);
    drive.write("TEMP/KEEP", "");
    std::map<std::string, std::string> env{{"TEMP", "C:\\TEMP"}};
    shell_result r = run_shell(drive, c_args("ECHO abc | UPCASE | MARK"), "", env);
    EXPECT_EQ(r.out, ">ABC \r\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree_of(drive.root + "/TEMP"), std::vector<std::string>{"KEEP"});

    // each stage reads the file the one before it wrote: CMD0, then CMD1
    std::string temp = resolved(drive.root + "/TEMP");
    r = run_shell(drive, c_args("ECHO abc|WHERE|WHERE"), "", env);
    EXPECT_EQ(r.out, temp + "/CMD1\n" + temp + "/CMD0\nabc\r\n");
    EXPECT_EQ(tree_of(drive.root + "/TEMP"), std::vector<std::string>{"KEEP"});

    // a taken name is skipped
    drive.write("TEMP/CMD0", "taken");
    r = run_shell(drive, c_args("ECHO abc|WHERE"), "", env);
    EXPECT_EQ(r.out, temp + "/CMD1\nabc\r\n");
    EXPECT_EQ(host_file(drive, "TEMP/CMD0"), "taken");
}

TEST(pipes, temporary_files_go_to_the_first_directory_that_takes_them)
{
    shell_drive drive;
    write_stage_programs(drive);
    for (const char *dir : {"T1", "T2", "T3", "T4", "TEMP", "TMP", "SUB"}) drive.write(std::string(dir) + "/KEEP", "");
    struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> remove; // directories gone for this case
        std::string dir;                 // where CMD0 is made, below C:
    } cases[] = {
        {{{"TEMP", "C:\\T1"}, {"TMP", "C:\\T2"}}, {}, "T1"},
        {{{"TEMP", "C:\\MISSING"}, {"TMP", "C:\\T2"}}, {}, "T2"},
        {{{"TEMPDIR", "C:\\T3"}, {"TMPDIR", "C:\\T4"}}, {}, "T3"},
        {{{"TMPDIR", "\\T4"}}, {}, "T4"},
        {{}, {}, "TEMP"},
        {{}, {"TEMP"}, "TMP"},
        {{}, {"TEMP", "TMP"}, "SUB"}, // the current directory
    };
    for (auto &c : cases) {
        for (const std::string &gone : c.remove) fsys::remove_all(drive.root + "/" + gone);
        c.env["TALMORA_PATH"] = "C:\\";
        shell_result r = run_shell(drive, c_args("ECHO x|WHERE"), "", c.env, "SUB");
        EXPECT_EQ(r.out, resolved(drive.root + "/" + c.dir) + "/CMD0\nx\r\n") << c.dir;
        EXPECT_EQ(r.err, "") << c.dir;
    }
    std::vector<std::string> left = tree_of(drive.root);
    EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string &n) { return n.find("CMD") != n.npos; }), 0);
}

TEST(pipes, a_failing_stage_still_gives_the_handles_back)
{
    shell_drive drive;
    write_stage_programs(drive);
    drive.write("TEMP/KEEP", "");
    std::map<std::string, std::string> env{{"TEMP", "C:\\TEMP"}};
    for (std::string line : {"NOSUCH | UPCASE", "ECHO a | NOSUCH | UPCASE", "ECHO a | NOSUCH"}) {
        shell_result r = run_shell(drive, {}, line + "\nECHO after\n", env);
        EXPECT_EQ(r.err, "Bad command or file name - \"NOSUCH\"\r\n") << line;
        EXPECT_NE(r.out.find("C:\\>ECHO after\r\nafter\r\nC:\\>"), std::string::npos) << line << r.out;
        EXPECT_EQ(tree_of(drive.root + "/TEMP"), std::vector<std::string>{"KEEP"}) << line;
    }
}

TEST(trace, the_question_goes_to_the_console_while_output_is_redirected)
{
    shell_drive drive;
    const std::string question = "[Enter=Y, Esc=N] ? y\b\r\n";
    shell_result r = run_shell(drive, {"/C", "?ECHO", "hi", ">", "A.TXT"}, "y");
    EXPECT_EQ(r.out, "C:\\>ECHO hi > A.TXT" + question);
    EXPECT_EQ(host_file(drive, "A.TXT"), "hi \r\n");

    // SET /E runs its command as a line of its own, which asks again: on
    // the console, not into the file the SET line writes
    drive.write("TEMP/KEEP", "");
    r = run_shell(drive, {}, "?SET /E X=ECHO inner > A.TXT\nyyECHO [%X%]\n", {{"TEMP", "C:\\TEMP"}});
    EXPECT_NE(r.out.find("C:\\>SET /E X=ECHO inner > A.TXT" + question), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("C:\\>ECHO inner >C:\\TEMP\\CMD0" + question), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[inner ]\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(host_file(drive, "A.TXT"), "");
}

} // namespace
