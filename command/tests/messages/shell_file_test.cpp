// End to end: the strings resource appended to bin/command, read by the
// shell's routines in a probe program on a scratch drive.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "program_run.h"
#include "scratch_dir.h"

namespace {

// Runs the probe program as a separate process against shell files in a scratch directory and
// compares what it prints. SetUp reads the built shell for each test and stores it as COMMAND.COM;
// tests that need a damaged file alter the copy kept in memory and write it under another name.
// Each probe call is a new process, so no loaded strings carry over from one call to the next.
struct run_result {
    int status = -1;
    std::string out, err;
};

// A file that can't be opened gives an empty string and no error, which the size check in SetUp
// catches.
std::string read_host(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class shell_file_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = make_scratch_dir("shellmsg-e2e");
        shell = read_host(std::string(TALMORA_BIN_DIR) + "/command");
        ASSERT_GT(shell.size(), 1000u);
        write("COMMAND.COM", shell);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }

    void write(const std::string &name, const std::string &bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a probe starts.
        std::ofstream(root + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Runs the probe under an empty environment with C: on the scratch directory.
    run_result probe(const std::vector<std::string> &args, const std::string &input = "")
    {
        program_run run;
        run.program = std::string(TALMORA_BIN_DIR) + "/../test-bin/probe_strings";
        run.args = args;
        // The first '=' ends the variable's name; the value is "C=" followed by the directory.
        run.env = {"TALMORA_DRIVES=C=" + root};
        run.dir = root;
        run.input = input;
        program_result got = run_program(run);
        return run_result{got.code, got.out, got.err};
    }

    std::string root, shell;
};

TEST_F(shell_file_test, the_shell_carries_every_message)
{
    run_result r = probe({"C:\\COMMAND.COM", "count"});
    EXPECT_EQ(r.out, "count 254\r\n") << r.err;
    r = probe({"C:\\COMMAND.COM", "show", "16", "FOO"});
    EXPECT_EQ(r.out, "Bad command or file name - \"FOO\"\r\n");
    r = probe({"C:\\COMMAND.COM", "error", "92", "X.TXT"});
    EXPECT_EQ(r.err, "X.TXT: Permission denied\r\n");
    r = probe({"C:\\COMMAND.COM", "show", "242", "12"});
    EXPECT_EQ(r.out, "copied 12KB/?KB\r");         // the second argument was never given
    r = probe({"C:\\COMMAND.COM", "show", "245"}); // the same text as the built-in copy
    EXPECT_NE(r.out.find("pointed to in %COMSPEC% seems to be invalid."), std::string::npos) << r.out;
    // With a count of 254 the ids run from 0 to 253, so 254 is the first past the end and gets the
    // fall-back.
    r = probe({"C:\\COMMAND.COM", "show", "254"});
    EXPECT_EQ(r.out, "String #254\r\n");
}

TEST_F(shell_file_test, prompts_take_their_keys_from_the_resource)
{
    // Enter is mapped for each prompt separately: it gives 1 for prompt 117 and 2 for 114. In "xa"
    // the x is not taken, so the a decides.
    const struct {
        const char *id, *keys;
        const char *answer;
    } cases[] = {
        {"117", "xa", "answer 3"}, {"117", "\r", "answer 1"}, {"117", "", "answer 4"},   {"119", "\x1b", "answer 2"},
        {"116", "Q", "answer 3"},  {"114", "\r", "answer 2"}, {"115", "\n", "answer 1"}, {"114", "Y", "answer 1"},
    };
    for (const auto &k : cases) {
        run_result r = probe({"C:\\COMMAND.COM", "ask", k.id, "F.TXT"}, k.keys);
        // The output holds more than the answer line, so the answer is searched for, not compared
        // whole.
        EXPECT_NE(r.out.find(std::string(k.answer) + "\r\n"), std::string::npos) << k.id << ": " << r.out;
    }
}

TEST_F(shell_file_test, a_damaged_last_trailer_asks_for_the_location)
{
    std::string broken = shell;
    // The last byte of the file belongs to the last trailer, the one that leads to the strings
    // resource.
    broken[broken.size() - 1] = 'x';
    write("BROKEN.COM", broken);
    run_result r = probe({"C:\\BROKEN.COM", "show", "16", "FOO"});
    EXPECT_EQ(r.out,
              "Failed to load the strings resource into memory, the location\r\n"
              "pointed to in %COMSPEC% seems to be invalid. Please specify another\r\n"
              "location of Veskard to try to load the strings from, e.g.:\r\n"
              "C:\\COMMAND.COM\r\n"
              "or just hit enter to cancel to load the strings.\r\n"
              "String #16\r\n");
    // an empty line gives up the same way as the end of input
    r = probe({"C:\\BROKEN.COM", "show", "16", "FOO"}, "\r\n");
    EXPECT_NE(r.out.find("String #16\r\n"), std::string::npos);
    // naming the good file loads from it
    r = probe({"C:\\BROKEN.COM", "show", "16", "FOO"}, "C:\\COMMAND.COM\r\n");
    EXPECT_NE(r.out.find("Bad command or file name - \"FOO\"\r\n"), std::string::npos) << r.out << r.err;
}

TEST_F(shell_file_test, a_file_without_the_resource_is_refused_as_location)
{
    write("PLAIN.COM", "not a shell at all");
    // Five bytes short, the file no longer ends in a whole trailer, so the location is asked for.
    // PLAIN.COM is refused, and the end of input then leads to the fall-back.
    write("BROKEN.COM", shell.substr(0, shell.size() - 5));
    run_result r = probe({"C:\\BROKEN.COM", "show", "16", "FOO"}, "C:\\PLAIN.COM\r\n");
    EXPECT_NE(r.err.find("This file is no valid Veskard or of an incompatible version:\r\nC:\\PLAIN.COM\r\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("String #16\r\n"), std::string::npos);
}

} // namespace
