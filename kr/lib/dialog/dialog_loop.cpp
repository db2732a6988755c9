// The dialog loop and its keys: the eighteen dialog keys, then F1, the
// items' hotkeys and the local key table.
#include "dialog_loop.h"

#include <cstring>

#include "dialog_loop_state.h"
#include "input.h"
#include "screen.h"
#include "window.h"

dialog_object *current_dialog = nullptr;
list_object *current_list = nullptr;
uint16_t dialog_last_key = 0;
loop_record loop;

namespace {

// The scan codes of the letter keys A to Z.
const uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                 0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

dialog_object &dlg() { return *loop.dialog; }
unsigned current() { return dlg().current; }
uint8_t type_of(unsigned index) { return item_type(loop_item(index)); }
bool is_menu(unsigned index) { return type_of(index) == item_menu_item; }

void move_dialog(window_rect (*step)(uint16_t, bios::cell *, window_rect))
{
    if (!(dlg().flags & window_movable)) return;
    dlg().rect = step(dlg().flags, dialog_buffer(dlg()), dlg().rect);
}

void choose()
{
    dialog_item &it = loop_item(current());
    if (it.flags & item_procedure_on_choice) {
        item_procedure p = item_get_procedure(it);
        loop.state = p ? p() : state_go_on;
    } else {
        loop.state = state_end;
    }
}

// The nearest enabled item on the current one's row to the left (step -1)
// or right (1); else the item before or after.
void sideways(int step)
{
    const window_rect here = loop_item(current()).rect;
    int best = -1;
    for (unsigned k = 0; k < loop_count(); k++) {
        const window_rect r = loop_item(k).rect;
        if (k == current() || !item_enabled(k) || r.y != here.y) continue;
        if (step < 0 ? r.x >= here.x : r.x <= here.x) continue;
        if (best < 0 || (step < 0 ? r.x > loop_item(unsigned(best)).rect.x : r.x < loop_item(unsigned(best)).rect.x))
            best = int(k);
    }
    make_current(best >= 0 ? unsigned(best) : next_enabled(current(), step));
}

unsigned first_enabled() { return next_enabled(loop_count() - 1, 1); }
unsigned last_enabled() { return next_enabled(0, -1); }

// The dialog keys: true when the key is one of them (only the first nine
// for a dialog without items to go to).
bool dialog_key(uint16_t key, bool first_nine_only)
{
    switch (key) {
    case key_esc:
    case key_alt_x: loop.state = state_cancel; return true;
    case key_alt_up: move_dialog(window_move_up); return true;
    case key_alt_down: move_dialog(window_move_down); return true;
    case key_alt_left: move_dialog(window_move_left); return true;
    case key_alt_right: move_dialog(window_move_right); return true;
    case key_enter:
    case key_pad_enter:
        if (first_nine_only)
            loop.state = state_end;
        else
            choose();
        return true;
    case key_mouse: dialog_mouse_event(); return true;
    default: break;
    }
    if (first_nine_only) return false;
    const bool list = is_list_cell(current()), menu = is_menu(current());
    switch (key) {
    case key_left:
        if (list)
            list_page_up();
        else if (menu)
            loop.end_key = key;
        else
            sideways(-1);
        return true;
    case key_right:
        if (list)
            list_page_down();
        else if (menu)
            loop.end_key = key;
        else
            sideways(1);
        return true;
    case key_up:
        if (list)
            list_up();
        else
            make_current(next_enabled(current(), -1));
        return true;
    case key_down:
        if (list)
            list_down();
        else
            make_current(next_enabled(current(), 1));
        return true;
    case key_home:
        if (list)
            list_home();
        else if (menu)
            make_current(first_enabled());
        return true;
    case key_end:
        if (list)
            list_end();
        else if (menu)
            make_current(last_enabled());
        return true;
    case key_tab:
        if (list) {
            const unsigned behind = unsigned(current_list->first) + current_list->cells;
            make_current(behind < loop_count() && item_enabled(behind) ? behind : next_enabled(behind - 1, 1));
        } else {
            make_current(next_enabled(current(), 1));
        }
        return true;
    case key_pgup:
        if (list)
            list_page_up();
        else if (menu)
            make_current(first_enabled());
        return true;
    case key_pgdn:
        if (list)
            list_page_down();
        else if (menu)
            make_current(last_enabled());
        return true;
    default: return false;
    }
}

bool hotkey_matches(const dialog_item &it, uint16_t key)
{
    const uint8_t c = uint8_t(key), scan = uint8_t(key >> 8), hot = it.hotkey;
    if (hot >= 'A' && hot <= 'Z') return (c && (c & 0xDF) == hot) || (scan && scan == letter_scan[hot - 'A']);
    // Hotkeys other than letters compare the character itself.
    return c && c == hot;
}

void fallback(uint16_t key)
{
    if (key == 0) return;
    if (key == key_f1) {
        if ((dlg().flags & window_help) && help_handler) {
            help_handler();
            loop.state = state_changed;
        }
        return;
    }
    for (unsigned k = 0; k < loop_count(); k++) {
        const dialog_item &it = loop_item(k);
        if (!item_enabled(k) || !it.hotkey || !hotkey_matches(it, key)) continue;
        make_current(k);
        loop.state = (it.flags & item_hotkey_ends) ? state_end : state_changed;
        return;
    }
    // The local key table: the data of the last item that has one.
    for (unsigned k = loop_count(); k-- > 0;) {
        const dialog_item &it = loop_item(k);
        if (!(it.flags & item_key_table)) continue;
        for (unsigned i = 0;; i++) {
            const uint8_t *entry = item_data(it, (i + 1) * sizeof(key_binding));
            if (!entry) return;
            key_binding b;
            std::memcpy(&b, entry + i * sizeof(key_binding), sizeof b);
            if (b.key == 0) return;
            if (b.key != key) continue;
            item_procedure handler = routine_at(b.handler);
            loop.state = handler ? handler() : state_go_on;
            return;
        }
    }
}

bool any_enabled()
{
    for (unsigned k = 0; k < loop_count(); k++)
        if (item_enabled(k)) return true;
    return false;
}

} // namespace

int dialog_event_loop(dialog_object *d)
{
    if (!d) return 0;
    const loop_record saved_loop = loop;
    dialog_object *const saved_dialog = current_dialog;
    current_dialog = d;
    loop = loop_record{d};
    int result = 0;
    if ((d->flags & window_visible) || window_show_record(*d)) {
        cursor_record cursor;
        cursor_save(cursor);
        cursor_off();
        if (d->count == 0 || (!item_enabled(d->current) && !any_enabled())) {
            // Nothing to go to: only the first nine dialog keys count.
            for (;;) {
                loop.state = state_go_on;
                dialog_key(read_input_event(), true);
                if (loop.state == state_end || loop.state == state_cancel) break;
            }
        } else {
            if (d->current >= d->count) d->current = 0;
            if (!item_enabled(d->current)) make_current(next_enabled(d->current, 1));
            wait_mouse_release();
            for (;;) {
                loop.state = state_go_on;
                loop.end_key = 0;
                const uint16_t key = run_item_handler();
                dialog_last_key = key;
                if (!dialog_key(key, false)) fallback(key);
                if (loop.state == state_cancel) break;
                if (loop.state == state_end) {
                    result = (loop_item(d->current).flags & item_cancel) ? 0 : d->current + 1;
                    break;
                }
                if (loop.end_key) {
                    result = loop.end_key;
                    break;
                }
                if (loop.state == state_repaint) dialog_paint_items(d);
            }
        }
        cursor_restore(cursor);
    }
    current_dialog = saved_dialog;
    loop = saved_loop;
    return result;
}

int dialog_modal_list(list_object *list, dialog_object *d)
{
    list_object *const saved = current_list;
    current_list = list;
    const int result = dialog_event_loop(d);
    current_list = saved;
    return result;
}
