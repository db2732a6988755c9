// The viewer's keys: its table of 36, the moves, the mode switches, the
// searches, the mouse and the key loop.
#include <cstring>

#include "input.h"
#include "search.h"
#include "setup_block.h"
#include "stream.h"
#include "tpl_view_help.h"
#include "viewer.h"

namespace {

// Turns keys and mouse presses into changes of the one shared view state: handlers move the top
// position or the sideways offset or flip bits of the viewer options, and redraw() lays the page
// out again from those. Clicks on the key bar and on the scrolling grid are translated into key
// codes, so they meet the keyboard in view_dispatch_key and its table. The line and page moves
// read page_starts, line_count and page_bytes as the last render left them, so top or the layout
// must not change without a redraw before the next move. The key loop runs until a handler sets
// quit.
uint8_t &options() { return setup->viewer_options; }
uint32_t &top() { return view->page_starts[0]; }
unsigned rows() { return view->text_rows; }
bool hex() { return options() & view_hex; }
bool sideways() { return !(options() & (view_hex | view_wrap)); }

void redraw()
{
    // A failed render, such as a top at or behind the end of the data, leaves the old page on the
    // screen.
    if (view_render()) view_draw();
}

void go_end();

void key_help() { dialog_modal(tpl_view_help); }
void key_wrap()
{
    // This key is also dispatched for an empty file, hence the test of end here.
    if (view->end == 0 || hex()) return;
    options() ^= view_wrap;
    view_paint_colours();
    redraw();
}
void key_search()
{
    // Only the search option bits are swapped in, so that other flags such as stream_memory_source
    // survive the dialog.
    INPUT.flags = uint16_t((INPUT.flags & ~search_option_bits) | (setup->search_options & search_option_bits));
    // INPUT.crc carries a position here: the top goes in, and after a hit the place found comes
    // out.
    INPUT.crc = top();
    const int found = search_with_options(view->end);
    setup->search_options = uint8_t((setup->search_options & ~search_option_bits) | (INPUT.flags & search_option_bits));
    INPUT.flags &= uint16_t(~(search_entire | search_from_cursor));
    if (found) {
        top() = INPUT.crc;
        redraw();
    }
}
void key_hex()
{
    if (view->end == 0) return;
    options() ^= view_hex;
    if (hex()) {
        // The hex page begins at the byte that stood in the left column: top 1000 with offset 40
        // becomes top 1040.
        top() += view->offset;
        view->offset = 0;
    } else if (view->offset <= top()) {
        top() -= view->offset;
    }
    view_paint_colours();
    redraw();
}
void key_copy() { view_copy_dialog(); }
void key_offsets()
{
    if (view->end == 0) return;
    options() ^= view_hex_offsets;
    view_paint_colours();
    redraw();
}
void key_seek() { view_seek_dialog(); }
// The loop tests the flag after the handler has returned, so closing down stays with tview.
void key_quit() { view->quit = 1; }
void key_white()
{
    options() ^= view_white;
    // Only attributes change, so the characters on the screen need no new render.
    view_paint_colours();
}
void key_user_screen()
{
    window_hide_record(*view->text_window);
    // The key that ends the wait is dropped, not dispatched.
    key_wait();
    window_show_record(*view->text_window);
    view_paint_colours();
    redraw();
}

// The title line or key bar on or off: the text area gains or loses a row.
void toggle_line(uint8_t bit, dialog_object *line)
{
    // The bit is flipped first, so the test below sees the new state. text_rows must follow it: on
    // a screen of 25 rows it is 23 with both lines on and 24 with one.
    options() ^= bit;
    if (options() & bit) {
        window_show_record(*line);
        view->text_rows--;
    } else {
        window_hide_record(*line);
        view->text_rows++;
    }
    view_paint_colours();
    redraw();
}
void key_title() { toggle_line(view_title_on, view->title_line); }
void key_bar() { toggle_line(view_keys_on, view->key_bar); }
void key_both_lines()
{
    // Taken before either toggle changes the options. With no line on, both come on; otherwise
    // those that are on go off.
    const bool none = !(options() & (view_title_on | view_keys_on));
    if (none || (options() & view_title_on)) key_title();
    if (none || (options() & view_keys_on)) key_bar();
}

void line_up()
{
    const uint32_t p = view_previous_row(top());
    // The same position comes back at the start of the data, where there is nothing to redraw.
    if (p == top()) return;
    top() = p;
    redraw();
}
void line_down()
{
    view_state &v = *view;
    if (hex()) {
        if (top() + v.page_bytes + 1 >= v.end) return;
        // With 23 rows and 1000 bytes, top 624 gives 624 + 368 + 17 = 1009, so the last step is
        // left to go_end, which also brings an unaligned top back to a multiple of 16.
        if (top() + v.page_bytes + 17 >= v.end) return go_end();
        top() += 16;
    } else {
        // A page with fewer lines than rows already shows the end; otherwise page_starts[1] is the
        // start of the second row.
        if (v.line_count < rows()) return;
        top() = v.page_starts[1];
    }
    redraw();
}
void page_up()
{
    if (top() == 0) return;
    if (hex()) {
        top() = top() > 16u * rows() ? top() - 16u * rows() : 0;
    } else {
        // One step fewer than there are rows, so the old top row stays visible as the last one.
        for (unsigned i = 0; i + 1 < rows(); i++) {
            const uint32_t p = view_previous_row(top());
            if (p == top()) break;
            top() = p;
        }
    }
    redraw();
}
void page_down()
{
    view_state &v = *view;
    if (top() + v.page_bytes + 1 >= v.end) return;
    if (hex()) {
        // With 23 rows and 1000 bytes, top 0 moves to 368; from there 368 + 368 + 368 passes the
        // end and go_end takes over.
        if (top() + v.page_bytes + 16u * rows() >= v.end) return go_end();
        top() += 16u * rows();
    } else {
        if (v.line_count != rows()) return;
        if (v.page_starts[v.line_count] >= v.end) return go_end();
        top() = v.page_starts[v.line_count];
    }
    redraw();
}
void go_home()
{
    view->offset = 0;
    // The data of a memory viewing begins at its own address, not at zero.
    top() = (INPUT.flags & stream_memory_source) ? view->memory_start : 0;
    redraw();
}
void go_end()
{
    view_state &v = *view;
    if (hex()) {
        if (16u * rows() + 1 >= v.end) return;
        // Rounds down to a whole row: 1000 bytes and 23 rows give 648, hence top 640. The test
        // above keeps the subtraction from wrapping.
        top() = (v.end + 16 - 16u * rows()) & ~uint32_t(15);
    } else {
        if (v.line_count < rows() || top() + v.page_bytes + 1 >= v.end) return;
        top() = v.end;
        // Walks back from the end, one row fewer than the screen has.
        for (unsigned i = 0; i + 1 < rows(); i++) top() = view_previous_row(top());
    }
    redraw();
}
void column_left()
{
    if (!sideways() || view->offset == 0) return;
    view->offset--;
    redraw();
}
void column_right()
{
    // longest is the greatest line length in bytes met by the unwrapped renders so far.
    if (!sideways() || view->offset >= view->longest) return;
    view->offset++;
    redraw();
}
void roll_left()
{
    if (!sideways()) return;
    view->offset = view->offset > 80 ? view->offset - 80 : 0;
    redraw();
}
void roll_right()
{
    if (!sideways() || view->offset >= view->longest) return;
    view->offset = view->offset + 80 < view->longest ? view->offset + 80 : view->longest;
    redraw();
}
void end_of_line()
{
    if (!sideways() || view->longest <= 80) return;
    // Keeps the last 20 bytes of the longest line in view: length 200 gives offset 180. The test
    // above rules out a wrap below zero.
    view->offset = view->longest - 20;
    redraw();
}
void column_zero()
{
    view->offset = 0;
    redraw();
}
void search_again()
{
    INPUT.crc = top();
    if (!search_next()) return;
    top() = INPUT.crc;
    view->offset = 0;
    redraw();
}

struct view_key {
    uint16_t code;
    void (*handler)();
};
// With no data only the first 16 table entries are searched, so the order of the table matters:
// moves and repeated searches belong behind them.
constexpr unsigned empty_file_keys = 16;
const view_key key_table[] = {
    {0x3B00, key_help},        {0x3C00, key_wrap},     {0x3D00, key_search},  {0x3E00, key_hex},
    {0x3F00, key_copy},        {0x4000, key_offsets},  {0x4100, key_seek},    {0x4400, key_quit},
    {0x011B, key_quit},        {0x2D00, key_quit},     {0x6200, key_white},   {0x6C00, key_user_screen},
    {0x3002, key_user_screen}, {0x320D, key_title},    {0x1F13, key_bar},     {0x8500, key_both_lines},
    {0x4800, line_up},         {0x5000, line_down},    {0x4900, page_up},     {0x5100, page_down},
    {0x4B00, column_left},     {0x4D00, column_right}, {0x4700, go_home},     {0x4F00, go_end},
    {0x260C, search_again},    {0x1205, line_up},      {0x2D18, line_down},   {0x1312, page_up},
    {0x2E03, page_down},       {0x8D00, page_up},      {0x9100, page_down},   {0x7300, roll_left},
    {0x7400, roll_right},      {0x5600, search_again}, {0x7500, end_of_line}, {0x7700, column_zero},
};
static_assert(sizeof key_table / sizeof key_table[0] == 36);

// The key-bar zones: first and last column, and the key each stands for.
struct zone {
    uint8_t first, last;
    uint16_t key;
};
// Both columns are inclusive and the gaps belong to no key: column 45 gives 0x3F00, column 9
// nothing.
const zone key_bar_zones[] = {{0, 8, 0x3B00},   {10, 19, 0x3C00}, {21, 30, 0x3D00}, {32, 40, 0x3E00},
                              {42, 49, 0x3F00}, {51, 57, 0x4000}, {59, 66, 0x4100}, {71, 79, 0x011B}};

// The scrolling grid of 80 x 25: the key of the region under the pointer and its pause.
uint16_t grid_key(unsigned column, unsigned row, unsigned &distance)
{
    constexpr uint16_t up = 0x4800, down = 0x5000, left = 0x4B00, right = 0x4D00;
    uint16_t key;
    if (row <= 7)
        key = up;
    else if (row >= 17)
        key = down;
    else if (column <= 30)
        key = left;
    else if (column >= 51)
        key = right;
    else if (row == 12)
        key = column <= 39 ? left : right;
    else if ((row == 11 || row == 13) && column <= 35)
        key = left;
    else if ((row == 11 || row == 13) && column >= 46)
        key = right;
    else
        key = row <= 11 ? up : down;
    // The distance shrinks towards the edge that is pointed at, so scrolling is faster there: row
    // 3 gives 3, row 20 gives 4, and column 60 in row 12 gives 19.
    if (key == up || key == down)
        distance = row <= 11 ? row : row >= 13 ? 24 - row : 0;
    else
        distance = column <= 36 ? column : column <= 42 ? 0 : 79 - column;
    return key;
}

} // namespace

// Returns 1 once a code is found, even if its handler had nothing to do, and 0 for an unknown key.
int view_dispatch_key(uint16_t key)
{
    const unsigned n = view->end == 0 ? empty_file_keys : sizeof key_table / sizeof key_table[0];
    for (unsigned i = 0; i < n; i++)
        if (key_table[i].code == key) {
            key_table[i].handler();
            return 1;
        }
    return 0;
}

void view_mouse()
{
    unsigned column = 0, row = 0;
    const unsigned buttons = get_mouse_state(column, row);
    view->mouse_column = uint16_t(column);
    view->mouse_row = uint16_t(row);
    if (buttons == 2) {
        char text[81];
        unsigned n = 0;
        // Takes the row from the pointer to column 79; trailing blanks are dropped, and a blank
        // rest copies nothing.
        for (unsigned c = column; c < 80; c++) text[n++] = char(screen_get_char(c, row));
        while (n && text[n - 1] == ' ') n--;
        if (n) {
            clipboard_copy(text, n);
            clipboard_free();
        }
        wait_mouse_release();
        return;
    }
    if (row == console_state.last_row && (options() & view_keys_on)) {
        // Waiting first makes one press one key, and a dialog opened by it does not start with the
        // button still down.
        wait_mouse_release();
        for (const zone &z : key_bar_zones)
            if (column >= z.first && column <= z.last) view_dispatch_key(z.key);
        return;
    }
    // Repeats while the button is held; the pointer is read again on each turn, so dragging
    // changes direction and speed.
    while ((buttons & 1) && get_mouse_state(column, row) == 1) {
        // Screens of other heights: the row is halved onto the grid.
        const unsigned grid_row = console_state.last_row > 24 ? row / 2 : row;
        unsigned distance = 0;
        // The clamps keep 79 - column and 24 - row in grid_key from wrapping.
        const uint16_t key = grid_key(column < 80 ? column : 79, grid_row < 25 ? grid_row : 24, distance);
        view_dispatch_key(key);
        delay_ms(4 * distance);
    }
}

void view_key_loop()
{
    while (!view->quit) {
        if (get_mouse_buttons()) {
            view_mouse();
            wait_mouse_release();
            continue;
        }
        const uint16_t key = key_wait();
        // A zero from key_wait is not dispatched; the loop goes round and looks at quit and the
        // mouse again.
        if (key) view_dispatch_key(key);
    }
}
