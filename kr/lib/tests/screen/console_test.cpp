// The console on the machine's BIOS: geometry, line counts, cursor, the
// user screen, the clock and date, the message bar and the palette.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "cell_dump.h"
#include "console_state.h"
#include "input.h"
#include "machine_state.h"
#include "screen.h"
#include "setup_block.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// The console keeps its state in globals that outlive a test, so every test begins from a reset
// machine, default settings and a cleared clock and message bar.
struct console_test : testing::Test {
    setup_block block;
    // A test that needs another screen size calls this again before console_init, which takes its
    // geometry from the machine.
    void start(uint8_t columns = 80, uint8_t rows = 25)
    {
        machine::layout_settings ls;
        ls.columns = columns;
        ls.rows = rows;
        machine::reset_local(ls);
        setup_defaults(block);
        setup = &block;
        reset_clock_date();
        message_bar_shown = false;
    }
    void SetUp() override { start(); }
    // Releases the user screen's buffer that console_init opened. Closing a record that is not
    // open only returns 0.
    void TearDown() override { window_close_record(console_state.user_screen); }
    // Takes a calendar year and a month from 1 to 12, where struct tm counts from 1900 and from 0.
    // mktime reads the fields as local time, and -1 lets it decide about daylight saving itself.
    void clock_at(int year, int month, int day, int hour, int minute, int second)
    {
        struct tm t = {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = second;
        t.tm_isdst = -1;
        machine::st().clock_fixed = 1;
        machine::st().clock_base = mktime(&t);
    }
    // BIOS keyboard function 05h puts a key into the keyboard buffer, scan code in the high byte
    // and character in the low one: 0x1C0D is Enter.
    void push_key(uint16_t key)
    {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = key;
        machine::call_interrupt(0x16, r);
    }
    // The last n characters of the top row, where the clock and date are drawn.
    std::string row0_tail(unsigned n)
    {
        std::string s;
        for (unsigned x = console_state.columns - n; x < console_state.columns; x++) s += char(screen_get_char(x, 0));
        return s;
    }
    std::string screen_text(unsigned row)
    {
        std::string s;
        for (unsigned x = 0; x < console_state.columns; x++) s += char(screen_get_char(x, row));
        return s;
    }
};

TEST_F(console_test, geometry_comes_from_the_bios_and_another_size_becomes_80_columns)
{
    start(132, 43);
    console_init();
    EXPECT_EQ(console_state.columns, 132);
    EXPECT_EQ(console_state.last_row, 42);
    EXPECT_EQ(console_state.screen_segment, bios::colour_text_seg);
    EXPECT_EQ(console_state.keep_memory, 0x80);
    EXPECT_EQ(console_state.user_screen.rect.cols, 132);
    EXPECT_EQ(console_state.user_screen.rect.rows, 43);
    // The argument is the index of the last row, not a count: 24 means 25 lines. It differs from
    // the 42 shown, so a mode is set and the width falls to 80.
    set_screen_lines(24);
    EXPECT_EQ(console_state.columns, 80);
    EXPECT_EQ(console_state.last_row, 24);
    EXPECT_EQ(bios::data().columns, 80);
    set_screen_lines(49);
    EXPECT_EQ(console_state.columns, 80);
    EXPECT_EQ(console_state.last_row, 49);
    EXPECT_EQ(bios::data().last_row, 49);
    set_screen_lines(24);
    EXPECT_EQ(console_state.last_row, 24);
}

TEST_F(console_test, the_line_count_already_shown_sets_no_mode)
{
    console_init();
    // A marked cell, to see later whether the mode set cleared video memory.
    screen_fill(0, 0, 1, 0x1E41);
    bios::data().video_mode = 0x55; // a mode set would put 3 back
    set_screen_lines(24);
    EXPECT_EQ(bios::data().video_mode, 0x55);
    set_screen_lines(49);
    EXPECT_EQ(bios::data().video_mode, 0x03);
    // The mode set kept video memory (EGA/VGA).
    EXPECT_EQ(screen_get_cell(0, 0), 0x1E41);
}

TEST_F(console_test, a_monochrome_adapter_uses_its_own_segment)
{
    bios::data().crtc_port = bios::crtc_mono;
    console_init();
    EXPECT_EQ(console_state.screen_segment, bios::mono_text_seg);
    bios::data().crtc_port = bios::crtc_colour;
    console_read_geometry();
    EXPECT_EQ(console_state.screen_segment, bios::mono_text_seg); // never set back
    // The segment is not set back by reading the geometry, so the test does it itself to keep the
    // next tests on colour memory.
    console_state.screen_segment = bios::colour_text_seg;
}

TEST_F(console_test, cursor_save_tells_a_hidden_cursor_and_exit_restores_the_users)
{
    // Comes before console_init, which records the user's cursor for console_exit to restore. The
    // position holds the row in its high byte and the column in its low one, 0x0307 for column 7,
    // row 3.
    cursor_goto(7, 3);
    console_init();
    cursor_record c;
    EXPECT_EQ(cursor_save(c), 1);
    EXPECT_EQ(c.position, 0x0307);
    cursor_off();
    EXPECT_EQ(cursor_save(c), 0);
    EXPECT_EQ(c.shape, 0x0F00);
    cursor_goto(40, 20);
    EXPECT_EQ(cursor_row(), 20u);
    unsigned x, y;
    cursor_position(x, y);
    EXPECT_EQ(x, 40u);
    EXPECT_EQ(y, 20u);
    console_exit();
    EXPECT_EQ(cursor_save(c), 1);
    EXPECT_EQ(c.position, 0x0307);
    EXPECT_EQ(c.shape, bios::cursor_underline);
}

TEST_F(console_test, the_user_screen_comes_back_after_a_key)
{
    // Has to be on the screen before console_init, which saves it as the user screen.
    screen_fill(0, 0, 80, 0x0755); // what the shell left: a row of U
    console_init();
    screen_fill(0, 0, 80 * 25, 0x1F4B); // the commander's screen
    screen_put_string(0, 3, 0x1E, 0, "Kestra");
    std::vector<bios::cell> before(screen_buffer().cells, screen_buffer().cells + 80 * 25);
    cursor_goto(5, 6);
    // Queued beforehand, because show_user_screen takes a key before it puts the commander's
    // screen back.
    push_key(0x1C0D);
    EXPECT_EQ(show_user_screen(), 0);
    std::vector<bios::cell> after(screen_buffer().cells, screen_buffer().cells + 80 * 25);
    for (size_t i = 0; i < before.size(); i++) {
        ASSERT_EQ(before[i].ch, after[i].ch) << i;
        ASSERT_EQ(before[i].attr, after[i].attr) << i;
    }
    unsigned x, y;
    cursor_position(x, y);
    EXPECT_EQ(x, 5u);
    EXPECT_EQ(y, 6u);
    // The buffer holds the user screen again.
    EXPECT_EQ(console_state.user_screen.buffer[0].ch, 'U');
}

TEST_F(console_test, clock_and_date_on_the_top_row)
{
    console_init();
    screen_fill(0, 0, 80, 0x3020);
    block.system_options |= option_time;
    block.system_options &= uint16_t(~(option_seconds | option_date));
    clock_at(2026, 3, 4, 9, 5, 0);
    update_clock();
    EXPECT_EQ(row0_tail(5), " 9:05");
    EXPECT_EQ(screen_get_attribute(79, 0), 0x30); // characters only
    // Wipes the field, so a redraw by the next call would be visible.
    screen_fill(0, 0, 80, ' ');
    update_clock(); // the same second: nothing
    EXPECT_EQ(row0_tail(5), "     ");
    clock_at(2026, 3, 4, 19, 5, 7);
    block.system_options |= option_seconds;
    update_clock();
    EXPECT_EQ(row0_tail(8), "19:05:07");
    block.system_options &= uint16_t(~option_time);
    screen_fill(0, 0, 80, ' ');
    // The second has changed since the last drawing, so the blank field can only be due to the
    // cleared option.
    clock_at(2026, 3, 4, 19, 5, 9);
    update_clock();
    EXPECT_EQ(row0_tail(8), "        ");
}

TEST_F(console_test, the_date_field_in_both_forms_with_its_own_century)
{
    // The field ends one blank before the clock's place, which is kept even when the clock is off.
    // With HH:MM that is 80 - 5 - 1 - 8 = column 66, and with seconds 80 - 8 - 1 - 8 = 63. The
    // long form is 10 wide, giving 64 and 61.
    struct {
        int year, month, day;
        uint16_t options;
        unsigned start; // the field's first column
        const char *field;
    } cases[] = {
        {2026, 3, 4, option_date, 66, " 4.03.26"},
        {2026, 12, 25, option_date | option_iso_date, 64, "2026-12-25"},
        {2026, 3, 4, option_date | option_seconds, 63, " 4.03.26"},
        {2026, 3, 4, option_date | option_seconds | option_iso_date, 61, "2026-03-04"},
        {1999, 12, 31, option_date | option_iso_date, 64, "1999-12-31"},
        {2100, 1, 2, option_date | option_iso_date, 64, "2100-01-02"},
        {1999, 12, 31, option_date, 66, "31.12.99"},
        {2100, 1, 2, option_date, 66, " 2.01.00"},
    };
    console_init();
    for (const auto &c : cases) {
        screen_fill(0, 0, 80, ' ');
        // Forgets the last drawn state, so each case draws anew.
        reset_clock_date();
        block.system_options = c.options;
        clock_at(c.year, c.month, c.day, 12, 0, 0);
        update_date();
        // The tail compared begins at column 60. A field starting at 66 therefore has 6 blanks
        // before it, and the rest is padded to 20.
        std::string expected = std::string(c.start - 60, ' ') + c.field;
        expected.resize(20, ' ');
        EXPECT_EQ(row0_tail(20), expected) << c.year << " " << c.options;
    }
    // The field lies in full view with HH:MM:SS and the long form.
    screen_fill(0, 0, 80, ' ');
    reset_clock_date();
    block.system_options = option_date | option_seconds | option_iso_date | option_time;
    clock_at(2026, 3, 4, 12, 0, 1);
    update_date();
    update_clock();
    EXPECT_EQ(row0_tail(20), " 2026-03-04 12:00:01");
    EXPECT_TRUE(matches_golden("date_fields.txt", dump_cells(cell_buffer{screen_buffer().cells, 80, 1})));
}

TEST_F(console_test, screen_printf_formats_and_writes_with_the_attribute)
{
    console_init();
    // "12 files in C:\" has 15 characters, so from column 2 it ends at column 16, and column 17
    // keeps its old attribute.
    EXPECT_EQ(screen_printf(2, 3, 0x1E, 0, "%u files in %s", 12u, "C:\\"), 15u);
    EXPECT_EQ(screen_text(3).substr(0, 18), "  12 files in C:\\ ");
    EXPECT_EQ(screen_get_attribute(2, 3), 0x1E);
    EXPECT_EQ(screen_get_attribute(17, 3), 0x07);
    // The line is cut at the screen's edge.
    EXPECT_EQ(screen_printf(75, 4, 0, 0, "%s", "abcdefghij"), 10u);
    EXPECT_EQ(screen_text(4).substr(75), "abcde");
    EXPECT_EQ(screen_text(5), std::string(80, ' '));
}

TEST_F(console_test, the_message_bar_swaps_with_the_last_row)
{
    console_init();
    screen_fill(0, 24, 80, 0x0758);
    // The last 8 cells are a guard zone: a swap has to touch exactly one row of 80.
    bios::cell bar[80 + 8];
    for (auto &c : bar) c = bios::cell{0xEE, 0xEE};
    message_bar_show("Search: &x", bar);
    EXPECT_TRUE(message_bar_shown);
    EXPECT_TRUE(matches_golden("message_bar.txt", dump_cells(cell_buffer{screen_buffer().cells + 24 * 80, 80, 1})));
    EXPECT_EQ(screen_get_char(18, 24), 0xB3);
    // A second show swaps the first back; a long text takes the 79 cells behind cell 1.
    std::string long_text(120, 'm');
    // The same buffer is used again. Had the first bar not been swapped back, the buffer would now
    // hold that bar, and hiding would restore it instead of the row of X.
    message_bar_show(long_text.c_str(), bar);
    for (unsigned i = 80; i < 88; i++) EXPECT_EQ(bar[i].ch, 0xEE) << "past the bar";
    EXPECT_EQ(screen_get_char(0, 24), ' ');
    EXPECT_EQ(screen_get_char(79, 24), 'm');
    message_bar_hide(bar);
    EXPECT_FALSE(message_bar_shown);
    EXPECT_EQ(screen_text(24), std::string(80, 'X'));
}

TEST_F(console_test, palette_registers_only_with_the_option_on_a_colour_adapter)
{
    console_init();
    const uint8_t standard3 = console::rec().palette[3];
    block.system_options &= uint16_t(~option_palette_registers);
    palette_set_register(3, 0x21);
    EXPECT_EQ(console::rec().palette[3], standard3);
    block.system_options |= option_palette_registers;
    palette_set_register(3, 0x21);
    EXPECT_EQ(console::rec().palette[3], 0x21);
    // Also returns register 3 to 0x03, the value the monochrome check below expects to find
    // unchanged.
    palette_set_standard();
    EXPECT_EQ(console::rec().palette[6], 0x14);
    EXPECT_EQ(console::rec().palette[9], 0x39);
    bios::data().crtc_port = bios::crtc_mono;
    palette_set_register(3, 0x22);
    EXPECT_EQ(console::rec().palette[3], 0x03);
    bios::data().crtc_port = bios::crtc_colour;
}

TEST_F(console_test, window_records_open_with_a_fill_code_exchange_and_close)
{
    console_init();
    screen_fill(0, 0, 80 * 25, 0x175A);
    // Only columns 78 and 79 and rows 23 and 24 exist on an 80 by 25 screen, so saving and
    // exchanging both have to clip.
    const window_rect r{78, 23, 4, 3}; // partly off the screen
    // Each code chooses which parts of the saved cell 0x175A change, with 0x4C as the new
    // attribute: the background alone gives 0x475A, the foreground alone 0x1C5A. The last two
    // codes act like fill_blank_attribute.
    struct {
        uint16_t fill;
        uint16_t cell; // char low, attribute high of the saved cells afterwards
    } cases[] = {
        {fill_none, 0x175A},      {fill_blank, 0x1720},           {fill_background, 0x475A}, {fill_foreground, 0x1C5A},
        {fill_attribute, 0x4C5A}, {fill_blank_attribute, 0x4C20}, {0x0500, 0x4C20},          {0x0700, 0x4C20},
    };
    for (const auto &c : cases) {
        screen_window w{};
        w.flags = c.fill;
        w.rect = r;
        ASSERT_EQ(window_open_record(w, 0x4C, nullptr), 1);
        EXPECT_TRUE(w.flags & window_open_flag);
        EXPECT_EQ(w.buffer[0].ch | w.buffer[0].attr << 8, c.cell) << std::hex << c.fill;
        // Puts the filled cells on the screen and the original ones in the buffer.
        window_exchange(w.buffer, w.rect);
        EXPECT_EQ(screen_get_cell(78, 23), c.cell);
        EXPECT_EQ(w.buffer[0].ch, 0x5A);
        // The exchange gets only the buffer and the rectangle, so the flag is set by hand. It
        // tells the close that the buffer holds what lay under the window and has to be put back.
        w.flags |= window_visible;
        EXPECT_EQ(window_close_record(w), 1);
        EXPECT_EQ(screen_get_cell(78, 23), 0x175A);
        EXPECT_EQ(w.buffer, nullptr);
        EXPECT_EQ(window_close_record(w), 0);
    }
    screen_window rows;
    window_open_rows(rows, 0x70);
    ASSERT_NE(rows.buffer, nullptr);
    EXPECT_EQ(rows.flags, window_open_flag);
    EXPECT_EQ(rows.rect.cols, 80);
    EXPECT_EQ(rows.rect.rows, 25);
    EXPECT_EQ(rows.buffer[80 * 25 - 1].ch | rows.buffer[80 * 25 - 1].attr << 8, 0x7020);
    window_close_record(rows);
    // 27 by 7 cells of two bytes each are 378 bytes; a shadow needs 39 more.
    EXPECT_EQ(window_buffer_size(window_shadow, window_rect{0, 0, 27, 7}), 378u + 39u);
    EXPECT_EQ(window_buffer_size(0, window_rect{0, 0, 27, 7}), 378u);
}

TEST_F(console_test, without_ega_the_rows_are_saved_around_the_mode_set)
{
    console_init();
    // Set after console_init, which would overwrite it. At 0 the mode set clears video memory, and
    // set_screen_lines has to save the rows and write them back.
    console_state.keep_memory = 0;
    screen_fill(0, 0, 1, 0x1E41);
    screen_fill(0, 24, 1, 0x1E5A);
    set_screen_lines(49);
    EXPECT_EQ(console_state.last_row, 49);
    EXPECT_EQ(screen_get_cell(0, 0), 0x1E41);
    EXPECT_EQ(screen_get_cell(0, 24), 0x1E5A);
    EXPECT_EQ(screen_get_cell(0, 25), 0x0720); // cleared by the mode set
    // The last of 50 rows has no place on a screen of 25, so going back must keep the top rows
    // without writing this one past the end.
    screen_fill(0, 49, 1, 0x1E42);
    set_screen_lines(24);
    EXPECT_EQ(console_state.last_row, 24);
    EXPECT_EQ(screen_get_cell(0, 0), 0x1E41);
}

} // namespace
