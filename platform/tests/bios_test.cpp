// The teletype model of console output that keeps the BIOS cursor, and the
// BIOS scrolling of screen windows.
#include <gtest/gtest.h>

#include <cstring>

#include "machine_state.h"
#include "talmora/memory.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// Checks the BIOS screen model through its data area, its cursor and video memory at segment B800.
// Each case begins with reset_local, so no cursor position or text carries over. Text goes in
// through note_console_output and scrolling through int 10h. Screen cells are read back at (row *
// 80 + column) * 2, a character byte followed by an attribute byte.
TEST(bios, screen_geometry_from_the_data_area)
{
    machine::reset_local(machine::layout_settings{});
    EXPECT_EQ(bios::columns(), 80);
    EXPECT_EQ(bios::rows(), 25);
    // The byte at 40:84 holds the number of the last row, so 49 stands for 50 rows.
    mem::poke8(mem::make_far(0x40, 0x84), 49);
    EXPECT_EQ(bios::rows(), 50);
}

TEST(bios, console_output_moves_the_cursor)
{
    // Row and column are where the cursor ends up. A tab goes to the next multiple of 8, so eight
    // letters and a tab give 16; backspace stops at column 0, and line feeds stop at row 24.
    struct move_case {
        const char *text;
        uint8_t row, column;
    } cases[] = {
        {"abc", 0, 3},         {"abc\r", 0, 0},
        {"ab\r\ncd", 1, 2},    {"\tx", 0, 9},
        {"abcdefgh\t", 0, 16}, {"ab\b\b\b", 0, 0},
        {"\a", 0, 0},          {"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nx", 24, 1},
    };
    for (const move_case &c : cases) {
        machine::reset_local(machine::layout_settings{});
        bios::note_console_output(reinterpret_cast<const uint8_t *>(c.text), std::strlen(c.text));
        EXPECT_EQ(bios::cursor_row(), c.row) << c.text;
        EXPECT_EQ(bios::cursor_column(), c.column) << c.text;
    }
    machine::reset_local(machine::layout_settings{});
    // 80 characters fill row 0; the 81st goes to row 1, column 0, and leaves the cursor at column
    // 1.
    std::string line(81, 'x');
    bios::note_console_output(reinterpret_cast<const uint8_t *>(line.data()), line.size());
    EXPECT_EQ(bios::cursor_row(), 1); // wrapped at the right edge
    EXPECT_EQ(bios::cursor_column(), 1);
}

// The characters land in video memory; the screen scrolls under the last line.
TEST(bios, console_output_is_mirrored_in_video_memory)
{
    machine::reset_local(machine::layout_settings{});
    // Steps two bytes per cell, so only characters are collected, not attributes.
    auto text_at = [](unsigned row, unsigned col, unsigned n) {
        std::string t;
        for (unsigned i = 0; i < n; i++)
            t += char(mem::peek8(mem::make_far(0xB800, uint16_t((row * 80 + col + i) * 2))));
        return t;
    };
    // The tab puts c at column 8. Backspace only moves the cursor, so it is z that replaces the y.
    const char *first = "ab\tc\r\nxy\bz";
    bios::note_console_output(reinterpret_cast<const uint8_t *>(first), std::strlen(first));
    EXPECT_EQ(text_at(0, 0, 10), "ab      c ");
    EXPECT_EQ(text_at(1, 0, 3), "xz ");
    // Offset 1 is the attribute of the first cell; 0x07 is the normal grey on black.
    EXPECT_EQ(mem::peek8(mem::make_far(0xB800, 1)), 0x07);
    std::string lines = "\r\n";
    for (int i = 2; i < 26; i++) lines += "line " + std::to_string(i) + "\r\n";
    bios::note_console_output(reinterpret_cast<const uint8_t *>(lines.data()), lines.size());
    EXPECT_EQ(text_at(0, 0, 6), "line 2"); // the first two lines scrolled away
    EXPECT_EQ(text_at(23, 0, 7), "line 25");
    EXPECT_EQ(text_at(24, 0, 7), "       ");
    EXPECT_EQ(bios::cursor_row(), 24);
}

// int 10h 06h and 07h move a window of the screen up or down; 0 lines clears it.
TEST(bios, scrolling_a_window_through_int_10h)
{
    auto row_text = [](unsigned row) {
        std::string t;
        for (unsigned c = 0; c < 6; c++) t += char(mem::peek8(mem::make_far(0xB800, uint16_t((row * 80 + c) * 2))));
        return t;
    };
    // AH gives the direction, 06h up and 07h down, and AL the number of lines. CX is the top left
    // corner and DX the bottom right, row in the high byte: 0x0304 is row 3, column 4.
    struct scroll_case {
        const char *what;
        uint16_t ax, cx, dx;
        const char *rows[5]; // rows 0-4, columns 0-5 afterwards
    } cases[] = {
        {"up by one in rows 1-3, columns 1-4",
         0x0601,
         0x0101,
         0x0304,
         {"AAAAAA", "BCCCCB", "CDDDDC", "D    D", "EEEEEE"}},
        {"down by two in rows 0-3, all columns",
         0x0702,
         0x0000,
         0x034F,
         {"      ", "      ", "AAAAAA", "BBBBBB", "EEEEEE"}},
        {"more lines than the window clears it",
         0x0609,
         0x0000,
         0x0105,
         {"      ", "      ", "CCCCCC", "DDDDDD", "EEEEEE"}},
        {"0 lines clears the whole screen", 0x0600, 0x0000, 0x184F, {"      ", "      ", "      ", "      ", "      "}},
        {"a window beyond the screen is cut at its edge",
         0x0601,
         0x0300,
         0x30FF,
         {"AAAAAA", "BBBBBB", "CCCCCC", "EEEEEE", "FFFFFF"}},
    };
    for (const scroll_case &c : cases) {
        machine::reset_local(machine::layout_settings{});
        // Each row is filled with its own letter, A for row 0 to Y for row 24, so a moved row can
        // be recognised.
        for (unsigned row = 0; row < 25; row++)
            for (unsigned col = 0; col < 80; col++)
                mem::poke16(mem::make_far(0xB800, uint16_t((row * 80 + col) * 2)), uint16_t(0x0700 | ('A' + row)));
        dos::regs r;
        r.ax = c.ax;
        // BH is 0x1E, unlike the 0x07 of the filled screen, so cells blanked by the scroll stand
        // out.
        r.bx = 0x1E00;
        r.cx = c.cx;
        r.dx = c.dx;
        machine::call_interrupt(0x10, r);
        for (unsigned row = 0; row < 5; row++) EXPECT_EQ(row_text(row), c.rows[row]) << c.what << ", row " << row;
    }
    // the new lines take the attribute in BH
    EXPECT_EQ(mem::peek8(mem::make_far(0xB800, uint16_t((24 * 80 + 79) * 2 + 1))), 0x1E);
    // Looks at the screen the last case left, whose window reaches the bottom right corner once
    // cut to 24, 79. A case added after it must blank that corner too.
    EXPECT_EQ(mem::peek8(mem::make_far(0xB800, uint16_t((24 * 80 + 79) * 2))), ' ');
}

} // namespace
