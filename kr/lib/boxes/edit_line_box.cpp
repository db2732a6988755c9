// A box with one edit line: Enter accepts, Esc or a click outside cancels,
// a press inside the box but off the line drags it.
#include "boxes.h"
#include "dialog_loop.h"
#include "input.h"

int edit_line_box(const char *title, char *buffer, unsigned width, uint16_t size)
{
    screen_window w{};
    w.flags = 0x070C;
    w.rect = window_rect{uint8_t(40 - (width + 8) / 2), 5, uint8_t(width + 8), 5};
    if (!window_open_record(w, colour(2, 9), title)) return 0;
    cells_set_attribute(window_cells(w), 4, 2, width, 0x07);
    window_show_record(w);
    wait_mouse_release();
    const uint16_t item_flags = (size & edit_line_at_end) ? item_edit_at_end : 0;
    int result = 0;
    for (;;) {
        const uint16_t key =
            edit_field(item_flags, size & uint16_t(~edit_line_at_end), w.rect.x + 4u, w.rect.y + 2u, width, 1, buffer);
        if (key == key_enter || key == key_pad_enter) {
            result = 1;
            break;
        }
        if (key == key_esc) break;
        if (key != key_mouse) continue;
        const unsigned column = get_mouse_column(), row = get_mouse_row();
        if (!window_hit(w.rect, column, row)) break;
        window_drag(w.flags, w.buffer, w.rect);
    }
    window_close_record(w);
    return result;
}
