// The three window-record operations the console needs: open with a fill
// code, exchange with the screen, close. The rest of the window code is
// built on them.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "input.h"
#include "screen.h"
#include "window.h"

// Opens, exchanges and closes windows whose buffer holds the cells row by row and, with a shadow,
// the saved attribute bytes behind them. Opening prepares the picture in the buffer only: a copy
// of the screen, then the fill, then the title. Exchanging puts that picture on the screen and
// leaves what lay below in the buffer; a second exchange reverses it. Closing hides a visible
// window before its buffer is released. The record forms run the same steps and keep buffer and
// flags in agreement.
unsigned window_buffer_size(uint16_t flags, window_rect r)
{
    unsigned size = 2u * r.cols * r.rows;
    // Two bytes a row for the right part and cols - 2 for the row below. A 10 x 5 window needs 100
    // bytes for cells and 10 + 8 for the shadow, 118 in all.
    if ((flags & window_shadow) && r.rows) size += r.cols + 2u * r.rows - 2u;
    return size;
}

cell_buffer window_cells(const screen_window &w) { return cell_buffer{w.buffer, w.rect.cols, w.rect.rows}; }

namespace {

// Zeroed, so the cells of a part off the screen are defined.
bios::cell *host_alloc(unsigned bytes) { return static_cast<bios::cell *>(std::calloc(1, bytes ? bytes : 1)); }
void host_free(bios::cell *buffer) { std::free(buffer); }

// The hooks are read at each call, so a buffer goes to whichever free hook is set when it is
// closed. Replace both together, while no buffer from the old pair is open.
bios::cell *buffer_alloc(unsigned bytes) { return window_memory.alloc(bytes); }
void buffer_free(bios::cell *buffer) { window_memory.free(buffer); }

// Each cell of the rectangle that lies on the screen, with its buffer cell;
// buffer cells of a part off the screen are left alone.
template <typename F>
void each_cell(bios::cell *buffer, window_rect r, F f)
{
    if (!buffer) return;
    const cell_buffer s = screen_buffer();
    for (unsigned row = 0; row < r.rows; row++)
        for (unsigned col = 0; col < r.cols; col++)
            if (bios::cell *c = rect_address(r.x + col, r.y + row, s)) f(*c, buffer[size_t(row) * r.cols + col]);
}

} // namespace

window_memory_hooks window_memory = {host_alloc, host_free};

void window_exchange(bios::cell *buffer, window_rect r)
{
    // window_show and window_hide already hold the pointer hidden around this call, so the pushes
    // nest.
    hide_mouse_push();
    each_cell(buffer, r, [](bios::cell &screen, bios::cell &saved) { std::swap(screen, saved); });
    show_mouse_pop();
}

void window_save(bios::cell *buffer, window_rect r)
{
    hide_mouse_push();
    each_cell(buffer, r, [](bios::cell &screen, bios::cell &saved) { saved = screen; });
    show_mouse_pop();
}

void window_restore(bios::cell *buffer, window_rect r)
{
    hide_mouse_push();
    // A one-way copy: the buffer keeps its cells, but what the screen showed is lost, unlike with
    // an exchange.
    each_cell(buffer, r, [](bios::cell &screen, bios::cell &saved) { screen = saved; });
    show_mouse_pop();
}

bios::cell *window_open(window_rect r, uint16_t flags, uint8_t attribute, const char *title, bios::cell *buffer)
{
    // With window_own_buffer the caller's buffer must have the room window_buffer_size gives for
    // the same flags and rectangle.
    if (!(flags & window_own_buffer)) {
        buffer = buffer_alloc(window_buffer_size(flags, r));
        if (!buffer) return nullptr;
    }
    if (!buffer) return nullptr;
    // window_save replaces these blanks wherever the rectangle is on the screen; they remain only
    // in the part outside it.
    for (unsigned i = 0, n = unsigned(r.cols) * r.rows; i < n; i++) buffer[i] = bios::cell{' ', attribute};
    window_save(buffer, r);
    const cell_buffer b{buffer, r.cols, r.rows};
    const unsigned n = unsigned(r.cols) * r.rows;
    // The fills work on the saved screen cells, so fill_none, the colour fills and the attribute
    // fill keep the characters from below. The default case takes fill_blank_attribute and the
    // codes without a name.
    switch (flags & window_fill_mask) {
    case fill_none: break;
    case fill_blank: cells_fill(b, 0, 0, n, ' '); break;
    case fill_background: cells_set_background(b, 0, 0, n, attribute); break;
    case fill_foreground: cells_set_foreground(b, 0, 0, n, attribute); break;
    case fill_attribute: cells_set_attribute(b, 0, 0, n, attribute); break;
    default:
        for (unsigned i = 0; i < n; i++) buffer[i] = bios::cell{' ', attribute};
        break;
    }
    // Goes on the buffer's first row after the fill, which would otherwise wipe it out.
    if (title) field_put_string(b, 0, 0, r.cols, title);
    return buffer;
}

int window_open_record(screen_window &w, uint8_t attribute, const char *title)
{
    // A rectangle kept from a larger screen comes back onto this one.
    w.rect = window_fit(w.rect);
    // Without window_own_buffer the record's old buffer is replaced and not freed, so an open
    // record is closed before it is opened again.
    bios::cell *b = window_open(w.rect, w.flags, attribute, title, w.buffer);
    if (!b) return 0;
    w.buffer = b;
    w.flags |= window_open_flag;
    return 1;
}

screen_window &window_open_rows(screen_window &w, uint8_t attribute)
{
    w = screen_window{};
    w.flags = fill_blank_attribute;
    w.rect = window_rect{0, 0, console_state.columns, uint8_t(console_state.last_row + 1)};
    if (!window_open_record(w, attribute, nullptr)) w.buffer = nullptr;
    // The fill code was needed only for opening. When memory is short, the record ends with a null
    // buffer and no flags, which is how the caller can tell.
    w.flags = w.buffer ? window_open_flag : 0;
    return w;
}

int window_close(bios::cell *buffer, uint16_t flags, window_rect r)
{
    if (!(flags & window_open_flag) || !buffer) return 0;
    // Must come before the free: the buffer holds the screen cells that hiding puts back.
    if (flags & window_visible) window_hide(buffer, flags, r);
    if (!(flags & (window_own_buffer | window_free_block))) buffer_free(buffer);
    return 1;
}

int window_close_record(screen_window &w)
{
    int was_open = window_close(w.buffer, w.flags, w.rect);
    if (!(w.flags & (window_own_buffer | window_free_block))) {
        w.buffer = nullptr;
        w.flags &= uint16_t(~(window_open_flag | window_visible));
    } else {
        // The buffer was not freed, so the record stays open with its picture and can be shown
        // again.
        w.flags &= uint16_t(~window_visible);
    }
    return was_open;
}
