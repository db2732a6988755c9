// The item handlers: each takes the keyboard for the current item and gives
// back the first key it does not consume.
#include <cstring>

#include "dialog_loop_state.h"
#include "edit.h"
#include "input.h"
#include "setup_block.h"

namespace {

constexpr uint8_t focus_left = 0x10, focus_right = 0x11, tick = 'x';
constexpr unsigned double_click_polls = 10, double_click_poll_ms = 16;

dialog_item &item() { return loop_item(loop.dialog->current); }
window_rect rect() { return item_screen_rect(item()); }

bool cells_hold(window_rect r, unsigned cells, unsigned column, unsigned row)
{
    return row >= r.y && row < unsigned(r.y) + (r.rows ? r.rows : 1u) && column >= r.x
        && column < unsigned(r.x) + cells;
}

bool pressed_on(window_rect r, unsigned cells) { return cells_hold(r, cells, get_mouse_column(), get_mouse_row()); }

// Buttons and text links: the focus markers on the first and last cells
// while one key is read.
uint16_t button_handler(bool link)
{
    const window_rect r = rect();
    cursor_goto(r.x + 1u, r.y);
    if (link)
        cursor_normal();
    else
        cursor_off();
    const unsigned last = r.x + (r.cols ? r.cols - 1u : 0u);
    const uint8_t first_char = screen_get_char(r.x, r.y), last_char = screen_get_char(last, r.y);
    screen_fill_at(r.x, r.y, 1, focus_left);
    screen_fill_at(last, r.y, 1, focus_right);
    const uint16_t key = read_input_event();
    screen_fill_at(r.x, r.y, 1, first_char);
    screen_fill_at(last, r.y, 1, last_char);
    return key;
}

// Radio buttons and check boxes: Space or a press on the box (the item's
// first three cells) acts; handlers called by an application procedure
// (flag 2000h) give Space back after acting.
uint16_t box_handler(bool check)
{
    dialog_item &it = item();
    const window_rect r = rect();
    for (;;) {
        cursor_goto(r.x + 1u, r.y);
        cursor_normal();
        const uint16_t key = read_input_event();
        const bool act = key == key_space || (key == key_mouse && pressed_on(r, 3));
        if (!act) return key;
        if (check) {
            it.flags ^= item_ticked;
            screen_fill_at(r.x + 1u, r.y, 1, (it.flags & item_ticked) ? tick : ' ');
        } else if (!(it.flags & item_selected)) {
            for (unsigned k = 0; k < loop_count(); k++) {
                dialog_item &other = loop_item(k);
                if (!(other.flags & item_selected)) continue;
                other.flags &= uint16_t(~item_selected);
                dialog_paint_item(loop.dialog, other);
            }
            it.flags |= item_selected;
            dialog_paint_item(loop.dialog, it);
        }
        if (key == key_mouse) wait_mouse_release();
        if (it.flags & item_procedure_handles) return key_space;
    }
}

// The selection bar over an item's cells (background index 6), and the
// cells put back.
struct selection_bar {
    window_rect r;
    bios::cell saved[256];
    unsigned n = 0;
    explicit selection_bar(window_rect where) : r(where)
    {
        const uint8_t bar = setup->palette.background[6] & 0xF0;
        const cell_buffer s = screen_buffer();
        hide_mouse_push();
        for (unsigned i = 0; i < r.cols && n < 256; i++)
            if (bios::cell *c = rect_address(r.x + i, r.y, s)) {
                saved[n++] = *c;
                c->attr = uint8_t((c->attr & 0x0F) | bar);
            }
        show_mouse_pop();
    }
    ~selection_bar()
    {
        const cell_buffer s = screen_buffer();
        hide_mouse_push();
        for (unsigned i = 0; i < n; i++)
            if (bios::cell *c = rect_address(r.x + i, r.y, s)) *c = saved[i];
        show_mouse_pop();
    }
};

// List cells and text cells: a press chooses a text cell; a list cell is
// chosen by a second press inside it soon after the first.
uint16_t cell_handler()
{
    const unsigned index = loop.dialog->current;
    if (is_list_cell(index) && index - current_list->first < current_list->used)
        current_list->current = uint16_t(index - current_list->first);
    cursor_off();
    const window_rect r = rect();
    const bool list_cell = item_type(item()) == item_list_cell;
    selection_bar bar(r);
    for (;;) {
        const uint16_t key = read_input_event();
        if (key != key_mouse || !pressed_on(r, r.cols)) return key;
        // The driver counts presses from here on, so a second one released
        // again between two polls (a quick click, or a terminal that sends
        // both reports at once) is not missed.
        unsigned column, row;
        get_mouse_presses(column, row);                      // the first click's press
        if (!hold_mouse_in_rect(r.x, r.y, r.cols)) continue; // dragged out: not a click
        if (!list_cell) return key_enter;
        for (unsigned poll = 0; poll < double_click_polls; poll++) {
            delay_ms(double_click_poll_ms);
            if (!get_mouse_presses(column, row)) {
                if (!get_mouse_buttons()) continue;
                column = get_mouse_column();
                row = get_mouse_row();
            }
            if (!cells_hold(r, r.cols, column, row)) break;
            wait_mouse_release();
            return key_enter;
        }
    }
}

// Menu items: the help text on the bottom row, the bar, one key.
uint16_t menu_handler()
{
    cursor_off();
    const dialog_item &it = item();
    if (const char *help = item_text(it)) {
        const unsigned row = console_state.last_row;
        screen_fill(20, row, 60, uint16_t(colour(3, 12) << 8 | ' '));
        screen_put_string(20, row, 0, 60, help);
    }
    selection_bar bar(rect());
    return read_input_event();
}

uint16_t edit_handler()
{
    dialog_item &it = item();
    const window_rect r = rect();
    char *text = reinterpret_cast<char *>(item_data(it, 16u * it.size));
    if (!text || !it.size) return read_input_event();
    return edit_field(it.flags, 16u * it.size, r.x, r.y, r.cols, r.rows ? r.rows : 1u, text);
}

} // namespace

uint16_t dialog_get_key() { return box_handler(true); }
uint16_t dialog_cell_event() { return cell_handler(); }

uint16_t run_item_handler()
{
    dialog_item &it = item();
    if (it.flags & item_procedure_handles) {
        item_procedure p = item_get_procedure(it);
        return p ? uint16_t(p()) : key_esc;
    }
    switch (item_type(it)) {
    case item_push_button: return button_handler(false);
    case item_text_link: return button_handler(true);
    case item_radio_button: return box_handler(false);
    case item_check_box: return box_handler(true);
    case item_list_cell:
    case item_text_cell: return cell_handler();
    case item_edit_field: return edit_handler();
    case item_menu_item: return menu_handler();
    default: return key_esc;
    }
}

uint16_t edit_field(uint16_t item_flags, unsigned buffer_size, unsigned x, unsigned y, unsigned columns, unsigned rows,
                    char *text)
{
    edit_object o{};
    o.text = text;
    o.flags = edit_overwrite_block;
    if (item_flags & item_edit_options) o.flags |= edit_keep_controls | edit_show_tabs;
    o.x = uint16_t(x);
    o.y = uint16_t(y);
    o.columns = uint16_t(columns ? columns : 1u);
    o.rows = uint16_t(rows ? rows : 1u);
    o.line_size = uint16_t(buffer_size);
    o.attribute = screen_get_attribute(x, y);
    o.fill = 0xFA;
    edit_object *const saved = current_edit;
    current_edit = &o;
    if (buffer_size) text[buffer_size - 1] = 0;
    edit_current_line();
    if (item_flags & item_edit_at_end) edit_cursor_to_end();
    const uint16_t key = edit_line_loop();
    edit_paint();
    current_edit = saved;
    return key;
}
