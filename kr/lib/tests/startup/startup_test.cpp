// The initialiser table's order and the argument vector's rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "startup.h"

namespace {

std::string ran;

template <char C>
void mark()
{
    ran += C;
}

TEST(startup, initialisers_run_in_priority_order_once)
{
    // The library's ten entries in its table order, with their priorities.
    init_entry table[] = {
        {mark<'h'>, 1, nullptr},  {mark<'l'>, 4, nullptr},  {mark<'a'>, 3, nullptr}, {mark<'c'>, 5, nullptr},
        {mark<'m'>, 10, nullptr}, {mark<'d'>, 11, nullptr}, {mark<'t'>, 9, nullptr}, {mark<'k'>, 7, nullptr},
        {mark<'e'>, 6, nullptr},  {mark<'p'>, 12, nullptr},
    };
    ran.clear();
    run_priority_table(std::begin(table), std::end(table));
    EXPECT_EQ(ran,
              "halcektmdp"); // handles, arguments, long names, console, EMS, keyboard, timer, mouse, drives, clipboard
    run_priority_table(std::begin(table), std::end(table));
    EXPECT_EQ(ran, "halcektmdp"); // a second run runs nothing
    init_entry ties[] = {{mark<'1'>, 5, nullptr},
                         {mark<'2'>, 5, nullptr},
                         {mark<'3'>, 256, nullptr},
                         {mark<'4'>, 257, nullptr},
                         {mark<'5'>, 0xFFFF, nullptr}};
    ran.clear();
    run_priority_table(std::begin(ties), std::end(ties));
    EXPECT_EQ(ran, "213"); // equal priorities in reverse table order; above 256 never
}

TEST(startup, arguments_from_the_exact_tail)
{
    struct {
        const char *tail;
        std::vector<std::string> args; // after argument 0
    } cases[] = {
        {"", {}},
        {"\r", {}},
        {" \"a b\" x\r", {"a b", "x"}},
        {" a\"b c\"d\r", {"a\"b c\"d"}},
        {" a\tb c\r", {"a\tb", "c"}},
        {"\t\"ab\"cd\r", {"ab", "cd"}},
        {"  one   two  \r", {"one", "two"}},
        {" \"open quote\r", {"open quote"}},
        {" x\ry\r", {"x"}},
    };
    for (const auto &c : cases) {
        std::vector<std::string> args;
        const size_t n = std::strlen(c.tail);
        ASSERT_TRUE(build_argument_vector("C:\\KR\\KR.EXE", 13, reinterpret_cast<const uint8_t *>(c.tail), n, args));
        ASSERT_FALSE(args.empty());
        EXPECT_EQ(args[0], "C:\\KR\\KR.EXE");
        EXPECT_EQ(std::vector<std::string>(args.begin() + 1, args.end()), c.args) << c.tail;
    }
    std::vector<std::string> args;
    const std::string a7 = " a\"b c\"d\r";
    build_argument_vector("P", 2, reinterpret_cast<const uint8_t *>(a7.data()), a7.size(), args);
    EXPECT_EQ(args.at(1).size(), 7u);
}

TEST(startup, limits_of_the_path_and_the_tail)
{
    std::vector<std::string> args;
    std::string path(127, 'p'); // no end within 127 bytes
    EXPECT_FALSE(build_argument_vector(path.c_str(), path.size() + 1, nullptr, 0, args));
    path.resize(126);
    EXPECT_TRUE(build_argument_vector(path.c_str(), path.size() + 1, nullptr, 0, args));
    // The length byte bounds characters and terminating zeros together.
    const char tail[] = " abc def\r";
    ASSERT_TRUE(build_argument_vector("P", 2, reinterpret_cast<const uint8_t *>(tail), 6, args));
    EXPECT_EQ(args, (std::vector<std::string>{"P", "abc", "d"}));
}

} // namespace
