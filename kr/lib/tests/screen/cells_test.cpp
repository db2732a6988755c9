// Cell operations on off-screen buffers: fitting, hotkeys, tabs, frames,
// buttons, colours, and every write clipped to its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cell_dump.h"
#include "screen.h"
#include "setup_block.h"
#include "machine_state.h"

namespace {

// A buffer with a guard zone behind it, so a write past its end shows.
struct buffer_with_guard {
    // Has to stay declared before b, which takes its data pointer during construction. A copy of
    // the struct would still point into the first one's cells.
    std::vector<bios::cell> cells;
    cell_buffer b;
    unsigned size;
    // The low byte of fill is the character and the high byte the attribute, so 0x0720 is a blank
    // in attribute 0x07. The 64 cells behind the buffer keep 0xEE in both bytes.
    buffer_with_guard(unsigned width, unsigned rows, uint16_t fill = 0x0720)
        : cells(size_t(width) * rows + 64, bios::cell{0xEE, 0xEE}), b{cells.data(), width, rows}, size(width * rows)
    {
        for (unsigned i = 0; i < size; i++) cells[i] = bios::cell{uint8_t(fill), uint8_t(fill >> 8)};
    }
    // Sees writes up to 64 cells past the end; a write before the first cell is not noticed.
    bool guard_intact() const
    {
        for (size_t i = size; i < cells.size(); i++)
            if (cells[i].ch != 0xEE || cells[i].attr != 0xEE) return false;
        return true;
    }
    std::string row(unsigned y) const
    {
        std::string s;
        for (unsigned x = 0; x < b.width; x++) s += char(cells[size_t(y) * b.width + x].ch);
        return s;
    }
};

// The screen code reads its colours through the global setup pointer, so each test points it at a
// block of its own with the default values.
struct cells : testing::Test {
    setup_block block;
    void SetUp() override
    {
        machine::reset_local(machine::layout_settings{});
        setup_defaults(block);
        setup = &block;
    }
};

TEST_F(cells, fit_path_text_keeps_the_tail_behind_a_prefix)
{
    // A shortened text is the root, "..", a separator and as much of the tail as fits. For width
    // 20 "C:\..\" takes 6 columns and leaves 14 for "GRAMS\TOOLS.TX". A width equal to the prefix
    // leaves no room for a tail, so "ABCDEFGHIJ" in 4 gives "GHIJ", and in 5 "/../J".
    struct {
        const char *text;
        unsigned width;
        const char *fitted;
    } cases[] = {
        {"C:\\KESTRA\\PROGRAMS\\TOOLS.TX", 20, "C:\\..\\GRAMS\\TOOLS.TX"},
        {"/home/user/projects/kestra1", 20, "/../projects/kestra1"},
        {"C:\\SHORT", 20, "C:\\SHORT"},
        {"C:\\ABCDEFGH", 11, "C:\\ABCDEFGH"},
        // Narrower than the prefix: the last characters only.
        {"C:\\ABCDEFGHIJ", 6, "EFGHIJ"},
        {"C:\\ABCDEFGHIJ", 3, "HIJ"},
        {"ABCDEFGHIJ", 4, "GHIJ"},
        {"ABCDEFGHIJ", 5, "/../J"},
        {"ABCDEFGHIJ", 0, ""},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(std::strlen(cases[0].text), 27u);
        char out[64];
        unsigned n = fit_path_text(c.text, c.width, out, sizeof out);
        EXPECT_STREQ(out, c.fitted) << c.text << " in " << c.width;
        EXPECT_EQ(n, std::strlen(c.fitted));
        EXPECT_LE(n, c.width < std::strlen(c.text) ? c.width : std::strlen(c.text));
    }
    // Width 10 would give "C:\..\GHIJ", but the output size counts the terminator too: 5 bytes
    // hold 4 characters.
    char small[5];
    fit_path_text("C:\\ABCDEFGHIJ", 10, small, sizeof small);
    EXPECT_STREQ(small, "C:\\.");
}

TEST_F(cells, a_text_that_fits_is_centred_in_a_buffer_and_a_long_one_shortened)
{
    buffer_with_guard g(20, 1);
    // Six characters in 20 columns leave 14 blanks, 7 on each side.
    EXPECT_EQ(cells_put_fitted(g.b, 0, 0, 20, "ABCDEF"), 6u);
    EXPECT_EQ(g.row(0), "       ABCDEF       ");
    cells_put_fitted(g.b, 0, 0, 20, "C:\\KESTRA\\PROGRAMS\\TOOLS.TX");
    EXPECT_EQ(g.row(0), "C:\\..\\GRAMS\\TOOLS.TX");
    EXPECT_EQ(g.cells[0].attr, 0x07); // characters only
    // Placed near the right edge, the text is cut at the buffer's last column.
    buffer_with_guard h(10, 1);
    cells_put_fitted(h.b, 6, 0, 10, "ABCDEFGHIJ");
    EXPECT_EQ(h.row(0), "      ABCD");
    EXPECT_TRUE(h.guard_intact());
}

TEST_F(cells, hotkey_ampersand_colours_the_next_letter)
{
    buffer_with_guard g(10, 1);
    // The result counts the characters read, ampersand included: 5, though only 4 cells are
    // written. An attribute of 0 keeps the one already in the cell.
    EXPECT_EQ(put_string_hotkey(g.b, 0, 0, "E&xit", 0, 0, 0x4E), 5u);
    EXPECT_EQ(g.row(0), "Exit      ");
    for (unsigned x : {0u, 2u, 3u}) EXPECT_EQ(g.cells[x].attr, 0x07) << x;
    EXPECT_EQ(g.cells[1].attr, 0x4E);

    // With a hotkey attribute of 0 the ampersand is an ordinary character and takes a cell.
    buffer_with_guard h(10, 1);
    put_string_hotkey(h.b, 0, 0, "E&xit", 0, 0x1F, 0);
    EXPECT_EQ(h.row(0), "E&xit     ");
    for (unsigned x = 0; x < 5; x++) EXPECT_EQ(h.cells[x].attr, 0x1F);
    EXPECT_EQ(h.cells[5].attr, 0x07);
}

TEST_F(cells, tab_and_line_feed_move_the_write_position)
{
    buffer_with_guard g(20, 3);
    // In the first row the tab goes to column 8. In the second it starts at offset 22 of the
    // buffer and goes to offset 24, which is column 4 of a 20-column row.
    put_string_hotkey(g.b, 0, 0, "abc\tX\nDE\tF", 0, 0, 0);
    EXPECT_EQ(g.row(0), "abc     X           ");
    // The next row starts at the start column; a tab counts from the buffer's start.
    EXPECT_EQ(g.row(1), "DE  F               ");
    buffer_with_guard h(20, 2);
    put_string_hotkey(h.b, 5, 0, "a\nb", 0, 0, 0);
    EXPECT_EQ(h.row(1), "     b              ");
}

TEST_F(cells, every_write_stays_inside_its_buffer)
{
    // A maximum of 0 is 255 characters, more than the buffer holds.
    std::string long_text(300, 'x');
    buffer_with_guard a(10, 2);
    // The result again counts the characters read, 255, even though only 10 of them land in the
    // row.
    EXPECT_EQ(put_string_hotkey(a.b, 0, 0, long_text.c_str(), 0, 0x17, 0), 255u);
    EXPECT_TRUE(a.guard_intact());
    EXPECT_EQ(a.row(0), "xxxxxxxxxx");
    EXPECT_EQ(a.row(1), "          "); // the row is cut, not wrapped

    // Line feeds past the last row, tabs past the last column.
    buffer_with_guard b(10, 2);
    put_string_hotkey(b.b, 0, 0, "a\nb\nc\nd\n&e", 0, 0x17, 0x4E);
    EXPECT_TRUE(b.guard_intact());
    EXPECT_EQ(b.row(0), "a         ");
    EXPECT_EQ(b.row(1), "b         ");
    buffer_with_guard c(10, 1);
    put_string_hotkey(c.b, 0, 0, "a\t\t\t\tz", 0, 0, 0);
    EXPECT_TRUE(c.guard_intact());
    EXPECT_EQ(c.row(0), "a         ");

    // Fills, attribute changes and frames beyond the end.
    buffer_with_guard d(10, 2);
    // Starts at offset 15 of 20, so only 5 of the 100 cells exist. The calls after it start at the
    // last cell, below the last row, and in rectangles that cross the right and lower edges.
    cells_fill(d.b, 5, 1, 100, 0x1F41);
    cells_set_attribute(d.b, 9, 1, 100, 0x30);
    cells_set_foreground(d.b, 0, 2, 10, 0x0C);
    cells_draw_frame(d.b, 6, 0, 10, 5, 0x1F00 | frame_double);
    draw_button(d.b, 7, 1, 8, "&OK");
    EXPECT_TRUE(d.guard_intact());
    // Column 10 and row 2 are the first ones outside a buffer of 10 by 2, and an address there is
    // null.
    EXPECT_EQ(rect_address(10, 0, d.b), nullptr);
    EXPECT_EQ(rect_address(0, 2, d.b), nullptr);
}

TEST_F(cells, attribute_changes_keep_the_other_half)
{
    // The cells start with attribute 0xF7: blink, background 7, foreground 7. Each call uses just
    // its own half of the value: 0x2C gives foreground C, and 0xA3 gives background 2 once the
    // blink bit is dropped.
    buffer_with_guard g(4, 1, 0xF75A);
    cells_set_foreground(g.b, 0, 0, 1, 0x2C);
    cells_set_background(g.b, 1, 0, 1, 0xA3);
    cells_set_attribute(g.b, 2, 0, 1, 0x1E);
    cells_fill(g.b, 3, 0, 1, 'Q');
    EXPECT_EQ(g.cells[0].attr, 0x7C); // background kept, blink cleared
    EXPECT_EQ(g.cells[1].attr, 0x27); // foreground kept, blink cleared
    EXPECT_EQ(g.cells[2].attr, 0x1E);
    EXPECT_EQ(g.cells[3].attr, 0xF7); // a cell value with high byte 0: character only
    EXPECT_EQ(g.cells[3].ch, 'Q');
}

TEST_F(cells, frames_in_four_styles_and_low_heights)
{
    std::string text;
    // The dumps are joined into one text, so the order of the styles is part of the fixture.
    for (uint16_t style : {frame_single, frame_double, frame_tee, frame_side}) {
        buffer_with_guard g(8, 4);
        cells_draw_frame(g.b, 0, 0, 8, 4, uint16_t(0x1F00 | style));
        text += dump_cells(g.b);
    }
    // One or two rows leave no room for an interior. The buffer has three, so a frame that grew
    // too tall would show in the dump.
    for (unsigned rows : {1u, 2u}) {
        buffer_with_guard g(8, 3);
        cells_draw_frame(g.b, 1, 0, 6, rows, frame_single); // characters only
        text += dump_cells(g.b);
    }
    EXPECT_TRUE(matches_golden("frames.txt", text));
}

TEST_F(cells, a_button_with_its_shadow)
{
    buffer_with_guard g(14, 3, 0x7020);
    // "Cancel" is 6 wide in a button of 10 that starts at column 1, so it begins at column 3 and
    // its hotkey "c" falls on column 6. Column 11 is the first one right of the button and holds
    // the shadow.
    draw_button(g.b, 1, 0, 10, "Can&cel");
    EXPECT_TRUE(matches_golden("button.txt", dump_cells(g.b)));
    EXPECT_EQ(g.cells[6].ch, 'c');
    EXPECT_EQ(g.cells[6].attr, colour(8, 13)); // the hotkey letter
    EXPECT_EQ(g.cells[11].ch, 0xDC);
    EXPECT_EQ(g.cells[11].attr, (0x70 | setup->palette.foreground[5]));
}

TEST_F(cells, attribute_for_every_flag_first_match_wins)
{
    std::string text;
    // Covers all 256 flag values, so any change in the order of the tests shows in the fixture.
    for (unsigned flags = 0; flags < 256; flags++) {
        char line[32];
        std::snprintf(line, sizeof line, "%02X %02X\n", flags, attribute_for_flags(uint8_t(flags)));
        text += line;
    }
    EXPECT_TRUE(matches_golden("attribute_for_flags.txt", text));
    const palette_tables &p = setup->palette;
    EXPECT_EQ(attribute_for_flags(0xFF), p.background[1] | p.foreground[10]);
    // From 0x96 to 0x16 to 0x12 one bit is dropped at a time, first 0x80 and then 0x04, and each
    // time another foreground takes over.
    EXPECT_EQ(attribute_for_flags(0x96), p.background[1] | p.foreground[7]);
    EXPECT_EQ(attribute_for_flags(0x16), p.background[1] | p.foreground[3]);
    EXPECT_EQ(attribute_for_flags(0x12), p.background[1] | p.foreground[4]);
    EXPECT_EQ(attribute_for_flags(0x11), p.background[1] | p.foreground[11]);
    EXPECT_EQ(attribute_for_flags(0x21), p.background[1] | p.foreground[2]);
}

TEST_F(cells, window_text_takes_its_hotkey_colour_from_the_first_cell)
{
    const palette_tables &p = setup->palette;
    struct {
        uint8_t background;
        uint8_t hotkey;
    } cases[] = {
        {p.background[3], uint8_t(p.background[3] | p.foreground[15])},
        {p.background[2], uint8_t(p.background[2] | p.foreground[14])},
    };
    for (const auto &c : cases) {
        // The foreground is set to 1 to show that only the background of the first cell selects
        // the hotkey colour.
        buffer_with_guard g(8, 1, uint16_t((c.background | 0x01) << 8 | ' '));
        window_puts("F&ind", g.b, 0, 0, 0);
        EXPECT_EQ(g.row(0), "Find    ");
        EXPECT_EQ(g.cells[1].attr, c.hotkey);
        EXPECT_EQ(g.cells[0].attr, c.background | 0x01);
    }
    // Looks for a background that is neither of the two known ones. Only two values are refused,
    // so the loop ends at 0x20 at the latest.
    uint8_t other = 0;
    while (other == p.background[2] || other == p.background[3]) other += 0x10;
    buffer_with_guard g(8, 1, uint16_t((other | 1) << 8 | ' '));
    // No hotkey colour belongs to this background, so the ampersand is written out as text.
    window_puts("F&ind", g.b, 0, 0, 0);
    EXPECT_EQ(g.row(0), "F&ind   ");
}

TEST_F(cells, a_title_field_is_blanks_in_the_title_colour)
{
    buffer_with_guard g(12, 1);
    field_put_string(g.b, 0, 0, 12, "Copy");
    EXPECT_EQ(g.row(0), "    Copy    ");
    // The blanks on both sides take the colour too, not just the four letters.
    for (unsigned x = 0; x < 12; x++) EXPECT_EQ(g.cells[x].attr, colour(5, 0));
}

} // namespace
