// The country record, the case services, the formatters and the date and
// time parsers, on the process's own machine with the clock set to
// 31 December 2026, noon.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "country_case.h"
#include "country_formats.h"
#include "country_info.h"
#include "date_time_parse.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "scratch_dir.h"

namespace {

// A machine on a scratch C: holding a copy of bin/command, whose strings
// resource gives the weekday names and the am/pm texts.
class machine_environment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The order matters: the directory and the copied program come first, then the variable
        // that maps C: to the directory, and then the start of the machine.
        dir = make_scratch_dir("shell-country");
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", dir + "/COMMAND.COM");
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        // Static storage keeps the argument strings valid after SetUp returns, whatever keeps a
        // pointer to them.
        static char arg0[] = "country_tests";
        static char *argv[] = {arg0, nullptr};
        ASSERT_EQ(machine::start(1, argv), 0);
        strings_location = "C:\\COMMAND.COM";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};
// Registered during static initialization, so it is in place before the tests run. The framework
// takes ownership of the object and deletes it.
const auto *const machine_env = ::testing::AddGlobalTestEnvironment(new machine_environment);

// Country and code page for one test; back to 001/437 afterwards.
struct country_scope {
    country_scope(uint16_t country, uint16_t page)
    {
        EXPECT_EQ(dos::set_country(country), 0);
        EXPECT_EQ(dos::set_code_page(page), 0);
        // The country record is kept between calls, so it has to be dropped after a change or the
        // previous country's data would still be used.
        nls_forget();
        // The clock is set anew for each scope, since date_text and parse_date's missing parts
        // depend on it. The destructor leaves the clock as it is.
        EXPECT_EQ(dos::set_time(12, 0, 0, 0), 0);
        EXPECT_EQ(dos::set_date(2026, 12, 31), 0);
    }
    ~country_scope()
    {
        dos::set_country(1);
        dos::set_code_page(437);
        nls_forget();
    }
};

// The cases show the three orders: 0 is month, day, year; 1 is day, month, year; 2 is year, month,
// day. A single number is the day in all three. Result 9 means the text could not be read as a
// date, 11 that it was read but names no valid day.
TEST(parse_date, orders_and_group_counts)
{
    // Needed for the clock: parts left out come from 31 December 2026, so "3" means 3 December
    // 2026.
    country_scope us(1, 437);
    struct {
        unsigned order;
        const char *text;
        int result;
        unsigned year, month, day;
    } cases[] = {
        {0, "3", 0, 2026, 12, 3},
        {0, "3.4", 0, 2026, 3, 4},
        {0, "3.4.24", 0, 2024, 3, 4},
        {1, "3", 0, 2026, 12, 3},
        {1, "3.4", 0, 2026, 4, 3},
        {1, "3.4.24", 0, 2024, 4, 3},
        {2, "3", 0, 2026, 12, 3},
        {2, "3.4", 0, 2026, 3, 4},
        {2, "24.3.4", 0, 2024, 3, 4},
        // any punctuation separates; blanks around the whole are skipped
        {1, " 3/4-2024 ", 0, 2024, 4, 3},
        {1, "3.4.", 0, 2026, 4, 3},
        // years
        {1, "1.1.79", 0, 2079, 1, 1},
        {1, "1.1.99", 0, 1999, 1, 1},
        {1, "1.1.1980", 0, 1980, 1, 1},
        {1, "31.12.2099", 0, 2099, 12, 31},
        {1, "1.1.2100", 11, 0, 0, 0},
        {1, "1.1.1979", 11, 0, 0, 0},
        {1, "1.1.200", 11, 0, 0, 0},
        // days of the month
        {1, "29-2-2023", 11, 0, 0, 0},
        {1, "29-2-2024", 0, 2024, 2, 29},
        {1, "29-2-2000", 0, 2000, 2, 29},
        {1, "31.4.2024", 11, 0, 0, 0},
        {1, "0.1.2024", 11, 0, 0, 0},
        {1, "1.13", 11, 0, 0, 0},
        {1, "1.0", 11, 0, 0, 0},
        // over-long groups are checked at their full width, not narrowed
        {1, "257.1.2024", 11, 0, 0, 0},
        {1, "1.257.2024", 11, 0, 0, 0},
        {1, "1.1.67516", 11, 0, 0, 0},
        {1, "1.1.99999", 11, 0, 0, 0},
        {1, "1.1.123456", 9, 0, 0, 0},
        // nothing to set
        {1, "", 9, 0, 0, 0},
        {1, "   ", 9, 0, 0, 0},
        {1, "abc", 9, 0, 0, 0},
        {1, "3.4x", 9, 0, 0, 0},
        {1, "1.2.3.4", 9, 0, 0, 0},
        {1, "3 . 4", 9, 0, 0, 0},
        {1, ".3", 9, 0, 0, 0},
    };
    // The long groups are chosen to look valid if cut short: 257 would become 1 in a byte, and
    // 67516 would become 1980 in 16 bits. Both must give 11. A group of six digits fails earlier,
    // with 9.
    for (const auto &c : cases) {
        date_record d = {};
        EXPECT_EQ(parse_date(c.text, c.order, d), c.result) << c.order << " '" << c.text << "'";
        if (c.result == 0) {
            EXPECT_EQ(d.year, c.year) << c.text;
            EXPECT_EQ(d.month, c.month) << c.text;
            EXPECT_EQ(d.day, c.day) << c.text;
        }
    }
}

// Result 1 is a lone hour, with or without a mark, 9 a blank text, 10 one that cannot be read and
// 11 a value out of range. With a mark the hour is on the twelve-hour clock: 12 am is 0, 12 pm
// stays 12, and 13 pm is refused.
TEST(parse_time, groups_marks_and_ranges)
{
    struct {
        const char *text;
        int result;
        unsigned hour, minute, second, hundredths;
    } cases[] = {
        {"13:05", 0, 13, 5, 0, 0},
        {"13:05:07.09", 0, 13, 5, 7, 9},
        {"23:59:59.99", 0, 23, 59, 59, 99},
        {"1:05 pm", 0, 13, 5, 0, 0},
        {"1:05 PM", 0, 13, 5, 0, 0},
        {"1:05p.m.", 0, 13, 5, 0, 0},
        {"11:05 a.m.", 0, 11, 5, 0, 0},
        {"12:00 am", 0, 0, 0, 0, 0},
        {"12:30 pm", 0, 12, 30, 0, 0},
        {"0:30am", 0, 0, 30, 0, 0},
        {" 9.15 ", 0, 9, 15, 0, 0},
        {"7", 1, 0, 0, 0, 0},
        {"7 pm", 1, 0, 0, 0, 0},
        {"", 9, 0, 0, 0, 0},
        {"  ", 9, 0, 0, 0, 0},
        {"abc", 10, 0, 0, 0, 0},
        {"pm", 10, 0, 0, 0, 0},
        {"1:05 p", 10, 0, 0, 0, 0},
        {"1:05 a.m", 10, 0, 0, 0, 0},
        {"1:05 x", 10, 0, 0, 0, 0},
        {"1:2:3:4:5", 10, 0, 0, 0, 0},
        {"123456:00", 10, 0, 0, 0, 0},
        {"24:00", 11, 0, 0, 0, 0},
        {"1:60", 11, 0, 0, 0, 0},
        {"1:05:60", 11, 0, 0, 0, 0},
        {"1:2:3:100", 11, 0, 0, 0, 0},
        {"13:00 pm", 11, 0, 0, 0, 0},
        // full width: 256 is no hour 0, 244 pm no 0:00
        {"256:30", 11, 0, 0, 0, 0},
        {"244:00 pm", 11, 0, 0, 0, 0},
        {"1:65536", 11, 0, 0, 0, 0},
    };
    // The range check must come before any narrowing. 244 pm adds 12 to reach 256, which is 0 in a
    // byte, and 65536 minutes are 0 in 16 bits; both would pass as valid times.
    for (const auto &c : cases) {
        time_record t = {};
        EXPECT_EQ(parse_time(c.text, t), c.result) << "'" << c.text << "'";
        if (c.result == 0) {
            EXPECT_EQ(t.hour, c.hour) << c.text;
            EXPECT_EQ(t.minute, c.minute) << c.text;
            EXPECT_EQ(t.second, c.second) << c.text;
            EXPECT_EQ(t.hundredths, c.hundredths) << c.text;
        }
    }
}

TEST(parse_number_groups, stops_where_the_groups_end)
{
    struct {
        const char *text;
        unsigned max;
        unsigned count;
        int rest; // offset of the position reached, -1 for a failed parse
    } cases[] = {
        {"1.2.3", 3, 3, 5}, {"1.2.3.4", 3, 3, 5}, {"1.2", 3, 2, 3},     {"  12  x", 3, 1, 6},
        {"1.", 3, 1, 2},    {"99999", 1, 1, 5},   {"100000", 1, 0, -1}, {"", 3, 0, 0},
    };
    for (const auto &c : cases) {
        uint32_t v[4] = {};
        unsigned n = 0;
        const char *end = parse_number_groups(c.text, c.max, n, v);
        // Six digits make the parse fail with a null pointer, while an empty text succeeds with no
        // groups.
        if (c.rest < 0) {
            EXPECT_EQ(end, nullptr) << c.text;
            continue;
        }
        // An ASSERT, because the offset below cannot be computed from a null pointer.
        ASSERT_NE(end, nullptr) << c.text;
        EXPECT_EQ(end - c.text, c.rest) << c.text;
        EXPECT_EQ(n, c.count) << c.text;
    }
}

TEST(country_formats, follow_the_country)
{
    {
        // The braces end each scope before the next one begins. Otherwise a later country's
        // destructor would run first, and the resets to 001/437 would no longer separate the
        // countries.
        country_scope us(1, 437);
        EXPECT_EQ(format_date(2026, 4, 3), "04-03-2026");
        // Seconds of -1 leave the seconds out, and hundredths of 0 are left out as well. Hour 0
        // shows as 12 on the twelve-hour clock, and an hour of one digit gets a leading blank.
        EXPECT_EQ(format_time(0, 0, 30, -1, 0), "12:30 am");
        EXPECT_EQ(format_time(0, 12, 0, -1, 0), "12:00 pm");
        EXPECT_EQ(format_time(0, 9, 5, 7, 5), " 9:05:07.05 am");
        // With 1 as the first argument the mark shrinks to one letter with no blank before it.
        EXPECT_EQ(format_time(1, 13, 5, -1, 0), " 1:05p");
        EXPECT_EQ(format_time(1, 23, 59, 0, 0), "11:59:00p");
        EXPECT_EQ(format_number(1234567), "1,234,567");
        EXPECT_EQ(format_number(0), "0");
        EXPECT_EQ(format_number(999), "999");
        EXPECT_EQ(format_number(1000), "1,000");
        // The largest 32-bit value, which needs three separators.
        EXPECT_EQ(format_number(4294967295u), "4,294,967,295");
        EXPECT_EQ(date_text(), "Thu 12-31-2026");
    }
    {
        country_scope de(49, 850);
        EXPECT_EQ(format_date(2026, 4, 3), "03.04.2026");
        EXPECT_EQ(format_time(0, 13, 5, 0, 0), "13:05:00");
        EXPECT_EQ(format_time(0, 9, 5, 0, 50), " 9:05:00,50");
        EXPECT_EQ(format_number(1234567), "1.234.567");
        // The weekday is still "Thu": its name comes from the shell's strings resource, and the
        // country supplies just the order and the separators.
        EXPECT_EQ(date_text(), "Thu 31.12.2026");
    }
    {
        country_scope se(46, 850);
        EXPECT_EQ(format_date(2026, 4, 3), "2026-04-03");
        EXPECT_EQ(format_time(0, 7, 5, -1, 0), " 7.05");
    }
    {
        country_scope fr(33, 850);
        EXPECT_EQ(format_number(1234567), "1 234 567");
        EXPECT_EQ(format_date(2026, 4, 3), "03/04/2026");
    }
}

TEST(country_case, follows_the_code_page)
{
    {
        country_scope us(1, 437);
        EXPECT_EQ(nls_upcase_char('a'), 'A');
        EXPECT_EQ(nls_upcase_char(0x82), 0x90); // e acute
        EXPECT_EQ(nls_upcase_char(0x83), 'A');  // no A circumflex in 437
        // In 437 this byte is the cent sign and has no capital; in 850 it is a small o with
        // stroke, so the same call gives 0x9D further down.
        EXPECT_EQ(nls_upcase_char(0x9B), 0x9B);
        EXPECT_EQ(nls_filename_upcase_char(0x84), 0x8E);
        std::string s = "c:\\caf\x82.txt";
        nls_filename_upcase_string(s);
        EXPECT_EQ(s, "C:\\CAF\x90.TXT");
    }
    // Built after the block above has closed, so the US scope's reset cannot undo this setting.
    country_scope de(49, 850);
    EXPECT_EQ(nls_upcase_char(0x83), 0xB6);
    EXPECT_EQ(nls_upcase_char(0x9B), 0x9D);
    EXPECT_EQ(nls_info().country, 49);
    EXPECT_EQ(nls_info().code_page, 850);
    // A code page changed behind the record shows once it is reloaded.
    ASSERT_EQ(dos::set_code_page(866), 0);
    nls_forget();
    EXPECT_EQ(nls_upcase_char(0xA0), 0x80);
}

// At most n characters count, and a NUL ends the comparison earlier, so "ab" equals "ab" even with
// n at 10. A null pointer sorts before a text and equals another null, and n = 0 makes everything
// equal.
TEST(country_case, compare_n)
{
    country_scope us(1, 437);
    struct {
        const char *a, *b;
        size_t n;
        int sign;
    } cases[] = {
        {"abc", "ABC", 3, 0},     {"abc", "ABD", 3, -1}, {"abd", "ABC", 3, 1},
        {"abc", "ABD", 2, 0},     {"x", "y", 0, 0},      {nullptr, "a", 1, 1},
        {nullptr, nullptr, 1, 0}, {"a", nullptr, 1, -1}, {"caf\x82", "CAF\x90", 4, 0},
        {"ab", "ab", 10, 0},      {"ab", "abc", 10, -1},
    };
    for (const auto &c : cases) {
        int r = nls_compare_n(c.a, c.b, c.n);
        // Reduced to -1, 0 or 1, because the test fixes the sign of the result and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "null") << " " << (c.b ? c.b : "null");
    }
}

TEST(country_case, filename_characters)
{
    country_scope us(1, 437);
    // The loop variable is unsigned so that bytes from 0x80 up arrive as 128 to 255 and not as
    // negative values. The wildcards '*' and '?' count as valid here.
    for (unsigned char c : std::string("Az0*?~!\x82\xE0\xFF")) EXPECT_EQ(nls_valid_filename_char(c), 1) << int(c);
    // The text has 16 characters; the length 17 takes in the closing NUL, so character 0 is tested
    // as well.
    for (unsigned char c : std::string("\x01 .\"/\\[]:|<>+=;,", 17)) EXPECT_EQ(nls_valid_filename_char(c), 0) << int(c);
    EXPECT_EQ(nls_valid_filename("README"), 1);
    // An empty name holds no invalid character and therefore passes.
    EXPECT_EQ(nls_valid_filename(""), 1);
    EXPECT_EQ(nls_valid_filename("A+B"), 0);
}

// A table shorter than the characters it would cover, or one DOS cannot
// have put where it points, never reads beyond itself.
TEST(country_case, tables_are_read_within_their_length)
{
    const mem::far_ptr at = mem::make_far(0x9000, 0);
    // The table begins with its length word, and the entries follow at offset 2.
    mem::poke16(at, 4);
    const uint8_t entries[4] = {'A', 'B', 'C', 'D'};
    mem::write_bytes(mem::make_far(0x9000, 2), entries, 4);
    // The reply is a far pointer in one 32-bit value, with the segment in the high word and the
    // offset in the low one.
    nls_table t = nls_table_from_reply(uint32_t(0x9000) << 16);
    EXPECT_EQ(t.length, 4);
    EXPECT_EQ(t.origin, 128);
    // The index is the character less the origin: 0x81 - 128 = 1 selects 'B'. 0x84 gives 4, which
    // is no longer below the length, so the character comes back unchanged.
    EXPECT_EQ(nls_map_char(t, 0x81), 'B');
    EXPECT_EQ(nls_map_char(t, 0x83), 'D');
    EXPECT_EQ(nls_map_char(t, 0x84), 0x84);
    EXPECT_EQ(nls_map_char(t, 0xFF), 0xFF);
    // Characters below the origin do not use the table; letters there get plain ASCII capitals.
    EXPECT_EQ(nls_map_char(t, 'q'), 'Q');
    // a length word at the very end of the memory image
    nls_table beyond = nls_table_from_reply(uint32_t(0xFFFF) << 16 | 0xFFFE);
    EXPECT_EQ(beyond.length, 0);
    EXPECT_EQ(nls_map_char(beyond, 0x90), 0x90);
    // A default-constructed table behaves like an empty one: high characters stay as they are, and
    // ASCII letters are still raised.
    nls_table none;
    EXPECT_EQ(nls_map_char(none, 0x82), 0x82);
    EXPECT_EQ(nls_map_char(none, 'b'), 'B');
}

} // namespace
