// search_path: the candidates of a name, the current directory before
// PATH, which names skip PATH, the length limits and the absolute result.
#include <gtest/gtest.h>

#include "environment.h"
#include "exec_fixture.h"
#include "program_exec.h"

namespace {

class search_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        exec_root();
        ASSERT_EQ(env_grow(0, 2048), 0); // the block of a program started from Linux has no room
        put_file("S/ONE/TOOL.BAT", "");
        put_file("S/ONE/TOOL.EXE", "");
        put_file("S/TWO/TOOL.COM", "");
        put_file("S/TWO/ONLY.BAT", "");
        put_file("S/TWO/DATA.TXT", "");
        put_file("S/TWO/NOEXT", "");
        put_file("S/HERE.COM", "");
        put_file("DIR.COM/X", "");
        put_file("S/TWO/DIR.COM", "");
    }
    void TearDown() override { env_set(0, "PATH", nullptr); }
};

TEST_F(search_test, candidates_and_their_order)
{
    struct {
        const char *name, *path, *found;
    } cases[] = {
        {"TOOL", "C:\\S\\ONE;C:\\S\\TWO", "C:\\S\\ONE\\TOOL.EXE"}, // .EXE before .BAT, one directory at a time
        {"tool", "C:\\S\\TWO;C:\\S\\ONE", "C:\\S\\TWO\\TOOL.COM"},
        {"TOOL.BAT", "C:\\S\\ONE", "C:\\S\\ONE\\TOOL.BAT"}, // an extension given is the only candidate
        {"ONLY", ";;C:\\S\\ONE;;C:\\S\\TWO\\;", "C:\\S\\TWO\\ONLY.BAT"},
        {"DATA.TXT", "C:\\S\\TWO", "C:\\S\\TWO\\DATA.TXT"}, // found; run_program refuses it
        {"NOEXT", "C:\\S\\TWO", ""},                        // no extension: only .COM, .EXE, .BAT
        {"S\\HERE", "", "C:\\S\\HERE.COM"},
        {"DIR", "C:\\S\\TWO", "C:\\S\\TWO\\DIR.COM"}, // a directory is no candidate
        {"C:TOOL", "C:\\S\\ONE", ""},
        {"\\TOOL", "C:\\S\\ONE", ""},
        {"/TOOL", "C:\\S\\ONE", ""},
        {"S\\ONE\\..\\TWO\\.\\TOOL", "", "C:\\S\\TWO\\TOOL.COM"}, // made absolute, dots removed
        {"TOOL", "", ""},
    };
    for (const auto &k : cases) {
        ASSERT_GT(env_set(0, "PATH", *k.path ? k.path : nullptr), 0);
        EXPECT_EQ(search_path(k.name), k.found) << k.name << " along " << k.path;
    }
}

TEST_F(search_test, names_and_paths_too_long_are_never_found)
{
    // 259 characters is still a name; 260 is not
    std::string dir = "S\\" + std::string(240, 'D');
    put_file("S/" + std::string(240, 'D') + "/" + std::string(12, 'L') + ".COM", "");
    std::string name = dir + "\\" + std::string(12, 'L');
    env_set(0, "PATH", nullptr);
    EXPECT_EQ(name.size(), 255u);
    EXPECT_NE(search_path(name), "");
    EXPECT_EQ(search_path(name + std::string(4, 'x')).size(), 0u);
    EXPECT_EQ(search_path(name + std::string(5, 'x')), "");
    // a PATH directory that with the name would not fit is skipped
    ASSERT_EQ(env_set(0, "PATH", ("C:\\" + dir + ";C:\\S\\TWO").c_str()), 3);
    EXPECT_EQ(search_path(std::string(16, 'T')), "");
    EXPECT_EQ(search_path("TOOL"), "C:\\S\\TWO\\TOOL.COM");
}

} // namespace
