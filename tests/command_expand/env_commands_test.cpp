// SET, PATH and PROMPT end to end: the environment block as the user sees
// it through listings, values, the prompt and %-references.
#include <gtest/gtest.h>

#include <filesystem>

#include "expand_fixture.h"

namespace {

const std::string not_found_x = "Environment variable 'X' not found\r\n";

// What a script printed: the output without the prompts "C:\>" with the
// lines of the script as they were echoed.
std::string printed(const shell_result &r, const std::string &script)
{
    std::string out = after_banner(r.out);
    for (size_t at = 0, end; at < script.size(); at = end + 1) {
        end = script.find('\n', at);
        std::string echoed = "C:\\>" + script.substr(at, end - at) + "\r\n";
        size_t found = out.find(echoed);
        if (found != std::string::npos) out.erase(found, echoed.size());
    }
    if (out.size() >= 4 && out.compare(out.size() - 4, 4, "C:\\>") == 0) out.resize(out.size() - 4);
    return out;
}

TEST(set, names_values_and_listing)
{
    shell_drive drive;
    struct {
        std::string script, printed, err;
    } cases[] = {
        {"SET Path=C:\\BIN\nSET\n", "PATH=C:\\BIN\r\nCOMSPEC=Z:\\COMMAND\r\n", ""}, // the stored name is kept
        {"SET newvar=1\nSET /C lower=2\nSET\n", "PATH=C:\\OLD\r\nCOMSPEC=Z:\\COMMAND\r\nNEWVAR=1\r\nlower=2\r\n", ""},
        {"SET newvar=1\nSET NEWVAR\nSET newVar\n", "1\r\n1\r\n", ""},
        {"SET X=1\nSET X=\nSET X\n", "", not_found_x},
        {"SET X=1\nSET X=   \nSET X\n", "", not_found_x},
        {"SET X=a=b\nSET X\n", "a=b\r\n", ""},
        {"SET /U X=abc d\nSET X\n", "ABC D\r\n", ""},
        {"SET X\n", "", not_found_x},
        {"SET /Q X=1\n", "", "Invalid switch. - /Q\r\n"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {}, c.script, {{"PATH", "C:\\OLD"}, {"TALMORA_PATH", "C:\\OLD"}});
        EXPECT_EQ(printed(r, c.script), c.printed) << c.script;
        EXPECT_EQ(r.err, c.err) << c.script;
    }
}

TEST(set, prompted_values_come_from_standard_input_and_pipes)
{
    shell_drive drive;
    std::string script = "SET /P NAME=Your name: \nJohn Doe\nECHO [%NAME%]\n"
                         "ECHO piped|SET /P W=ask: \nECHO [%W%]\n"
                         "SET /P L=long: \n"
        + std::string(300, 'z') + "\nECHO next\n";
    shell_result r = run_shell(drive, {"/E:2048"}, script);
    EXPECT_EQ(printed(r, script), "Your name: [John Doe]\r\nask: [piped]\r\nlong: next\r\n");
    r = run_shell(drive, {"/E:2048"}, script + "SET L\n");
    EXPECT_NE(r.out.find(std::string(255, 'z') + "\r\n"), std::string::npos) << "255 characters kept";
    EXPECT_EQ(r.out.find(std::string(256, 'z')), std::string::npos);
    EXPECT_EQ(r.err, "") << "the rest of the long line is no command";
}

TEST(set, values_from_a_commands_first_line)
{
    shell_drive drive;
    write_stage_programs(drive);
    drive.write("TEMP/KEEP", "");
    std::map<std::string, std::string> env{{"TEMP", "C:\\TEMP"}};
    // the SET line itself may be a pipe stage or redirected: the handles
    // it saved come back after the line SET /E runs inside it
    std::string script = "SET /E X=TWOLINES\nECHO [%X%]\n"
                         "SET /E Y=ECHO abc | UPCASE\nECHO [%Y%]\n"
                         "SET /E Z=ECHO zed > A.TXT\nECHO after [%Z%]\n";
    shell_result r = run_shell(drive, {}, script, env);
    EXPECT_EQ(printed(r, script), "[first line]\r\n[abc ]\r\nafter [zed ]\r\n") << "no CR stays in a value";
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(tree_of(drive.root + "/TEMP"), std::vector<std::string>{"KEEP"});

    // a first line past 254 characters gives its first 254
    write_script(drive, "LONGLINE.COM", "printf '%0300d\\r\\nnext\\r\\n' 0");
    r = run_shell(drive, {"/E:2048"}, "SET /E X=LONGLINE\nSET X\n", env);
    EXPECT_NE(r.out.find("\r\n" + std::string(254, '0') + "\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");

    // a command that fails still leaves no temporary file behind
    r = run_shell(drive, {}, "SET /E X=NOSUCH\nSET X\n", env);
    EXPECT_EQ(r.err, "Bad command or file name - \"NOSUCH\"\r\n" + not_found_x);
    EXPECT_EQ(tree_of(drive.root + "/TEMP"), std::vector<std::string>{"KEEP"});
}

TEST(set, a_full_environment_refuses_and_keeps_what_it_has)
{
    shell_drive drive;
    const std::string full = "Environment variable %s cannot be set.\r\nOut of environment space?\r\n";
    std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
    shell_result r =
        run_shell(drive, {"/E:256"},
                  "SET /I\nSET A=" + a + "\nSET B=" + b + "\nSET C=" + c + "\nSET A=" + a + a + "\nSET\nSET /I\n");
    std::string expected_err = full;
    expected_err.replace(expected_err.find("%s"), 2, "C");
    std::string err2 = full;
    err2.replace(err2.find("%s"), 2, "A");
    EXPECT_EQ(r.err, expected_err + err2);
    std::string listing = after_banner(r.out);
    EXPECT_NE(listing.find("\nA=" + a + "\r\nB=" + b + "\r\n"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("\nC="), std::string::npos);
    // the figures before and after: the same block, 2 * 103 bytes fewer free
    unsigned size1 = 0, free1 = 0, size2 = 0, free2 = 0;
    size_t first = listing.find("Size of environment segment:");
    size_t last = listing.rfind("Size of environment segment:");
    ASSERT_NE(first, last);
    sscanf(listing.c_str() + first, "Size of environment segment: %u bytes; unused: %u", &size1, &free1);
    sscanf(listing.c_str() + last, "Size of environment segment: %u bytes; unused: %u", &size2, &free2);
    EXPECT_EQ(size1, 256u);
    EXPECT_EQ(size2, size1);
    EXPECT_EQ(free2, free1 - 2 * 103);
}

TEST(path_and_prompt, show_set_and_delete)
{
    shell_drive drive;
    struct {
        std::string script, printed;
    } cases[] = {
        {"PATH\n", "No Path\r\n"},
        {"PATH C:\\A;C:\\B;;\nPATH\n", "PATH=C:\\A;C:\\B\r\n"},
        {"PATH=C:\\A\nPATH\nPATH ;\nPATH\n", "PATH=C:\\A\r\nNo Path\r\n"},
        {"PATH;C:\\A\nPATH\n", "PATH=C:\\A\r\n"},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {}, c.script);
        EXPECT_EQ(printed(r, c.script), c.printed) << c.script;
        EXPECT_EQ(r.err, "") << c.script;
    }
    // "PROMPT=" and "PROMPT " set the same; no text deletes it, back to $P$G
    shell_result r = run_shell(drive, {}, "PROMPT=$N$G\nSET PROMPT\nPROMPT $N$G\nSET PROMPT\nPROMPT\nSET PROMPT\n");
    EXPECT_EQ(after_banner(r.out),
              "C:\\>PROMPT=$N$G\r\nC>SET PROMPT\r\n$N$G\r\nC>PROMPT $N$G\r\nC>SET PROMPT\r\n"
              "$N$G\r\nC>PROMPT\r\nC:\\>SET PROMPT\r\nC:\\>");
    EXPECT_EQ(r.err, "Environment variable 'PROMPT' not found\r\n");
}

} // namespace
