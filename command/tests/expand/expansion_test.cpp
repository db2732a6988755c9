// Variable expansion, redirection parsing and temporary files as routines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "environment.h"
#include "expand_unit_fixture.h"
#include "program_exec.h"
#include "redirection.h"
#include "temp_files.h"
#include "variable_expansion.h"

namespace {

using namespace std::string_literals;

// Checks three text and file routines against a real environment on a scratch drive: variable
// expansion, the cutting of a line into stages and redirections, and the naming of temporary
// files. The first two tests run a table of rows through one call each, while the last one works
// on files and depends on the order of its calls. Expansion reads the environment and the shared
// errorlevel, so both are set before its rows run.
TEST(expand_variables, references_and_the_length_limit)
{
    expand_root();
    ASSERT_EQ(env_grow(0, 512), 0);
    ASSERT_EQ(env_set(0, "SIX", "666666"), 3);
    errorlevel = 42;
    std::string x248(248, 'x');
    struct {
        // The limit of 254 counts the result and not the source: 254 characters plus %NOSUCH%
        // still fit, since the unknown name gives nothing, while 254 plus "%%" make 255 and fail.
        std::string source;
        int result;
        std::string target;
    } cases[] = {
        {"a%%b", 1, "a%b"},
        {"%", 1, "%"},
        {"50% off", 1, "50% off"},
        {"%six%%SIX%", 1, "666666666666"},
        {"%NOSUCH%x", 1, "x"},
        {"%3%0", 1, "%3%0"},
        {"[%errorlevel%]", 1, "[42]"},
        {"[%ERRORLEVEL x%]", 1, "[42]"}, // the name may go on after a delimiter
        {"[%ERRORLEVELS%]", 1, "[]"},
        {x248 + "%SIX%", 1, x248 + "666666"}, // 254 exactly
        {x248 + "x%SIX%", 0, ""},             // 255 with the replacement
        {std::string(254, 'y'), 1, std::string(254, 'y')},
        {std::string(255, 'y'), 0, ""},
        {std::string(254, 'y') + "%NOSUCH%", 1, std::string(254, 'y')},
        {std::string(254, 'y') + "%%", 0, ""},
    };
    for (const auto &c : cases) {
        std::string target;
        EXPECT_EQ(expand_variables(c.source.c_str(), target), c.result) << c.source;
        if (c.result) {
            EXPECT_EQ(target, c.target) << c.source;
        }
    }
    // errorlevel outlives the test, so 42 would be seen by whatever runs next in the process.
    errorlevel = 0;
    env_set(0, "SIX", nullptr);
}

TEST(parse_redirections, names_modes_and_stages)
{
    struct {
        std::string line;
        int stages;
        // Rows with a NUL need the s suffix, because a plain literal would end at the first NUL;
        // "a|" leaves an empty second stage, two characters in all.
        std::string rest; // the stages, NUL between them
        // Null stands for no redirection and "" for one without a name, as in "x >". With several
        // outputs the last name wins, but a single >> keeps append on.
        const char *input, *output;
        bool append;
    } cases[] = {
        {"dir > out.txt", 1, "dir ", nullptr, "out.txt", false},
        {"dir >>out.txt", 1, "dir ", nullptr, "out.txt", true},
        {"dir >a >b", 1, "dir  ", nullptr, "b", false},
        {"dir >>a >b", 1, "dir  ", nullptr, "b", true},
        {"sort<in.txt>out.txt", 1, "sort", "in.txt", "out.txt", false},
        {"x >,;=name,rest", 1, "x ,rest", nullptr, "name", false},
        {"x >", 1, "x ", nullptr, "", false},
        {"x <", 1, "x ", "", nullptr, false},
        {"type a | sort | more", 3, "type a \0 sort \0 more"s, nullptr, nullptr, false},
        {"echo \"a|b>c\" | x", 2, "echo \"a|b>c\" \0 x"s, nullptr, nullptr, false},
        {"echo \"open |>", 1, "echo \"open |>", nullptr, nullptr, false},
        {"a|", 2, "a\0"s, nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        // The parser cuts the redirections out of the string it is given, so each row works on a
        // copy.
        std::string line = c.line;
        redirections found;
        EXPECT_EQ(parse_redirections(line, found), c.stages) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
        EXPECT_EQ(found.has_input, c.input != nullptr) << c.line;
        EXPECT_EQ(found.input, c.input ? c.input : "") << c.line;
        EXPECT_EQ(found.has_output, c.output != nullptr) << c.line;
        EXPECT_EQ(found.output, c.output ? c.output : "") << c.line;
        EXPECT_EQ(found.append, c.append) << c.line;
    }
}

TEST(temp_files, names_count_up_past_taken_ones_and_are_made_new)
{
    const std::string &root = expand_root();
    std::filesystem::create_directories(root + "/SCRATCH");
    std::ofstream(root + "/SCRATCH/CMD0") << "taken";
    std::ofstream(root + "/SCRATCH/CMD2.$$$") << "taken";
    // CMD0 is taken, so this makes CMD1, which in turn pushes the next call to CMD2. The extension
    // is part of the name compared: CMD2.$$$ does not block CMD2, nor CMD0 block CMD0.$$$.
    std::string a = temp_file_in("C:\\SCRATCH", nullptr);
    std::string b = temp_file_in("\\SCRATCH", nullptr);
    std::string c = temp_file_in("C:\\SCRATCH\\", ".$$$");
    EXPECT_EQ(a, "C:\\SCRATCH\\CMD1");
    EXPECT_EQ(b, "C:\\SCRATCH\\CMD2");
    EXPECT_EQ(c, "C:\\SCRATCH\\CMD0.$$$");
    EXPECT_EQ(std::filesystem::file_size(root + "/SCRATCH/CMD1"), 0u);
    EXPECT_EQ(temp_file_in("C:\\NOSUCH", nullptr), "");
    for (std::string *name : {&a, &b, &c}) {
        temp_file_delete(*name);
        EXPECT_EQ(*name, "");
    }
    EXPECT_FALSE(std::filesystem::exists(root + "/SCRATCH/CMD1"));
    EXPECT_TRUE(std::filesystem::exists(root + "/SCRATCH/CMD0")) << "only the made files go";
}

} // namespace
