// The formatter: the program's own cases, agreement with the C library where
// the two share a meaning, and the targets' real sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "format.h"

namespace {

template <class... A>
std::string format(const char *fmt, const A &...args)
{
    char buffer[512];
    const int n = kr_sprintf(buffer, fmt, args...);
    EXPECT_EQ(size_t(n), std::strlen(buffer)) << fmt;
    return buffer;
}

TEST(format, the_programs_own_cases)
{
    uint16_t count = 0xFFFF;
    const struct {
        std::string got, want;
    } cases[] = {
        {format("%5d|%-5d|%05d", 42, 42, 42), "   42|42   |00042"},
        {format("%#x", 255), "0xff"},
        {format("%#X", 255), "0xFF"}, // "0x" in both cases
        {format("%#x", 0), "0"},
        {format("%#X", 0), "0"},
        {format("%02X", 0x1234), "34"}, // a width of exactly 2 shows the low byte
        {format("%2x", 0xAB05), " 5"},
        {format("%02lX", 0x1234L), "1234"},
        {format("%03X", 0x1234), "1234"},
        {format("%s", nullptr), "(null)"},
        {format("%.3s", "abcdef"), "abc"},
        {format("%lb", 5), "0000000000000101"},
        {format("%b", 5), "00000101"},
        {format("%b", 0x1FF), "11111111"},
        {format("%lb", 0x12345L), "0010001101000101"},
        {format("%%"), "%"},
        {format("%p", mem::far_ptr{0xB800, 0x1F}), "B800001F"},
        {format("%10p|%-10p|", mem::far_ptr{0x12, 0xAB}, mem::far_ptr{1, 2}), "  001200AB|00010002  |"},
        {format("ab%ncd", &count), "abcd"},
        // 16-bit arguments: sign extension, the high half dropped.
        {format("%d %u %x", 0xFFFF, -1, 0x12345), "-1 65535 2345"},
        {format("%d|%i", 40000, 0x18000), "-25536|-32768"},
        {format("%ld %lu", 0x12345L, 0xFFFFFFFFUL), "74565 4294967295"},
        {format("%c%c", 0x141, 'b'), "Ab"},
        // e f g E G B C S take no argument and print nothing, not even padding.
        {format("[%e%5f%g%E%G%B%C%S]%d", 7), "[]7"},
        // Sizes other than l are accepted and ignored.
        {format("%hd %Fs %Nd %Ld %Id", 0x10005, "far", 3, 0x10004, 2), "5 far 3 4 2"},
        // Characters that end a field early are written as they come.
        {format("%5*d", 3), "*d"},
        {format("%y|%5+d", 1), "y|+d"},
        {format("%5%|"), "%|"},
        {format("%d%%%d", 1, 2), "1%2"},
        {format("%05s|%-4c|", "ab", 'x'), "000ab|x   |"},
        {format("%*d|%*d", -4, 1, 3, 2), "1   |  2"},
        {format("%.*d|%.*d", 3, 7, -2, 7), "007|7"},
        {format("tab\there\xE9"), "tab\there\xE9"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(count, 2);
}

// Formats where the program and the C library mean the same: every flag,
// width, precision and "*", with 16-bit and l values.
TEST(format, agrees_with_the_c_library)
{
    const char *integer_formats[] = {"%d",   "%i",   "%5d",   "%-5d|",  "%05d",    "%+d",   "% d", "%+05d", "%-+6d|",
                                     "%.3d", "%.0d", "%8.3d", "%08.3d", "%-8.3d|", "% 05d", "%*d", "%-*d|", "%.*d"};
    const int16_t integers[] = {0, 1, -1, 42, -42, 32767, -32768, 1000};
    const char *unsigned_formats[] = {"%u",    "%o",     "%#o",   "%x",   "%X",    "%#x",    "%5u",  "%-6x|",
                                      "%06X",  "%.4o",   "%#.4o", "%#8x", "%#08x", "%-#8x|", "%.0u", "%.0x",
                                      "%#.0o", "%10.6X", "%*x",   "%.*o", "%3x",   "%04x",   "%+u",  "% x"};
    const uint16_t unsigneds[] = {0, 1, 8, 255, 256, 0x7FFF, 0x8000, 0xFFFF, 0xBEEF};
    const char *long_formats[] = {"%ld", "%li", "%12ld", "%-12ld|", "%+ld", "%012ld", "%.7ld", "%*ld"};
    const int32_t longs[] = {0, 70000, -70000, 2147483647, -2147483647 - 1};
    const char *unsigned_long_formats[] = {"%lu", "%lo", "%lx", "%lX", "%#lx", "%#lo", "%02lx", "%12.9lX"};
    const uint32_t unsigned_longs[] = {0, 0x10000, 0xDEADBEEF, 0xFFFFFFFF};
    const char *char_formats[] = {"%c", "%3c", "%-3c|"};
    const char *string_formats[] = {"%s", "%8s", "%-8s|", "%.2s", "%8.3s", "%-8.0s|", "%*s", "%.*s"};
    const char *strings[] = {"", "x", "abcdef", "a longer text"};

    auto expect_same = [](const char *fmt, bool star, auto value, auto c_value) {
        char c_text[128];
        if (star)
            std::snprintf(c_text, sizeof c_text, fmt, 6, c_value);
        else
            std::snprintf(c_text, sizeof c_text, fmt, c_value);
        const std::string ours = star ? format(fmt, 6, value) : format(fmt, value);
        EXPECT_EQ(ours, c_text) << fmt;
    };
    auto has_star = [](const char *fmt) { return std::strchr(fmt, '*') != nullptr; };
    for (const char *f : integer_formats)
        for (int16_t v : integers) expect_same(f, has_star(f), v, int(v));
    for (const char *f : unsigned_formats)
        for (uint16_t v : unsigneds) expect_same(f, has_star(f), v, unsigned(v));
    for (const char *f : long_formats)
        for (int32_t v : longs) expect_same(f, has_star(f), v, long(v));
    for (const char *f : unsigned_long_formats)
        for (uint32_t v : unsigned_longs) expect_same(f, false, v, (unsigned long)v);
    for (const char *f : char_formats)
        for (char v : {'a', 'Z', '~'}) expect_same(f, false, v, int(v));
    for (const char *f : string_formats)
        for (const char *v : strings) expect_same(f, has_star(f), v, v);
    // A negative "*" width is left-justify, a negative "*" precision none.
    char c_text[64];
    std::snprintf(c_text, sizeof c_text, "%*d|%.*s|", -5, 12, -1, "abc");
    EXPECT_EQ(format("%*d|%.*s|", -5, 12, -1, "abc"), c_text);
}

TEST(format, output_is_cut_at_the_targets_room)
{
    char small[8];
    std::memset(small, 'z', sizeof small);
    EXPECT_EQ(kr_sprintf(small, "%s and more", "a long text"), 7);
    EXPECT_STREQ(small, "a long ");
    char row[6] = "zzzzz";
    EXPECT_EQ(kr_sprintf(row, size_t(3), "%05d", 42), 2);
    EXPECT_STREQ(row, "00");
    EXPECT_EQ(row[3], 'z'); // nothing past the room
    EXPECT_EQ(kr_sprintf(row, size_t(0), "%d", 1), 0);
    EXPECT_EQ(row[0], '0');
    EXPECT_EQ(kr_sprintf(row, size_t(1), "%d", 1), 0);
    EXPECT_EQ(row[0], 0);

    // At most 32,767 characters, even when the room is larger.
    static char big[40000];
    EXPECT_EQ(kr_sprintf(big, "%30000d%5000d", 1, 2), 32767);
    EXPECT_EQ(std::strlen(big), 32767u);
    EXPECT_EQ(kr_sprintf(big, "%99999999d", 1), 32767); // the width saturates
}

TEST(format, only_the_arguments_given_are_read)
{
    uint16_t count = 7;
    const struct {
        std::string got, want;
    } cases[] = {
        {format("%d|%s|%x|%p|%lu", 5), "5|(null)|0|00000000|0"},
        {format("%*d|", 9), "        0|"},     // the width took the only argument
        {format("%s %s", 3, "x"), "(null) x"}, // a number is no string
        {format("%d", "text"), "0"},
        {format("%n%d", 4), "0"}, // %n took the 4 and stored nothing
        {format("%d%n", 4), "4"},
    };
    for (const auto &c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(count, 7);
}

TEST(format, messages_land_in_the_shared_buffer)
{
    EXPECT_EQ(format_message("%s: %d files", "C:\\DOS", 12), 16);
    EXPECT_STREQ(shared_text_buffer, "C:\\DOS: 12 files");
    // An argument taken from the shared buffer (an INI value) is read whole.
    std::strcpy(shared_text_buffer, "value");
    EXPECT_EQ(format_message("[%s] [%s]", shared_text_buffer, shared_text_buffer), 15);
    EXPECT_STREQ(shared_text_buffer, "[value] [value]");
    std::strcpy(shared_text_buffer, "abc");
    format_message("%5s%s", shared_text_buffer + 1, shared_text_buffer);
    EXPECT_STREQ(shared_text_buffer, "   bcabc");
    // Cut at 4,095 characters and terminated.
    std::memset(shared_text_buffer, 'q', shared_text_size);
    EXPECT_EQ(format_message("%-5000d", 1), int(shared_text_size - 1));
    EXPECT_EQ(shared_text_buffer[0], '1');
    EXPECT_EQ(shared_text_buffer[shared_text_size - 2], ' ');
    EXPECT_EQ(shared_text_buffer[shared_text_size - 1], 0);
}

// Handle 1 is the host's descriptor 1: catch it in a pipe for the test.
std::string standard_output_of(void (*write_out)())
{
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    std::fflush(stdout);
    const int saved = dup(1);
    dup2(pipe_ends[1], 1);
    close(pipe_ends[1]);
    write_out();
    dup2(saved, 1);
    close(saved);
    std::string got;
    char chunk[4096];
    for (ssize_t n; (n = read(pipe_ends[0], chunk, sizeof chunk)) > 0;) got.append(chunk, size_t(n));
    close(pipe_ends[0]);
    return got;
}

int printed;

TEST(format, printf_goes_to_handle_1_in_text_mode)
{
    const std::string out = standard_output_of([] { printed = kr_printf("%d\nfiles\n\n", 3); });
    EXPECT_EQ(out, "3\r\nfiles\r\n\r\n");
    EXPECT_EQ(printed, 9); // characters of the text, not bytes written
    // Longer than one write's chunk, every LF still doubled.
    const std::string many = standard_output_of([] {
        static char text[3000];
        std::memset(text, '\n', sizeof text);
        printed = standard_output_write(text, sizeof text);
    });
    EXPECT_EQ(printed, 3000);
    EXPECT_EQ(many.size(), 6000u);
    EXPECT_EQ(many.find("\n\n"), std::string::npos);
}

} // namespace
