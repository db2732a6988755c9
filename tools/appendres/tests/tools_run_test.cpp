// The build tools as the build runs them: mkstrings on message files,
// appendres on an executable, checkres on the result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chain.h"
#include "scratch_dir.h"

namespace {

// Each test starts the tools through the shell and judges them by exit status, captured stderr and
// the files they leave. The fixture makes a scratch directory for each test and deletes it
// afterwards, so nothing carries over between them. One test takes the English messages through
// compile, append and check; the other breaks a single text and expects a refusal.
const std::string tools = std::string(TALMORA_BIN_DIR) + "/../tools-bin/";
const std::string master = std::string(TALMORA_SOURCE_DIR) + "/command/strings/en.msg";

std::string read_host(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class tools_run : public ::testing::Test {
protected:
    void SetUp() override { dir = make_scratch_dir("shellmsg-tools"); }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    // The redirect goes after whatever cmd already holds, so a command may carry its own stdout
    // redirect. Each run overwrites err.txt, which therefore shows the latest command only.
    int run(const std::string &cmd) { return WEXITSTATUS(std::system((cmd + " 2>" + dir + "/err.txt").c_str())); }
    std::string dir;
};

TEST_F(tools_run, master_compiles_and_the_chain_is_appended_once)
{
    ASSERT_EQ(run(tools + "mkstrings --strings " + dir + "/s.res --critical " + dir + "/c.res --builtin " + dir
                  + "/b.cpp " + master),
              0)
        << read_host(dir + "/err.txt");
    std::string exe = dir + "/prog";
    // The literal is split because a hex escape takes every hex digit that follows, and E is one.
    // The temporary stream closes at the end of the statement, before the tools open the file.
    std::ofstream(exe, std::ios::binary) << std::string("\x7f"
                                                        "ELF")
            + std::string(5000, 'p');
    chmod(exe.c_str(), 0755);
    std::string append = tools + "appendres --strings " + dir + "/s.res --critical " + dir + "/c.res " + exe;
    ASSERT_EQ(run(append), 0);
    std::string once = read_host(exe);
    EXPECT_EQ(run(tools + "checkres " + exe + " >/dev/null"), 0) << read_host(dir + "/err.txt");
    ASSERT_EQ(run(append), 0);
    EXPECT_EQ(read_host(exe), once);         // a second run replaces the chain, never stacks another
    EXPECT_EQ(access(exe.c_str(), X_OK), 0); // the mode survives the rewrite

    std::string damaged = once;
    damaged[damaged.size() - 3] = '!';
    std::ofstream(exe, std::ios::binary | std::ios::trunc) << damaged;
    EXPECT_EQ(run(tools + "checkres " + exe + " >/dev/null"), 1);
}

TEST_F(tools_run, a_faulty_translation_writes_nothing)
{
    std::string text = read_host(master);
    size_t at = text.find("\"Bad command or file name - \\\"%s\\\"\\n\"");
    ASSERT_NE(at, std::string::npos);
    // The opening quote and the B become a quote and %u, so the text takes an unsigned, then the
    // string: "us" where the master has "s".
    text.replace(at, 2, "\"%u");
    std::ofstream(dir + "/xx.msg", std::ios::binary) << text;
    EXPECT_EQ(run(tools + "mkstrings --master " + master + " --strings " + dir + "/s.res " + dir + "/xx.msg"), 1);
    EXPECT_NE(read_host(dir + "/err.txt").find("message 16 takes the arguments \"us\""), std::string::npos)
        << read_host(dir + "/err.txt");
    EXPECT_NE(access((dir + "/s.res").c_str(), F_OK), 0);
}

} // namespace
