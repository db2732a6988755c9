// Words, quotes and switches as the commands and the shell's own line cut them.
#include <gtest/gtest.h>

#include "arguments.h"
#include "loop_fixture.h"
#include "loop_state.h"

namespace {

// Pins down how command lines are cut into words, how a switch is taken apart into name, letter,
// mode and value, and how option values are stored. The switch tests pass record_switch as the
// handler with a seen_switch as its context, then compare what was recorded with the row. The
// handler's answer field decides how the scan goes on, so one handler serves accepted, refused and
// failing switches. Messages are checked by running the call inside capture_output.
TEST(words, split_respects_quotes_and_switches)
{
    loop_root();
    // A slash starts a new word even without a space, but commas and semicolons inside a switch
    // stay in it, so /L:1,2;3 is one word. Quotes join text anywhere in a word, and an unclosed
    // one runs to the end. The last row's literal is split because "\x01c" would be read as one
    // hex escape.
    struct {
        const char *line;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"  ,;= ", {}},
        {"a/b", {"a", "/b"}},
        {"DIR /W/P", {"DIR", "/W", "/P"}},
        {"/L:1,2;3 x", {"/L:1,2;3", "x"}},
        {"a,b;c=d", {"a", "b", "c", "d"}},
        {"\"A B\" C", {"A B", "C"}},
        {"\"My File\".txt next", {"My File.txt", "next"}},
        {"x\"a;b c\"y", {"xa;b cy"}},
        {"\"unclosed rest, of; it", {"unclosed rest, of; it"}},
        {"//X tail", {"//X", "tail"}},
        {"a\tb\x01"
         "c",
         {"a", "b", "c"}},
    };
    for (const auto &c : cases) EXPECT_EQ(split_words(c.line), c.words) << c.line;
}

TEST(words, keywords_trims_and_operands)
{
    loop_root();
    // On a match the pointer moves past the keyword and the delimiters after it; without one it
    // stays where it was. ONE does not match ON, because the keyword must end at a delimiter.
    const char *p = "on, rest";
    EXPECT_EQ(match_keyword(&p, "ON", 2), 1);
    EXPECT_STREQ(p, "rest");
    p = "ONE";
    EXPECT_EQ(match_keyword(&p, "ON", 2), 0);
    EXPECT_STREQ(p, "ONE");
    p = "Of";
    EXPECT_EQ(match_keyword(&p, "OFF", 3), 0) << "a keyword longer than the text";

    const char *quoted = "\"a\"b\"c";
    // The six characters hold three quotes, all dropped; the range ending at 3 covers just the
    // first quoted part.
    EXPECT_EQ(unquote_copy(quoted, quoted + 6), "abc");
    EXPECT_EQ(unquote_copy(quoted, quoted + 3), "a") << "only the range";
    std::string t = "text ,;\t";
    trim_trailing_delimiters(t);
    EXPECT_EQ(t, "text");
    EXPECT_EQ(is_blank_string(nullptr), 1);
    EXPECT_EQ(is_blank_string(" \t"), 1);
    EXPECT_EQ(is_blank_string(" x"), 0);

    // The first == lies inside quotes and is passed over, so the operand ends at the second.
    const char *line = "\"a==b\"==c d";
    EXPECT_STREQ(find_operand_end(line, "=="), "==c d");
    EXPECT_STREQ(find_operand_end(line, nullptr), "==c d") << "'=' is a delimiter";
    EXPECT_STREQ(find_operand_end("\"a b\"c d", nullptr), " d");
}

// A switch handler that records what it was called with.
struct seen_switch {
    std::string name;
    char letter = '?';
    int mode = 99;
    std::string value = "<none>";
    int calls = 0;
    // What the handler returns; a test sets it to steer the parser.
    int answer = switch_done;
};

int record_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    seen_switch &s = *static_cast<seen_switch *>(context);
    s.name = name;
    s.letter = letter;
    s.mode = mode;
    s.value = value ? value : "<none>";
    s.calls++;
    return s.answer;
}

TEST(switches, name_letter_mode_and_value)
{
    loop_root();
    struct {
        const char *text, *name;
        // One-letter names give their capital here while the name keeps its case; longer names
        // such as LOW give 0.
        char letter;
        // A sign may stand before or after the name, and the one after it wins: /-X+ sets and /+X-
        // clears.
        int mode;
        const char *value;
    } cases[] = {
        {"/W", "W", 'W', mode_plain, "<none>"},    {"/w", "w", 'W', mode_plain, "<none>"},
        {"/X+", "X", 'X', mode_set, "<none>"},     {"/+X", "X", 'X', mode_set, "<none>"},
        {"/-X", "X", 'X', mode_clear, "<none>"},   {"/-X+", "X", 'X', mode_set, "<none>"},
        {"/+X-", "X", 'X', mode_clear, "<none>"},  {"/E:1024", "E", 'E', mode_plain, "1024"},
        {"/E=1024", "E", 'E', mode_plain, "1024"}, {"/P:C:\\A.BAT", "P", 'P', mode_plain, "C:\\A.BAT"},
        {"/LOW", "LOW", 0, mode_plain, "<none>"},  {"/LFN-", "LFN", 0, mode_clear, "<none>"},
        {"/E:", "E", 'E', mode_plain, ""},
    };
    for (const auto &c : cases) {
        seen_switch s;
        EXPECT_EQ(parse_switch(record_switch, &s, c.text), switch_done) << c.text;
        EXPECT_EQ(s.name, c.name) << c.text;
        EXPECT_EQ(s.letter, c.letter) << c.text;
        EXPECT_EQ(s.mode, c.mode) << c.text;
        EXPECT_EQ(s.value, c.value) << c.text;
    }
}

TEST(switches, malformed_and_unknown)
{
    loop_root();
    seen_switch s;
    struct {
        const char *text;
        int result;
        const char *err;
    } cases[] = {
        {"/", switch_done, ""},
        {"/-", switch_error, "Invalid parameter. - /-\r\n"},
        {"/:", switch_error, "Invalid parameter. - /:\r\n"},
        {"/+=", switch_error, "Invalid parameter. - /+=\r\n"},
        {"/\x01", switch_error, "Invalid parameter. - /\x01\r\n"},
    };
    for (const auto &c : cases) {
        // A value the parser does not return in these rows, so a result left unassigned would
        // show.
        int result = -2;
        captured_output o = capture_output([&] { result = parse_switch(record_switch, &s, c.text); });
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(o.err, c.err) << c.text;
    }
    // One recorder serves all rows, so this covers the bare slash too: it is accepted without
    // reaching the handler.
    EXPECT_EQ(s.calls, 0);
    EXPECT_EQ(parse_switch(record_switch, &s, "W"), -1);

    int result = -2;
    // With no handler every switch is unknown, and the message names it without its value.
    captured_output o = capture_output([&] { result = parse_switch(nullptr, nullptr, "/Q:1"); });
    EXPECT_EQ(result, switch_error);
    EXPECT_EQ(o.err, "Invalid switch. - /Q\r\n");
}

TEST(switches, help_inside_a_command)
{
    loop_root();
    seen_switch s;
    set_switch_help_id(0);
    EXPECT_EQ(parse_switch(record_switch, &s, "/?"), switch_done);
    EXPECT_EQ(s.letter, '?') << "outside a command /? goes to the handler";

    set_switch_help_id(224);
    std::vector<std::string> words{"left"};
    int result = -2;
    captured_output o = capture_output([&] { result = split_arguments("a /W /? b", record_switch, &s, words); });
    // The help id outlives the call, so it goes back to 0 before the checks; otherwise a later /?
    // would show help instead of reaching a handler.
    set_switch_help_id(0);
    EXPECT_EQ(result, switch_help_shown);
    EXPECT_TRUE(words.empty());
    EXPECT_EQ(o.out.compare(0, 17, "Records comments "), 0) << o.out;
}

TEST(switches, split_arguments_removes_what_is_consumed)
{
    loop_root();
    seen_switch s;
    std::vector<std::string> words;
    int count = -1;
    EXPECT_EQ(split_arguments("x /W/P \"y z\" /Q", record_switch, &s, words, &count), switch_done);
    // The list is replaced and not added to, and the count covers the consumed switches: /W, /P
    // and /Q make 3.
    EXPECT_EQ(words, (std::vector<std::string>{"x", "y z"}));
    EXPECT_EQ(count, 3);

    s.answer = switch_not_mine; // such words stay ordinary arguments
    EXPECT_EQ(split_arguments("a /B c", record_switch, &s, words, &count), switch_done);
    EXPECT_EQ(words, (std::vector<std::string>{"a", "/B", "c"}));
    EXPECT_EQ(count, 0);

    s.answer = switch_error;
    EXPECT_EQ(split_arguments("a /B c", record_switch, &s, words, &count), switch_error);
    // After an error even the ordinary words already read are gone, so a caller cannot act on half
    // a line.
    EXPECT_TRUE(words.empty());
}

TEST(switches, leading_scan_stops_at_the_first_word)
{
    loop_root();
    seen_switch s;
    const char *line = " /A /B+ rest /C";
    const char *p = line;
    EXPECT_EQ(scan_leading_switches(&p, record_switch, &s), switch_done);
    // The scan skips the blanks after /B+ and stops at the word, so /C is never handed over.
    EXPECT_STREQ(p, "rest /C");
    EXPECT_EQ(s.calls, 2);
    EXPECT_EQ(s.name, "B");

    // a switch in quotes is a switch once unquoted; the position stays at its quote
    s = seen_switch{};
    // An answer other than switch_done ends the scan and comes back unchanged.
    s.answer = 6;
    p = "\"/K\" x";
    EXPECT_EQ(scan_leading_switches(&p, record_switch, &s), 6);
    EXPECT_STREQ(p, "\"/K\" x");

    s = seen_switch{};
    p = "/A";
    EXPECT_EQ(scan_leading_switches(&p, record_switch, &s), switch_done);
    EXPECT_STREQ(p, "");
}

TEST(options, numbers_never_wrap)
{
    loop_root();
    struct {
        const char *value;
        int result;
        // Failing rows expect 7, the value set before the call: a refused number must leave the
        // target alone. Cut to 16 bits, 65536 would become 0 and 70000 would become 4464.
        uint16_t number;
        const char *err;
    } cases[] = {
        {"1024", switch_done, 1024, ""},
        {"0", switch_done, 0, ""},
        {"65535", switch_done, 65535, ""},
        {"65536", switch_error, 7, "Invalid number in E\r\n"},
        {"70000", switch_error, 7, "Invalid number in E\r\n"},
        {"99999999999999999999", switch_error, 7, "Invalid number in E\r\n"},
        {"12a", switch_error, 7, "Invalid number in E\r\n"},
        {"-1", switch_error, 7, "Invalid number in E\r\n"},
        {"", switch_error, 7, "Switch /E requires a value\r\n"},
        {nullptr, switch_error, 7, "Switch /E requires a value\r\n"},
    };
    for (const auto &c : cases) {
        uint16_t number = 7;
        int result = -2;
        captured_output o = capture_output([&] { result = set_number_option("E", mode_plain, c.value, number); });
        EXPECT_EQ(result, c.result) << (c.value ? c.value : "null");
        EXPECT_EQ(number, c.number) << (c.value ? c.value : "null");
        EXPECT_EQ(o.err, c.err);
    }
}

TEST(options, booleans_and_strings)
{
    loop_root();
    int flag = 0;
    EXPECT_EQ(set_bool_option("Y", mode_plain, nullptr, flag, true), 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(set_bool_option("Y", mode_plain, nullptr, flag, true), 0);
    EXPECT_EQ(flag, 0) << "a plain switch toggles";
    // The flag is 0 here; two plain calls without toggling must both leave it at 1, where toggling
    // would end at 0 again.
    EXPECT_EQ(set_bool_option("Y", mode_plain, nullptr, flag, false), 0);
    EXPECT_EQ(set_bool_option("Y", mode_plain, nullptr, flag, false), 0);
    EXPECT_EQ(flag, 1) << "without toggling it sets";
    EXPECT_EQ(set_bool_option("Y", mode_clear, nullptr, flag, true), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(set_bool_option("Y", mode_set, nullptr, flag, true), 0);
    // The second call shows that an explicit plus sets the flag even when toggling is allowed.
    EXPECT_EQ(set_bool_option("Y", mode_set, nullptr, flag, true), 0);
    EXPECT_EQ(flag, 1);
    int result = -2;
    // A boolean switch refuses any value, even "1", and keeps the flag as it was.
    captured_output o = capture_output([&] { result = set_bool_option("Y", mode_plain, "1", flag, true); });
    EXPECT_EQ(result, switch_error);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(o.err, "Switch /Y takes no value\r\n");

    std::string text = "old";
    EXPECT_EQ(set_string_option("P", mode_plain, "NEW.BAT", text), 0);
    EXPECT_EQ(text, "NEW.BAT");
    o = capture_output([&] { result = set_string_option("P", mode_plain, nullptr, text); });
    EXPECT_EQ(result, switch_error);
    EXPECT_EQ(text, "NEW.BAT");
    EXPECT_EQ(o.err, "Switch /P requires a value\r\n");
}

} // namespace
