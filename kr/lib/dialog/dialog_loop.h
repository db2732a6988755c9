// The dialog loop: it shows a dialog, hands the keyboard to the current
// item's handler, acts on the key the handler gives back (the dialog keys,
// hotkeys, a local key table, F1), follows the mouse and scrolls the
// dialog's list through the application's refill routine.
#pragma once
#include <cstdint>

#include "dialog.h"

// What an item procedure on choice, a local key handler or a refill answers.
enum dialog_state : int {
    state_go_on = 0,
    state_changed = 1, // the current item changed
    state_end = 2,     // end with the current item
    state_cancel = 3,
    state_repaint = 4, // repaint every item and go on
};

// The list of a dialog, made by the application: cells are the items
// first ... first + cells - 1; the entry in cell k is top + k.
struct list_object {
    uint16_t first;   // the item that is the first cell
    uint16_t cells;   // number of cells
    uint16_t current; // the cell that holds the selection
    uint16_t used;    // cells that hold entries (at most cells)
    uint16_t total;   // entries
    uint16_t top;     // the entry shown in the first cell
    mem::far_ptr entries;
    far_routine refill; // redraws the cells for top (setting used and their data); a dialog_state
};

// A local key table (an item's data with flag 1000h) in the machine's memory:
// key and far handler, ended by key 0. A handler returns a dialog_state.
#pragma pack(push, 1)
struct key_binding {
    uint16_t key;
    far_routine handler;
};
#pragma pack(pop)
static_assert(sizeof(key_binding) == 6);

extern dialog_object *current_dialog;
extern list_object *current_list;
extern uint16_t dialog_last_key; // the last key an item handler gave back

// Makes the list current for the time of the loop.
int dialog_modal_list(list_object *list, dialog_object *d);
// The check box handler (also for application procedures of check boxes).
uint16_t dialog_get_key();
// The list-cell and text-cell handler, for item procedures that let it run
// before handling keys of their own: the key it does not consume.
uint16_t dialog_cell_event();
// Edits a field's text with a temporary edit object; the key that ended it.
uint16_t edit_field(uint16_t item_flags, unsigned buffer_size, unsigned x, unsigned y, unsigned columns, unsigned rows,
                    char *text);
