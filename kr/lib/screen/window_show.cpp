// Showing and hiding windows, their shadows, moves to a place and hits.
#include "input.h"
#include "window.h"

namespace {

// Shows and hides windows by the same exchange of buffer and screen, with the visible flag telling
// which of the two holds the picture. The shadow changes attributes outside the rectangle and
// keeps the old ones behind the buffer's cells. A move is a hide, a new rectangle and a show.
// Functions that take flags by value leave the caller's flags alone; the record forms update the
// visible bit themselves.
struct pointer_hidden {
    pointer_hidden() { hide_mouse_push(); }
    ~pointer_hidden() { show_mouse_pop(); }
};

unsigned screen_columns() { return console_state.columns; }
unsigned screen_rows() { return console_state.last_row + 1u; }

// The right shadow's columns that fit: two, one or none.
unsigned right_shadow_columns(window_rect r)
{
    // The column of the second shadow cell. On 80 columns a window at x = 10 gets two columns with
    // 68 cells (end 79), one with 69 and none with 70.
    const unsigned end = r.x + r.cols + 1u;
    return end < screen_columns() ? 2 : end == screen_columns() ? 1 : 0;
}

// Each shadow cell with its byte in the buffer's shadow area: the right
// part two bytes a row (rows y+1 .. y+rows), then the row below from the
// third column to the last. Cells off the screen are skipped.
template <typename F>
void each_shadow_cell(bios::cell *buffer, window_rect r, F f)
{
    if (!buffer || !r.rows || !r.cols) return;
    // The buffer must have been sized with window_shadow set, or these bytes lie past its end.
    uint8_t *bytes = reinterpret_cast<uint8_t *>(buffer + size_t(r.cols) * r.rows);
    const cell_buffer s = screen_buffer();
    const unsigned right = right_shadow_columns(r);
    for (unsigned row = 0; row < r.rows; row++)
        for (unsigned c = 0; c < right; c++)
            if (bios::cell *cell = rect_address(r.x + r.cols + c, r.y + 1u + row, s)) f(*cell, bytes[row * 2 + c]);
    // The right part takes two bytes a row even when fewer columns fit, so this offset depends on
    // the height alone. In a 10 x 5 window bytes 0 to 9 belong to the right part and 10 to 17 to
    // the row below.
    bytes += 2u * r.rows;
    for (unsigned col = 2; col < r.cols; col++)
        if (bios::cell *cell = rect_address(r.x + col, r.y + r.rows, s)) f(*cell, bytes[col - 2]);
}

} // namespace

bool window_fits(window_rect r)
{
    return unsigned(r.x) + r.cols <= screen_columns() && unsigned(r.y) + r.rows <= screen_rows();
}

window_rect window_fit(window_rect r)
{
    // On 80 columns a 10-column window at x = 75 moves to 70. One as wide as the screen or wider
    // goes to column 0 with its size unchanged, so the result can still fail window_fits.
    if (unsigned(r.x) + r.cols > screen_columns())
        r.x = uint8_t(r.cols < screen_columns() ? screen_columns() - r.cols : 0);
    if (unsigned(r.y) + r.rows > screen_rows()) r.y = uint8_t(r.rows < screen_rows() ? screen_rows() - r.rows : 0);
    return r;
}

void shadow_show(bios::cell *buffer, window_rect r)
{
    pointer_hidden h;
    each_shadow_cell(buffer, r, [](bios::cell &screen, uint8_t &saved) {
        // Do not call this twice without shadow_hide between: the second call would save the
        // shadow's own attribute over the real ones.
        saved = screen.attr;
        screen.attr = shadow_attribute;
    });
}

void shadow_hide(bios::cell *buffer, window_rect r)
{
    pointer_hidden h;
    // Needs the rectangle the shadow was drawn with, since the cells are found from it again.
    each_shadow_cell(buffer, r, [](bios::cell &screen, uint8_t &saved) { screen.attr = saved; });
}

int window_show(bios::cell *buffer, uint16_t flags, window_rect r)
{
    if (!(flags & window_open_flag) || !buffer) return 0;
    // A second exchange would take the picture off the screen again.
    if (flags & window_visible) return 1;
    pointer_hidden h;
    window_exchange(buffer, r);
    if (flags & window_shadow) shadow_show(buffer, r);
    return 1;
}

int window_hide(bios::cell *buffer, uint16_t flags, window_rect r)
{
    if (!(flags & window_open_flag) || !buffer) return 0;
    if (!(flags & window_visible)) return 1;
    pointer_hidden h;
    if (flags & window_shadow) shadow_hide(buffer, r);
    window_exchange(buffer, r);
    return 1;
}

void window_move(window_rect &r, bios::cell *buffer, uint16_t flags, unsigned x, unsigned y)
{
    window_rect to = r;
    to.x = uint8_t(x);
    to.y = uint8_t(y);
    // Checked before anything is hidden, so a refused move changes nothing. The 0xFF tests catch
    // values the casts have cut: 300 would become 44.
    if (x > 0xFF || y > 0xFF || !window_fits(to)) return;
    pointer_hidden h;
    const bool was_visible = flags & window_visible;
    window_hide(buffer, flags, r);
    r = to;
    // The visible bit is cleared for this call, or window_show would return without drawing. A
    // hidden window only gets its new rectangle.
    if (was_visible) window_show(buffer, uint16_t(flags & ~window_visible), r);
}

unsigned window_hit(window_rect r, unsigned column, unsigned row)
{
    if (column < r.x || column >= unsigned(r.x) + r.cols || row < r.y || row >= unsigned(r.y) + r.rows) return 0;
    // Rows count from 1 so that 0 can mean a miss: with r.y = 5, row 7 gives 3.
    return row - r.y + 1;
}

int window_show_record(screen_window &w)
{
    if (!window_show(w.buffer, w.flags, w.rect)) return 0;
    w.flags |= window_visible;
    return 1;
}

int window_hide_record(screen_window &w)
{
    if (!window_hide(w.buffer, w.flags, w.rect)) return 0;
    w.flags &= uint16_t(~window_visible);
    return 1;
}
