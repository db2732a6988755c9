// The list of open editors (Alt-0): up to a hundred in list order, a row
// each with "*" in front of a changed text and the file's name fitted;
// the row chosen last is preselected the next time.
#include <cstring>
#include <vector>

#include "dialog_loop.h"
#include "editor.h"
#include "screen.h"
#include "tpl_editor_list.h"

namespace {

// Takes a snapshot of the open editors, lets the user pick one from a scrolling list and returns
// it, or null. refill takes no arguments and works on the file-scope entries, list and dialog, so
// editor_window_list has to set all three before the first refill; dialog goes back to null once
// the box is closed. last_chosen is what carries over to the next call.
constexpr unsigned most_rows = 100, name_columns = 38;
constexpr uint8_t list_cells = 16;

std::vector<edit_object *> entries;
list_object list;
dialog_object *dialog = nullptr;
unsigned last_chosen = 0;

int refill()
{
    dialog_item *items = dialog_items(*dialog);
    // Near the end fewer entries than cells may be left: with total 20 and top 8, used is 12 and
    // the other cells keep the empty string set below.
    list.used = uint16_t(list.total - list.top < list.cells ? list.total - list.top : list.cells);
    for (unsigned k = 0; k < list.cells; k++) {
        char *text = item_text(items[list.first + k]);
        if (!text) continue;
        text[0] = 0;
        if (k < list.used) {
            const edit_object *e = entries[list.top + k];
            text[0] = (e->flags & edit_modified) ? '*' : ' ';
            text[1] = ' ';
            fit_path_text(e->file_name, name_columns, text + 2, size_t(items[list.first + k].size) * 16u - 2u);
        }
        dialog_paint_item(dialog, items[list.first + k]);
    }
    return state_changed;
}

} // namespace

edit_object *editor_window_list()
{
    entries.clear();
    edit_object *first = nullptr;
    editor_ring_ends(&first, nullptr);
    for (edit_object *e = first; e && entries.size() < most_rows; e = e->next) entries.push_back(e);
    if (entries.empty()) return nullptr;
    dialog = dialog_load(tpl_editor_list);
    if (!dialog) return nullptr;
    const unsigned total = unsigned(entries.size());
    const unsigned chosen = last_chosen < total ? last_chosen : total - 1u;
    // Chosen 20 gives top 5 and cell 15, the lowest one; a choice below 16 leaves the list at its
    // start.
    const unsigned top = chosen < list_cells ? 0 : chosen - (list_cells - 1u);
    list = list_object{
        uint16_t(editor_list_first), list_cells, uint16_t(chosen - top), 0, uint16_t(total), uint16_t(top), {}, 0};
    list.refill = far_routine_of(refill);
    dialog->current = uint8_t(editor_list_first + list.current);
    refill();
    const int result = dialog_modal_list(&list, dialog);
    const unsigned cell = dialog->current >= editor_list_first ? dialog->current - editor_list_first : 0u;
    dialog_close(dialog);
    dialog = nullptr;
    if (result <= 0) return nullptr;
    // The list may have scrolled while the box ran, so the entry is top plus cell, not the cell
    // alone.
    const unsigned index = list.top + cell;
    if (index >= total) return nullptr;
    last_chosen = index;
    return entries[index];
}
