// The mouse in a dialog: a press outside cancels it, a press on an item
// makes it current (and chooses a button), the scroll bars move the list,
// and the top row drags a movable dialog.
#include "dialog_loop_state.h"
#include "input.h"
#include "window.h"

namespace {

constexpr uint8_t shadow_right = 0xDC, shadow_below = 0xDF;

// A held push button: its shadow blanked until the mouse button is let go.
void button_press_effect(const dialog_item &it)
{
    const window_rect r = item_screen_rect(it);
    struct saved_cell {
        unsigned x, y;
        uint8_t ch;
    } saved[82];
    unsigned n = 0;
    auto blank = [&](unsigned x, unsigned y, uint8_t shadow) {
        if (screen_get_char(x, y) != shadow || n >= 82) return;
        saved[n++] = {x, y, shadow};
        screen_fill_at(x, y, 1, ' ');
    };
    blank(r.x + r.cols, r.y, shadow_right);
    for (unsigned i = 1; i <= r.cols; i++) blank(r.x + i, r.y + 1, shadow_below);
    wait_mouse_release();
    for (unsigned i = 0; i < n; i++) screen_fill_at(saved[i].x, saved[i].y, 1, saved[i].ch);
}

// A scroll bar held: the list moves a step, two idle pauses, and again.
void scroll_while_held(void (*step)())
{
    do {
        step();
        idle_pause();
        idle_pause();
    } while (get_mouse_buttons());
}

void disabled_item(dialog_item &it)
{
    list_object *l = current_list;
    switch (item_type(it)) {
    case item_scroll_up:
        if (l && l->used) {
            if (loop.dialog->current != l->first)
                list_select(0);
            else
                scroll_while_held(list_up);
        }
        break;
    case item_scroll_down:
        if (l && l->used) {
            if (loop.dialog->current != unsigned(l->first) + l->used - 1)
                list_select(l->used - 1u);
            else
                scroll_while_held(list_down);
        }
        break;
    case item_mouse_only:
        if (it.flags & item_procedure_on_choice)
            if (item_procedure p = item_get_procedure(it)) p();
        break;
    default: break;
    }
    wait_mouse_release();
}

} // namespace

void dialog_mouse_event()
{
    dialog_object &d = *loop.dialog;
    loop.state = state_changed;
    const unsigned column = get_mouse_column(), row = get_mouse_row();
    if (!inside(d.rect, column, row)) {
        loop.state = state_cancel;
        wait_mouse_release();
        return;
    }
    for (unsigned k = 0; k < loop_count(); k++) {
        dialog_item &it = loop_item(k);
        if (!inside(item_screen_rect(it), column, row)) continue;
        if (it.flags & item_disabled) {
            disabled_item(it);
            return;
        }
        make_current(k);
        const uint8_t type = item_type(it);
        if (type != item_push_button && type != item_menu_item && type != item_text_cell && type != item_text_link)
            return; // its handler sees the press
        if (type == item_push_button)
            button_press_effect(it);
        else
            wait_mouse_release();
        if (it.flags & item_cancel) {
            loop.state = state_cancel;
        } else if (it.flags & item_procedure_on_choice) {
            item_procedure p = item_get_procedure(it);
            loop.state = p ? p() : state_go_on;
        } else {
            loop.state = state_end;
        }
        return;
    }
    if (row == d.rect.y && (d.flags & window_movable) && get_mouse_buttons() == 1) {
        window_drag(d.flags, dialog_buffer(d), d.rect);
        return;
    }
    wait_mouse_release();
}
