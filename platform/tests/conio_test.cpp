// Character services over redirected handles 0 and 1, as a program reading
// a typed-ahead file sees them.
#include <gtest/gtest.h>

#include "probe_run.h"

namespace {

using char_io = probe::drive;

TEST_F(char_io, buffered_input_reads_lines_of_any_ending)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"read", "read", "read", "read"}, out, {}, "dos\r\nunix\nab\bc\r"), 0) << out;
    // The echo of each line, then its record; the end of input gives an empty line.
    EXPECT_EQ(out,
              "READ>dos\r\nLINE 3 [dos] CR 1 BREAKS 0\n"
              "READ>unix\r\nLINE 4 [unix] CR 1 BREAKS 0\n"
              "READ>ab\b \bc\r\nLINE 2 [ac] CR 1 BREAKS 0\n"
              "READ>\r\nLINE 0 [] CR 1 BREAKS 0\n");
}

TEST_F(char_io, buffered_input_refuses_what_does_not_fit)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"read"}, out, {}, "0123456789abcdefghijKL\r"), 0) << out;
    // 20 bytes hold 19 characters and the CR; each refused one beeps.
    EXPECT_NE(out.find("0123456789abcdefghi\a\a\a\r\nLINE 19 [0123456789abcdefghi] CR 1"), std::string::npos) << out;
}

TEST_F(char_io, ctrl_c_in_the_input_calls_int_23h)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"count", "read"}, out, {},
                  "ab\x03"
                  "cd\r"),
              0)
        << out;
    EXPECT_NE(out.find("^C\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE 2 [cd] CR 1 BREAKS 1"), std::string::npos) << out;
    // Without a handler of its own the program ends there, type 1 for its parent.
    ASSERT_EQ(run("EXEC.EXE", {"run", "C:\\EXEC.EXE", "read"}, out, {},
                  "ab\x03"
                  "cd\r"),
              0)
        << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 1 CODE 0"), std::string::npos) << out;
    EXPECT_EQ(out.find("LINE"), std::string::npos) << out;
}

// A child's own int 23h handler ends with the child: DOS puts back the
// vector its PSP saved, so the parent's handler counts the next Ctrl-C.
TEST_F(char_io, the_parents_int_23h_handler_is_back_after_a_child)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"count", "run", "C:\\EXEC.EXE", "break", "--", "read"}, out, {},
                  "ab\x03"
                  "cd\r"),
              0)
        << out;
    EXPECT_NE(out.find("EXEC 0 TYPE 0 CODE 0"), std::string::npos) << out;
    EXPECT_NE(out.find("LINE 2 [cd] CR 1 BREAKS 1"), std::string::npos) << out;
}

TEST_F(char_io, single_characters_with_and_without_waiting)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"echo1", "2", "direct"}, out, {}, "xyz\r"), 0) << out;
    // 01h echoes what it reads; 06h takes what is left and stops at the end.
    EXPECT_EQ(out, "xy\nECHO1 [xy]\nDIRECT [z\r]\n");
    ASSERT_EQ(run("EXEC.EXE", {"direct"}, out), 0) << out;
    EXPECT_EQ(out, "DIRECT []\n");
}

} // namespace

namespace {

// The character services take their keys from the headless key script:
// 0Ah edits the line, 07h gives an extended key as 00h and its scan code,
// int 16h the whole code; what comes down standard input is not read.
TEST_F(char_io, headless_keys_reach_the_character_services)
{
    std::string script = root + "/keys";
    std::FILE *f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("text abx\nkey BS\ntext c\nkey Enter\nkey Up F1\nkey Esc Down\n", f);
    std::fclose(f);
    std::string out;
    ASSERT_EQ(run("EXEC.EXE", {"read", "keys", "2"}, out, {"TALMORA_CONSOLE=headless", "TALMORA_KEYS=" + script},
                  "from the pipe\r"),
              0)
        << out;
    EXPECT_NE(out.find("LINE 3 [abc] CR 1 BREAKS 0\nREADY\nKEY 4800\nKEY 3B00\nCHAR 1B\nCHAR 00\n"), std::string::npos)
        << out;
    // The script is used up while int 16h waits: the run ends, reported.
    f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("key a\n", f);
    std::fclose(f);
    EXPECT_EQ(run("EXEC.EXE", {"keys", "2"}, out, {"TALMORA_CONSOLE=headless", "TALMORA_KEYS=" + script}), 99) << out;
    EXPECT_NE(out.find("KEY 1E61\n"), std::string::npos) << out;
    EXPECT_NE(out.find("console: the key script is used up while the program waits for input"), std::string::npos)
        << out;
}

} // namespace
