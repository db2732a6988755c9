// What the parts of the dialog loop share while a dialog runs. Internal.
#pragma once
#include "dialog_loop.h"

struct loop_record {
    dialog_object *dialog = nullptr;
    int state = state_go_on;
    uint16_t end_key = 0; // Left or Right that ended a menu
};
extern loop_record loop;

dialog_item *loop_items();
dialog_item &loop_item(unsigned index);
unsigned loop_count();
bool item_enabled(unsigned index);
// The item becomes the dialog's current one (and the list's cell with it).
void make_current(unsigned index);
// The next (step 1) or previous (step -1) enabled item from index, wrapping.
unsigned next_enabled(unsigned index, int step);
// The item's rectangle on the screen.
window_rect item_screen_rect(const dialog_item &it);
bool inside(window_rect r, unsigned column, unsigned row);
bool is_list_cell(unsigned index);

// The list rules (on current_list).
void list_up();
void list_down();
void list_page_up();
void list_page_down();
void list_home();
void list_end();
void list_select(unsigned cell);

void dialog_mouse_event();
// Runs the current item's handler: the key it gives back.
uint16_t run_item_handler();
