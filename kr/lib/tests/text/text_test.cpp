// The shared text routines: classes, case-folded edits, numbers, dates.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text.h"

namespace {

TEST(text, character_classes)
{
    // The bits are compared for equality, so a surplus class fails as much as a missing one: a tab
    // is space and control but not blank, and "G" is upper without hex.
    const struct {
        unsigned char c;
        uint8_t bits;
    } cases[] = {
        {'A', class_upper | class_hex},
        {'G', class_upper},
        {'f', class_lower | class_hex},
        {'z', class_lower},
        {'0', class_digit | class_hex},
        {' ', class_space | class_blank},
        {'\t', class_space | class_control},
        {'\r', class_space | class_control},
        {'\v', class_space | class_control},
        {0, class_control},
        {0x7F, class_control},
        {'_', class_punct},
        {'~', class_punct},
        {0x80, 0},
        {0xE1, 0},
        {0xFF, 0},
    };
    for (const auto &c : cases) EXPECT_EQ(char_class(c.c), c.bits) << int(c.c);
    EXPECT_TRUE(char_is_identifier('_') && char_is_identifier('9') && char_is_identifier('q'));
    EXPECT_FALSE(char_is_identifier('-') || char_is_identifier(0x84));
    EXPECT_TRUE(char_is_space('\n') && !char_is_space(0xFF) && char_is_upper('Q') && !char_is_upper('q'));
    EXPECT_EQ(char_to_lower('Q'), 'q');
    EXPECT_EQ(char_to_lower('\x8E'), '\x8E'); // A-Z only
}

TEST(text, case_folded_compares_and_edits)
{
    EXPECT_EQ(compare_nocase_n("Hello", "hELLO world", 5), 0);
    EXPECT_LT(compare_nocase_n("abc", "abd", 3), 0);
    EXPECT_EQ(compare_nocase_n("abc", "abd", 2), 0);
    EXPECT_LT(compare_nocase_n("ab", "abc", 9), 0); // the end of a counts
    EXPECT_EQ(compare_nocase_n("", "", 4), 0);
    // On a match, rest points into the second text just behind the prefix. The prefix must be used
    // up: "pathx" fails where "PATH" ends.
    const char *rest = nullptr;
    EXPECT_TRUE(compare_prefix_nocase("path=", "PATH=C:\\DOS", &rest));
    EXPECT_STREQ(rest, "C:\\DOS");
    EXPECT_FALSE(compare_prefix_nocase("pathx", "PATH"));
    char text[] = "MiXeD 123 \x8E";
    EXPECT_STREQ(string_lower(text), "mixed 123 \x8E");
    char word[] = "abcde";
    EXPECT_STREQ(string_reverse(word), "edcba");
    char none[] = "";
    EXPECT_STREQ(string_reverse(none), "");
    char a[] = "1234", b[] = "abcd";
    // Only the first three bytes change places, so the fourth character and the terminator of both
    // texts stay.
    memory_swap(a, b, 3);
    EXPECT_STREQ(a, "abc4");
    EXPECT_STREQ(b, "123d");
    EXPECT_STREQ(skip_blanks(" \t \tx y"), "x y");
}

TEST(text, hexadecimal_byte_texts)
{
    char buffer[200] = "\x01\xAB z";
    EXPECT_STREQ(bytes_to_hex(buffer), "01AB207A");
    EXPECT_STREQ(hex_to_bytes(buffer), "\x01\xAB z");
    // The conversion works in place and doubles the length: 63 characters become 126 digits, and
    // 64 is the first length refused.
    std::string text63(63, 'k'), text64(64, 'k');
    std::strcpy(buffer, text63.c_str());
    EXPECT_EQ(std::strlen(bytes_to_hex(buffer)), 126u);
    std::strcpy(buffer, text64.c_str());
    EXPECT_EQ(bytes_to_hex(buffer), text64); // a longer text is left alone
    buffer[0] = 0;
    EXPECT_STREQ(bytes_to_hex(buffer), "");
    // Digits are taken in pairs from the left, and the first bad pair ends the text. In " 4 1" the
    // leading blank is skipped, then "4" is paired with a blank, so nothing comes out.
    const struct {
        const char *in, *out;
    } pairs[] = {
        {"41 42  43", "ABC"}, // blanks where a pair would start are skipped
        {" 4 1", ""},         // not inside a pair
        {"414a42", "A"},      // upper case only: the text ends there
        {"41424", "AB"},      // an odd digit at the end
        {"", ""},
    };
    for (const auto &p : pairs) {
        std::strcpy(buffer, p.in);
        EXPECT_STREQ(hex_to_bytes(buffer), p.out) << p.in;
    }
}

TEST(text, numbers)
{
    // A hex letter or a final "h" makes the number hexadecimal, otherwise it is decimal: "1F" is
    // 0x1F but "31" is 31. Letters behind a blank have no say, so "12 AB" is 12 and not 0x12.
    const struct {
        const char *text;
        uint32_t value;
    } parsed[] = {
        {"1F", 0x1F},  {"31", 31}, {"0000001Fh", 0x1F},      {"ff", 0xFF}, {"  -12", uint32_t(-12)}, {"+7", 7},
        {"12 AB", 12}, {"", 0},    {"FFFFFFFF", 0xFFFFFFFF},
    };
    for (const auto &p : parsed) EXPECT_EQ(parse_number(p.text), p.value) << p.text;
    // The lowest value is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(string_to_long(" \t-2147483648"), -2147483647 - 1);
    EXPECT_EQ(string_to_long("12abc"), 12);
    EXPECT_EQ(string_to_long("x"), 0);

    // Groups of three count from the right, and the leading group is not padded. The largest value
    // needs 20 digits and 6 blanks, 26 characters before the terminator.
    const struct {
        uint64_t value;
        const char *grouped;
    } groups[] = {
        {1234567, "1 234 567"}, {123, "123"},
        {123456, "123 456"},    {0, "0"},
        {1000, "1 000"},        {18446744073709551615ull, "18 446 744 073 709 551 615"},
    };
    for (const auto &g : groups) EXPECT_STREQ(format_grouped_number(g.value), g.grouped);
    EXPECT_STREQ(u64_to_decimal(0), "0");
    EXPECT_STREQ(u64_to_decimal(5000000000ull), "5000000000");
    // The result is the low 16 bits of the shifted value: 0x12345678 >> 8 is 0x123456, which
    // leaves 0x3456. The shift is unsigned, and a count of 32 must give 0, though C++ leaves such
    // a shift of a 32-bit value undefined.
    EXPECT_EQ(shift_right_long(0x12345678, 8), 0x3456);
    EXPECT_EQ(shift_right_long(0x80000000, 31), 1);
    EXPECT_EQ(shift_right_long(0xFFFFFFFF, 32), 0);
    char two[3] = {};
    // The returned pointer stands behind the two digits, so a caller can go on writing there.
    EXPECT_EQ(write_two_digits(7, two), two + 2);
    EXPECT_STREQ(two, "07");
}

constexpr uint16_t dos_date(unsigned day, unsigned month, unsigned year)
{
    return uint16_t((year - 1980) << 9 | month << 5 | day);
}
// Seconds are stored halved, so an odd one is lost: 59 becomes 29 and reads back as 58.
constexpr uint16_t dos_time(unsigned h, unsigned m, unsigned s) { return uint16_t(h << 11 | m << 5 | s / 2); }

TEST(text, dates_and_times)
{
    char buffer[16];
    EXPECT_STREQ(date_to_text(dos_date(31, 12, 1999), buffer), "31.12.1999");
    EXPECT_STREQ(date_to_text(dos_date(1, 2, 2005), buffer), "01.02.2005");
    EXPECT_STREQ(date_to_text(dos_date(9, 9, 2107), buffer), "09.09.2107"); // the real century
    EXPECT_STREQ(time_to_text(dos_time(12, 30, 14), buffer), "12:30:14");
    EXPECT_STREQ(time_to_text(dos_time(0, 5, 59), buffer), "00:05:58");

    // Two-digit years from 80 belong to the 1900s and lower ones to the 2000s, so "3.4.79" is
    // 2079. 0 can stand for failure because no valid date packs to it, day and month starting at
    // 1. Unchecked, a day of 32 would set the lowest month bit.
    const struct {
        const char *text;
        uint16_t date;
    } dates[] = {
        {"1.2.05", dos_date(1, 2, 2005)},
        {"02/01/99", dos_date(1, 2, 1999)}, // "/" second: month, day, year
        {"31.12.1999", dos_date(31, 12, 1999)},
        {"12-31/80", dos_date(31, 12, 1980)}, // only the second separator decides
        {"5. 6. 2107", dos_date(5, 6, 2107)},
        {"3.4.79", dos_date(3, 4, 2079)},
        {"1.1.1980", dos_date(1, 1, 1980)},
        // Out of range or incomplete: 0, nothing packed into a neighbour.
        {"0.1.99", 0},
        {"32.1.99", 0},
        {"1.13.99", 0},
        {"1.0.99", 0},
        {"13/1/99", 0},
        {"1.1.1979", 0},
        {"1.1.2108", 0},
        {"256.1.99", 0},
        {"1.2", 0},
        {"", 0},
        {"x1.2.99", 0},
        {"1.1.99999999999", 0},
    };
    for (const auto &d : dates) EXPECT_EQ(text_to_date(d.text), d.date) << d.text;

    // The second separator is required but the seconds behind it are not: "7:05:" passes and
    // "12:30" gives 0. Midnight packs to 0 too, so the result alone does not tell it from a
    // failure.
    const struct {
        const char *text;
        uint16_t time;
    } times[] = {
        {"12:30", 0}, // no second separator
        {"12:30:15", dos_time(12, 30, 14)},
        {"23.59.59", dos_time(23, 59, 58)},
        {"7:05:", dos_time(7, 5, 0)},
        {"24:00:00", 0},
        {"12:60:00", 0},
        {"12:00:60", 0},
        {"", 0},
    };
    for (const auto &t : times) EXPECT_EQ(text_to_time(t.text), t.time) << t.text;
}

TEST(text, replace_nocase_goes_on_behind_each_replacement)
{
    char text[replace_room] = "one Two tWO two";
    // The last argument is the length of the text searched for, here 3 for "two".
    EXPECT_STREQ(replace_nocase(text, "two", "2", 3), "one 2 2 2");
    // A replacement holding what it replaces is not replaced again.
    std::strcpy(text, "a-A-a");
    EXPECT_STREQ(replace_nocase(text, "a", "[a]", 1), "[a]-[a]-[a]");
    std::strcpy(text, "xyz");
    // An empty search text matches nothing and leaves the text as it was.
    EXPECT_STREQ(replace_nocase(text, "", "q", 0), "xyz");
    // Never past the buffer: the text is cut at room - 1.
    char guarded[replace_room + 8];
    std::memset(guarded, '#', sizeof guarded);
    std::strcpy(guarded, "%A% %A% %A%");
    const std::string hundred(100, 'v');
    // Three values of 100 characters and two blanks would need 302, more than the room. The first
    // value must arrive whole, and the "#" bytes behind the room show any write past it.
    replace_nocase(guarded, "%a%", hundred.c_str(), 3);
    EXPECT_EQ(std::strlen(guarded), replace_room - 1);
    EXPECT_EQ(std::string(guarded, 100), hundred);
    for (size_t i = replace_room; i < sizeof guarded; ++i) EXPECT_EQ(guarded[i], '#');
    char small[10] = "ab";
    replace_nocase(small, "b", "0123456789", 1, sizeof small);
    // The room of 10 includes the terminator, so "a" and eight digits remain and "89" is dropped.
    EXPECT_STREQ(small, "a01234567");
}

} // namespace
