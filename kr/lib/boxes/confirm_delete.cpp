// The delete confirmations, asked as confirm_flags say; "Delete all" clears
// the flags that asked for the rest of the operation.
#include "app_facts.h"
#include "box_dialog.h"
#include "boxes.h"
#include "input.h"
#include "templates.h"

namespace {

// Asks before something is deleted and turns the answer into delete, skip or cancel. The
// confirm_delete_special and confirm_delete_directory functions return 1 without a dialog when
// confirm_flags doesn't call for a question. Otherwise they go through ask, which runs
// confirm_delete_dialog and may clear bits in confirm_flags. Those bits are shared by later calls,
// so one "Delete all" silences the questions that follow.
constexpr int answer_cancel = 0, answer_delete = 1, answer_delete_all = 2, answer_jump = 3;
constexpr int kind_read_only = -1, kind_system = -2;
constexpr unsigned name_cells = 53;

// Asks with kind; clears the flags on "Delete all". 1 delete, 0 skip, -1 cancel.
int ask(const char *name, int kind, uint8_t clear_on_all)
{
    switch (confirm_delete_dialog(name, kind)) {
    case answer_delete: return 1;
    case answer_delete_all: confirm_flags &= uint8_t(~clear_on_all); return 1;
    case answer_jump: return 0;
    default: return -1;
    }
}

} // namespace

int confirm_delete_special(const char *name, uint8_t attributes)
{
    // The order decides which question a file with both attributes gets: read-only first, and only
    // that one. "Delete all" here leaves confirm_system set, so a later system file is still asked
    // about.
    if ((attributes & 0x01) && (confirm_flags & confirm_read_only))
        return ask(name, kind_read_only, confirm_read_only | confirm_every_file);
    if ((attributes & 0x04) && (confirm_flags & confirm_system))
        return ask(name, kind_system, confirm_system | confirm_every_file);
    if (confirm_flags & confirm_every_file) return ask(name, 0, confirm_every_file);
    return 1;
}

int confirm_delete_directory(const char *name)
{
    if (!(confirm_flags & confirm_subdirectories)) return 1;
    return ask(name, 1, confirm_subdirectories | confirm_every_file);
}

// A kind of 2 or more is a file count and name is not shown; 0 and 1 both give the plain question.
// A dialog that can't load counts as cancel, so nothing is deleted unasked.
int confirm_delete_dialog(const char *name, int kind)
{
    dialog_object *d = dialog_load(tpl_delete);
    if (!d) return answer_cancel;
    const cell_buffer b = dialog_cells(d);
    const char *again = "  Do you still wish to delete it?";
    if (kind >= 2) {
        window_printf(b, 12, 2, 0, "   You have selected %d file(s)\nDo you want to delete all the files", kind);
    } else {
        if (kind == kind_system)
            window_printf(b, 12, 2, 0, "The following file is marked System.\n\n%s", again);
        else if (kind == kind_read_only)
            window_printf(b, 10, 2, 0, "The following file is marked Read only.\n\n  %s", again);
        else
            window_puts("Do you wish to delete", b, 18, 2, 0);
        cells_put_fitted(b, 3, 3, name_cells, name ? name : "");
    }
    window_show_record(*d);
    beep(50, 6);
    const int result = dialog_run(d, tpl_delete);
    dialog_close(d);
    return result;
}
