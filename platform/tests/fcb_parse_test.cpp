// 29h: FCB name parsing against the kernel's rules (separators skipped
// once, terminators, '*' to '?', dropped overflow, the keep options).
#include <cstring>
#include <string>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

// The name and extension fields have fixed widths, padded with blanks and without a terminating
// zero, so the length must be passed in.
std::string field(const char *p, size_t n) { return std::string(p, n); }

TEST(fcb_parse, table)
{
    scratch_drive c;
    struct {
        const char *text;
        uint8_t options;
        // The result is 1 when the parsed name holds a wildcard, 0 when it holds none and 0xFF for
        // an unknown drive. Drives count from 1 for A, with 0 when the text names none; "q:" still
        // stores 17 although it fails.
        uint8_t result, drive;
        const char *name, *ext;
        // Characters the parser moved past, dropped ones included: " c:foo.txt bar" gives 1 for
        // the blank, 2 for "c:" and 7 for "foo.txt", so 10.
        size_t consumed;
    } cases[] = {
        {" c:foo.txt bar", 1, 0, 3, "FOO     ", "TXT", 10},
        {"  ,  file", 1, 0, 0, "FILE    ", "   ", 9},
        {",,file", 1, 0, 0, "        ", "   ", 1}, // only one separator is skipped
        {"\t=\tx", 1, 0, 0, "X       ", "   ", 4},
        {" a", 0, 0, 0, "        ", "   ", 0},  // without option 1 nothing is skipped
        {" /p", 1, 0, 0, "        ", "   ", 1}, // a switch character ends the name
        {"*.c", 1, 1, 0, "????????", "C  ", 3},
        {"ab*cd.e?x", 1, 1, 0, "AB??????", "E?X", 9},
        {"verylongname.text rest", 1, 0, 0, "VERYLONG", "TEX", 17}, // the rest of each part is dropped
        {"file\\sub", 1, 0, 0, "FILE    ", "   ", 4},
        {"a.b.c", 1, 0, 0, "A       ", "B  ", 3},
        {".txt", 1, 0, 0, "        ", "TXT", 4},
        {"name.", 1, 0, 0, "NAME    ", "   ", 5},
        {"c:", 1, 0, 3, "        ", "   ", 2},
        {"q:x.y", 1, 0xFF, 17, "X       ", "Y  ", 5}, // no such drive
        {"x\"y", 1, 0, 0, "X       ", "   ", 1},
        {"1:x", 1, 0, 0, "1       ", "   ", 1}, // only a letter makes a drive
        {"", 1, 0, 0, "        ", "   ", 0},
    };
    for (const auto &k : cases) {
        dos::fcb_record fcb;
        // Filled with a letter so that a field the parser fails to blank shows up in the
        // comparisons.
        std::memset(&fcb, 'Z', sizeof fcb);
        // Not a count from the table, so even the cases that consume nothing must store their 0.
        size_t consumed = 99;
        EXPECT_EQ(dos::parse_filename(k.text, k.options, fcb, consumed), k.result) << k.text;
        EXPECT_EQ(fcb.drive, k.drive) << k.text;
        EXPECT_EQ(field(fcb.name, 8), k.name) << k.text;
        EXPECT_EQ(field(fcb.ext, 3), k.ext) << k.text;
        EXPECT_EQ(consumed, k.consumed) << k.text;
    }
}

// Option bits 2, 4 and 8 keep the old drive, name and extension when the text gives none. "new"
// with 8 alone keeps "BAK" but resets the drive to 0.
TEST(fcb_parse, keep_options_leave_what_the_text_does_not_give)
{
    scratch_drive c;
    struct {
        const char *text;
        uint8_t options;
        uint8_t drive;
        const char *name, *ext;
    } cases[] = {
        {"", 0x0E, 2, "OLD     ", "BAK"},   {"new", 0x0E, 2, "NEW     ", "BAK"}, {"c:", 0x0E, 3, "OLD     ", "BAK"},
        {".x", 0x0E, 2, "OLD     ", "X  "}, {"", 0x00, 0, "        ", "   "},    {"new", 0x08, 0, "NEW     ", "BAK"},
    };
    for (const auto &k : cases) {
        dos::fcb_record fcb = {};
        fcb.drive = 2;
        std::memcpy(fcb.name, "OLD     ", 8);
        std::memcpy(fcb.ext, "BAK", 3);
        size_t consumed = 0;
        dos::parse_filename(k.text, k.options, fcb, consumed);
        EXPECT_EQ(fcb.drive, k.drive) << k.text;
        EXPECT_EQ(field(fcb.name, 8), k.name) << k.text;
        EXPECT_EQ(field(fcb.ext, 3), k.ext) << k.text;
    }
}

} // namespace
