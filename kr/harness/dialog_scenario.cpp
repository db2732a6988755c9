// The harness's dialog scenario: the sample dialog over a patterned screen,
// run by the dialog loop with its list of twelve entries; afterwards what
// the user left in it, on standard error (so that a run on a terminal can
// keep it apart from the screen). "twice" runs it again from its template,
// where the first run left it.
#include <cstdarg>
#include <cstdio>

#include "dialog_loop.h"
#include "input.h"
#include "screen.h"
#include "tpl_clipboard_warning.h"
#include "tpl_sample_dialog.h"

namespace {

constexpr unsigned entries = 12;
list_object list;
dialog_object *shown = nullptr;

void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
void say(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::vfprintf(stderr, format, ap);
    va_end(ap);
    std::fputs("\n", stderr);
}

int refill()
{
    dialog_item *items = dialog_items(*shown);
    list.used = uint16_t(list.total - list.top < list.cells ? list.total - list.top : list.cells);
    for (unsigned k = 0; k < list.cells; k++) {
        dialog_item &cell = items[list.first + k];
        if (char *text = item_text(cell)) {
            if (k < list.used)
                std::snprintf(text, 32, "Entry %02u", list.top + k + 1);
            else
                text[0] = 0;
        }
        dialog_paint_item(shown, cell);
    }
    return state_changed;
}

int warn()
{
    dialog_modal(tpl_clipboard_warning);
    return state_go_on;
}

int run_once()
{
    shown = dialog_load(tpl_sample_dialog);
    if (!shown) return -1;
    dialog_item *items = dialog_items(*shown);
    std::snprintf(item_text(items[sample_dialog_name]), 64, "hello world");
    item_set_procedure(items[sample_dialog_warn], warn);
    list = list_object{uint16_t(sample_dialog_cell0), 5, 0, 0, entries, 0, {}, far_routine_of(refill)};
    refill();
    dialog_paint_items(shown);
    list_object *const saved = current_list;
    current_list = &list;
    const int result = dialog_run(shown, tpl_sample_dialog);
    current_list = saved;
    say("RESULT %u", unsigned(result));
    say("FIELD [%s]", item_text(items[sample_dialog_name]));
    say("ALPHA %d BETA %d", (items[sample_dialog_alpha].flags & item_ticked) != 0,
        (items[sample_dialog_beta].flags & item_ticked) != 0);
    say("LIST TOP %u CURRENT %u", unsigned(list.top), unsigned(list.current));
    say("ITEM %u KEY %04X", unsigned(shown->current), unsigned(dialog_last_key));
    say("AT %u,%u", unsigned(shown->rect.x), unsigned(shown->rect.y));
    dialog_close(shown);
    shown = nullptr;
    return result;
}

} // namespace

int dialog_scenario(bool twice)
{
    const cell_buffer s = screen_buffer();
    for (unsigned i = 0; i < s.width * s.rows; i++) s.cells[i] = bios::cell{0xB0, 0x17};
    run_once();
    if (twice) run_once();
    return 0;
}
