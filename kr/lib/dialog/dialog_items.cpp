// The items of the running dialog: which are enabled, which is current,
// and where they are on the screen.
#include "dialog_loop_state.h"

dialog_item *loop_items() { return loop.dialog ? dialog_items(*loop.dialog) : nullptr; }

dialog_item &loop_item(unsigned index) { return loop_items()[index < loop_count() ? index : 0]; }

unsigned loop_count() { return loop.dialog && loop_items() ? loop.dialog->count : 0; }

bool item_enabled(unsigned index) { return index < loop_count() && !(loop_item(index).flags & item_disabled); }

bool is_list_cell(unsigned index)
{
    const list_object *l = current_list;
    return l && l->cells && index >= l->first && index < unsigned(l->first) + l->cells
        && (loop_item(index).flags & item_in_list);
}

void make_current(unsigned index)
{
    if (index >= loop_count()) return;
    loop.dialog->current = uint8_t(index);
    if (is_list_cell(index)) current_list->current = uint16_t(index - current_list->first);
}

unsigned next_enabled(unsigned index, int step)
{
    const unsigned n = loop_count();
    if (!n) return 0;
    unsigned k = index < n ? index : 0;
    for (unsigned i = 0; i < n; i++) {
        k = step > 0 ? (k + 1) % n : (k + n - 1) % n;
        if (item_enabled(k)) return k;
    }
    return index;
}

window_rect item_screen_rect(const dialog_item &it)
{
    const window_rect d = loop.dialog->rect;
    return window_rect{uint8_t(d.x + it.rect.x), uint8_t(d.y + it.rect.y), it.rect.cols, it.rect.rows};
}

bool inside(window_rect r, unsigned column, unsigned row)
{
    return column >= r.x && column < unsigned(r.x) + r.cols && row >= r.y && row < unsigned(r.y) + r.rows;
}
