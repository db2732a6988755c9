// The list of a dialog: its cells are items, its entries come from the
// application's refill routine, and the selection moves over the cells and
// scrolls the entries under them.
#include "dialog_loop_state.h"

namespace {

list_object &list() { return *current_list; }

void refill()
{
    item_procedure r = routine_at(list().refill);
    loop.state = r ? r() : state_go_on;
}

void select_item(unsigned index)
{
    if (index < loop_count()) {
        loop.dialog->current = uint8_t(index);
        list().current = uint16_t(index - list().first);
    }
}

} // namespace

void list_select(unsigned cell) { select_item(list().first + cell); }

void list_up()
{
    list_object &l = list();
    if (l.current > 0) {
        make_current(next_enabled(loop.dialog->current, -1));
        return;
    }
    if (l.top == 0) return;
    if (loop.dialog->current != l.first) {
        list_select(0);
        return;
    }
    l.top--;
    refill();
}

void list_down()
{
    list_object &l = list();
    if (l.current + 1u < l.cells && unsigned(l.current) + l.top + 1 < l.total) {
        make_current(next_enabled(loop.dialog->current, 1));
        return;
    }
    const unsigned cell = unsigned(l.first) + l.current;
    if (loop.dialog->current != cell) {
        select_item(cell);
        return;
    }
    if (int(l.total) - int(l.top) - int(l.cells) > 0) {
        l.top++;
        refill();
    }
}

void list_home()
{
    list_object &l = list();
    l.top = 0;
    l.current = 0;
    refill();
    list_select(0);
}

void list_end()
{
    list_object &l = list();
    if (l.total < l.cells) {
        if (l.used == 0) return; // no entries: no cell to go to
        list_select(l.used - 1u);
        loop.state = state_changed;
        return;
    }
    if (l.top == l.total - l.cells) return;
    l.top = uint16_t(l.total - l.cells);
    list_select(l.cells - 1u);
    refill();
}

void list_page_up()
{
    list_object &l = list();
    if (l.current != 0) {
        list_select(0);
        loop.state = state_changed;
    } else if (l.top == 0) {
        loop.state = state_changed;
    } else if (l.cells > l.top) {
        list_home();
    } else {
        l.top = uint16_t(l.top - l.cells);
        refill();
    }
}

void list_page_down()
{
    list_object &l = list();
    if (l.current + 1u != l.cells) {
        if (l.used == 0) return; // no entries: no cell to go to
        list_select(l.used - 1u);
        loop.state = state_changed;
    } else if (unsigned(l.cells - 1) + l.current + l.top + 1 >= l.total) {
        list_end();
    } else {
        l.top = uint16_t(l.top + l.cells);
        refill();
    }
}
