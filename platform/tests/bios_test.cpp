// The teletype model of console output that keeps the BIOS cursor.
#include <gtest/gtest.h>

#include <cstring>

#include "machine_state.h"
#include "talmora/memory.h"
#include "talmora/bios.h"

namespace {

TEST(bios, screen_geometry_from_the_data_area) {
    machine::reset_local(machine::layout_settings{});
    EXPECT_EQ(bios::columns(), 80);
    EXPECT_EQ(bios::rows(), 25);
    mem::poke8(mem::make_far(0x40, 0x84), 49);
    EXPECT_EQ(bios::rows(), 50);
}

TEST(bios, console_output_moves_the_cursor) {
    struct move_case {
        const char *text;
        uint8_t row, column;
    } cases[] = {
        {"abc", 0, 3},
        {"abc\r", 0, 0},
        {"ab\r\ncd", 1, 2},
        {"\tx", 0, 9},
        {"abcdefgh\t", 0, 16},
        {"ab\b\b\b", 0, 0},
        {"\a", 0, 0},
        {"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nx", 24, 1},
    };
    for (const move_case &c : cases) {
        machine::reset_local(machine::layout_settings{});
        bios::note_console_output(reinterpret_cast<const uint8_t *>(c.text), std::strlen(c.text));
        EXPECT_EQ(bios::cursor_row(), c.row) << c.text;
        EXPECT_EQ(bios::cursor_column(), c.column) << c.text;
    }
    machine::reset_local(machine::layout_settings{});
    std::string line(81, 'x');
    bios::note_console_output(reinterpret_cast<const uint8_t *>(line.data()), line.size());
    EXPECT_EQ(bios::cursor_row(), 1);        // wrapped at the right edge
    EXPECT_EQ(bios::cursor_column(), 1);
}

// The characters land in video memory; the screen scrolls under the last line.
TEST(bios, console_output_is_mirrored_in_video_memory) {
    machine::reset_local(machine::layout_settings{});
    auto text_at = [](unsigned row, unsigned col, unsigned n) {
        std::string t;
        for (unsigned i = 0; i < n; i++)
            t += char(mem::peek8(mem::make_far(0xB800, uint16_t((row * 80 + col + i) * 2))));
        return t;
    };
    const char *first = "ab\tc\r\nxy\bz";
    bios::note_console_output(reinterpret_cast<const uint8_t *>(first), std::strlen(first));
    EXPECT_EQ(text_at(0, 0, 10), "ab      c ");
    EXPECT_EQ(text_at(1, 0, 3), "xz ");
    EXPECT_EQ(mem::peek8(mem::make_far(0xB800, 1)), 0x07);
    std::string lines = "\r\n";
    for (int i = 2; i < 26; i++)
        lines += "line " + std::to_string(i) + "\r\n";
    bios::note_console_output(reinterpret_cast<const uint8_t *>(lines.data()), lines.size());
    EXPECT_EQ(text_at(0, 0, 6), "line 2");       // the first two lines scrolled away
    EXPECT_EQ(text_at(23, 0, 7), "line 25");
    EXPECT_EQ(text_at(24, 0, 7), "       ");
    EXPECT_EQ(bios::cursor_row(), 24);
}

}  // namespace
