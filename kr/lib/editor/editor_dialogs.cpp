// The questions the editor asks, each from its template: "Save File" with
// the file's name, "Reload", the "Warning" before a reload over changes,
// and the line box of go to line.
#include <cstring>

#include "dialog.h"
#include "editor.h"
#include "screen.h"
#include "tpl_line_box.h"
#include "tpl_modified_warning.h"
#include "tpl_reload.h"
#include "tpl_save_file.h"

namespace {

constexpr unsigned name_row = 2, name_from = 2, name_margin = 4;

int save_question(const char *name)
{
    dialog_object *d = dialog_load(tpl_save_file);
    if (!d) return 0;
    const cell_buffer cells{dialog_buffer(*d), d->rect.cols, d->rect.rows};
    const unsigned width = d->rect.cols - name_margin;
    char fitted[260];
    const unsigned n = fit_path_text(name, width, fitted, sizeof fitted);
    // Centred in the row, in the body's colours already there.
    put_string_hotkey(cells, name_from + (width - n) / 2, name_row, fitted, width, 0, 0);
    return dialog_run_and_close(d) == save_file_yes + 1 ? 1 : 0;
}

int reload_question() { return dialog_modal(tpl_reload) == reload_reload + 1 ? 1 : 0; }

int overwrite_question() { return dialog_modal(tpl_modified_warning) == modified_warning_reload + 1 ? 1 : 0; }

int line_question(char *text, size_t room)
{
    dialog_object *d = dialog_load(tpl_line_box);
    if (!d) return 0;
    dialog_item *items = dialog_items(*d);
    char *field = item_text(items[line_box_line]);
    const size_t field_room = size_t(items[line_box_line].size) * 16u;
    if (field && field_room) {
        std::strncpy(field, text, field_room - 1);
        field[field_room - 1] = 0;
    }
    dialog_paint_items(d);
    const int r = dialog_run(d, tpl_line_box);
    const bool ok = r == line_box_ok + 1 || r == line_box_line + 1;
    if (ok && field) {
        std::strncpy(text, field, room - 1);
        text[room - 1] = 0;
    }
    dialog_close(d);
    return ok ? 1 : 0;
}

} // namespace

int (*editor_save_question)(const char *name) = save_question;
int (*editor_reload_question)() = reload_question;
int (*editor_overwrite_question)() = overwrite_question;
int (*editor_line_question)(char *text, size_t room) = line_question;
