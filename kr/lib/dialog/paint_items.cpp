// Painting the items of a dialog by their type, onto the screen when the
// dialog is shown, else into its buffer.
#include "dialog.h"
#include "input.h"

namespace {

constexpr uint8_t bullet = 0x07, tick = 'x', double_angle = 0xAF, edit_fill = 0xFA;

struct pointer_hidden {
    pointer_hidden() { hide_mouse_push(); }
    ~pointer_hidden() { show_mouse_pop(); }
};

// Button faces: grey text (8) on a disabled button, black (0) on an enabled one.
void paint_button(const cell_buffer &b, unsigned x, unsigned y, unsigned width, bool disabled)
{
    const uint8_t from = disabled ? 0x00 : 0x08, to = disabled ? 0x08 : 0x00;
    for (unsigned i = 0; i < width; i++)
        if (bios::cell *c = rect_address(x + i, y, b))
            if ((c->attr & 0x0F) == from) c->attr = uint8_t((c->attr & 0xF0) | to);
}

void put_char(const cell_buffer &b, unsigned x, unsigned y, uint8_t ch)
{
    if (bios::cell *c = rect_address(x, y, b)) c->ch = ch;
}

// The item's width cleared (list cells with blanks, edit fields with FAh in
// the attribute of their first cell), then its text.
void paint_text(const cell_buffer &b, unsigned x, unsigned y, const dialog_item &it, bool edit)
{
    const bios::cell *first = rect_address(x, y, b);
    if (!first) return;
    const uint8_t attribute = first->attr;
    for (unsigned i = 0; i < it.rect.cols; i++)
        if (bios::cell *c = rect_address(x + i, y, b)) {
            c->ch = edit ? edit_fill : ' ';
            if (edit) c->attr = attribute;
        }
    if (const char *text = item_text(it))
        for (unsigned i = 0; i < it.rect.cols && text[i]; i++) put_char(b, x + i, y, uint8_t(text[i]));
}

} // namespace

void dialog_paint_item(dialog_object *d, dialog_item &it)
{
    if (!d) return;
    const bool on_screen = d->flags & window_visible;
    const cell_buffer b = on_screen ? screen_buffer() : cell_buffer{dialog_buffer(*d), d->rect.cols, d->rect.rows};
    const unsigned x = it.rect.x + (on_screen ? d->rect.x : 0u), y = it.rect.y + (on_screen ? d->rect.y : 0u);
    pointer_hidden h;
    switch (item_type(it)) {
    case item_push_button: paint_button(b, x, y, it.rect.cols, it.flags & item_disabled); break;
    case item_radio_button: put_char(b, x + 1, y, it.flags & item_selected ? bullet : ' '); break;
    case item_check_box: put_char(b, x + 1, y, it.flags & item_ticked ? tick : ' '); break;
    case item_list_cell: paint_text(b, x, y, it, false); break;
    case item_edit_field: paint_text(b, x, y, it, true); break;
    case item_menu_item:
        if (x == 0) break;
        if (it.flags & item_ticked)
            put_char(b, x - 1, y, double_angle);
        else if (it.flags & item_selected)
            put_char(b, x - 1, y, bullet);
        break;
    default: break;
    }
}

void dialog_paint_items(dialog_object *d)
{
    if (!d) return;
    dialog_item *items = dialog_items(*d);
    if (!items) return;
    for (unsigned k = 0; k < d->count; k++) dialog_paint_item(d, items[k]);
}
