// Windows on the screen: one exchange to show or hide, close puts back
// every cell, shadows only where they fit, moves by one cell within the
// screen, and dragging with the mouse.
#include <fstream>

#include "console_state.h"
#include "dialog_fixture.h"
#include "input.h"
#include "keyboard.h"
#include "keys.h"
#include "scratch_dir.h"

namespace {

struct windows_test : dialog_test {
    screen_window w{};
    void open(window_rect r, uint16_t flags = window_shadow | fill_blank_attribute, uint8_t attribute = 0x1F)
    {
        w = screen_window{};
        w.flags = flags;
        w.rect = r;
        ASSERT_EQ(window_open_record(w, attribute, nullptr), 1);
    }
    uint8_t attr_at(unsigned x, unsigned y) { return screen_get_attribute(x, y); }
};

TEST_F(windows_test, show_and_hide_twice_change_nothing_and_close_puts_back_every_cell)
{
    const std::vector<bios::cell> before = screen_now();
    open({10, 5, 20, 6});
    EXPECT_EQ(screen_now(), before); // open: not shown
    ASSERT_EQ(window_show_record(w), 1);
    EXPECT_EQ(screen_get_cell(10, 5), 0x1F20);
    EXPECT_EQ(attr_at(30, 6), shadow_attribute);
    const std::vector<bios::cell> shown = screen_now();
    EXPECT_EQ(window_show_record(w), 1);
    EXPECT_EQ(screen_now(), shown);
    ASSERT_EQ(window_hide_record(w), 1);
    EXPECT_EQ(screen_now(), before);
    EXPECT_EQ(window_hide_record(w), 1);
    EXPECT_EQ(screen_now(), before);
    window_show_record(w);
    EXPECT_EQ(window_close_record(w), 1);
    EXPECT_EQ(screen_now(), before);
    // A closed window: nothing to show, hide or close.
    EXPECT_EQ(window_show_record(w), 0);
    EXPECT_EQ(window_hide_record(w), 0);
    EXPECT_EQ(window_close_record(w), 0);
    EXPECT_EQ(screen_now(), before);
}

TEST_F(windows_test, the_shadow_takes_the_columns_and_the_row_that_fit)
{
    struct {
        window_rect r;
        unsigned right_columns;
        bool bottom_row;
    } cases[] = {
        {{10, 5, 20, 6}, 2, true},
        {{59, 5, 20, 6}, 1, true},   // ends a column before the last: one column
        {{60, 5, 20, 6}, 0, true},   // its right edge is the last column
        {{10, 19, 20, 6}, 2, false}, // on the last row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.r.x * 100 + c.r.y);
        start();
        const std::vector<bios::cell> before = screen_now();
        open(c.r);
        window_show_record(w);
        const unsigned right = c.r.x + c.r.cols, below = c.r.y + c.r.rows;
        for (unsigned col = 0; col < 2 && right + col < 80; col++) {
            EXPECT_EQ(attr_at(right + col, c.r.y) == shadow_attribute, false);
            EXPECT_EQ(attr_at(right + col, c.r.y + 1) == shadow_attribute, col < c.right_columns);
            if (below < 25) {
                EXPECT_EQ(attr_at(right + col, below) == shadow_attribute, col < c.right_columns);
            }
        }
        if (below < 25) {
            EXPECT_NE(attr_at(c.r.x + 1, below), shadow_attribute);
            EXPECT_EQ(attr_at(c.r.x + 2, below) == shadow_attribute, c.bottom_row);
            EXPECT_EQ(attr_at(c.r.x + c.r.cols - 1, below) == shadow_attribute, c.bottom_row);
        }
        // Characters under the shadow stay; closing gives every attribute back.
        if (below < 25) {
            EXPECT_EQ(screen_get_char(c.r.x + 2, below), before[below * 80 + c.r.x + 2].ch);
        }
        window_close_record(w);
        EXPECT_EQ(screen_now(), before);
    }
}

TEST_F(windows_test, one_cell_moves_stop_at_row_1_and_the_screen_edges)
{
    const std::vector<bios::cell> before = screen_now();
    open({1, 2, 20, 6}, window_shadow | window_movable | fill_blank_attribute);
    window_show_record(w);
    w.rect = window_move_up(w.flags, w.buffer, w.rect);
    EXPECT_EQ(w.rect.y, 1);
    w.rect = window_move_up(w.flags, w.buffer, w.rect);
    EXPECT_EQ(w.rect.y, 1); // row 0 is the menu line's
    w.rect = window_move_left(w.flags, w.buffer, w.rect);
    w.rect = window_move_left(w.flags, w.buffer, w.rect);
    EXPECT_EQ(w.rect.x, 0);
    EXPECT_EQ(screen_get_cell(0, 1), 0x1F20);
    EXPECT_EQ(attr_at(20, 2), shadow_attribute);
    for (int i = 0; i < 70; i++) w.rect = window_move_right(w.flags, w.buffer, w.rect);
    EXPECT_EQ(w.rect.x, 60); // the whole window stays on the screen
    for (int i = 0; i < 30; i++) w.rect = window_move_down(w.flags, w.buffer, w.rect);
    EXPECT_EQ(w.rect.y, 19);
    EXPECT_EQ(screen_get_cell(79, 24), 0x1F20);
    // The buffer holds exactly what lies under the window wherever it went.
    window_close_record(w);
    EXPECT_EQ(screen_now(), before);
}

TEST_F(windows_test, a_window_is_dragged_by_the_pointer_while_the_left_button_is_held)
{
    // The headless console's script: each poll of the mouse takes one line,
    // so the drag sees every report in turn.
    scratch_dir dir{"kr-drag"};
    const std::string script = dir.root + "/keys";
    // One step a poll: the waits give the window the polls to catch up.
    std::string waits;
    for (int i = 0; i < 12; i++) waits += "wait 10\n";
    std::ofstream(script) << "mouse press 15 5 left\nmouse move 12 9 left\n"
                          << waits << "mouse move 0 7 left\n"
                          << waits << "mouse release 0 7 left\n";
    console::record &c = console::rec();
    c.back_end = console::back_headless;
    ASSERT_LT(script.size(), sizeof c.script);
    std::strcpy(c.script, script.c_str());
    init_pointer_device();
    const std::vector<bios::cell> before = screen_now();
    open({10, 5, 20, 6}, window_shadow | window_movable | fill_blank_attribute);
    window_show_record(w);
    // Pressed on the title row at (15, 5): the drag's first look finds it.
    window_drag(w.flags, w.buffer, w.rect);
    // The pointer's place in the window is kept (five columns in, on the
    // title row); past the left edge the window stops at column 0.
    EXPECT_EQ(w.rect.x, 0);
    EXPECT_EQ(w.rect.y, 7);
    EXPECT_EQ(screen_get_cell(0, 7), 0x1F20);
    EXPECT_EQ(attr_at(20, 8), shadow_attribute);
    EXPECT_EQ(attr_at(21, 8), shadow_attribute);
    window_close_record(w);
    EXPECT_EQ(screen_now(), before);
    c.back_end = console::back_terminal;
}

} // namespace
