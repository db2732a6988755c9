// The layers below the boxes report and ask through hooks; these are the
// boxes that answer them.
#include <cstring>

#include "box_dialog.h"
#include "boxes.h"
#include "drives.h"
#include "dos_layer.h"
#include "startup.h"
#include "stream.h"
#include "templates.h"
#include "zip.h"

namespace {

void error_report(const char *title, const char *text) { message_box(title ? title : "Error", box_error_form, text); }

// 1 yes, 2 all, 3 skip, 0 cancel: the delete question's answers in order.
int overwrite_question(const char *path) { return confirm_delete_dialog(path, 0); }

int directory_not_found(const char *path)
{
    dialog_object *d = dialog_load(tpl_directory_not_found);
    if (!d) return 0;
    cells_put_fitted(dialog_cells(d), 2, 2, 27, path);
    const int result = dialog_run(d, tpl_directory_not_found);
    dialog_close(d);
    return result == directory_not_found_ok + 1;
}

void info_report(const char *title, const char *text) { message_box(title, box_info_form, text); }

// "Enter password": 32 cells over a buffer of at most 80 bytes.
int password_box(char *buffer, size_t size)
{
    return edit_line_box("Enter password", buffer, 32, uint16_t(size < 80 ? size : 80));
}

int confirm_member(const char *name, uint16_t attributes) { return confirm_delete_special(name, uint8_t(attributes)); }

void init_directory_report(const char *path) { error_box(nullptr, "Error init directory\n%s", path); }

} // namespace

void boxes_init()
{
    reports.error_box = error_report;
    reports.overwrite_question = overwrite_question;
    reports.directory_not_found = directory_not_found;
    stream_reports.error_box = error_report;
    init_directory_error = init_directory_report;
    critical_error_dialog = critical_error_box;
    zip_dialogs.error_box = error_report;
    zip_dialogs.info_box = info_report;
    zip_dialogs.password = password_box;
    zip_dialogs.confirm_delete_special = confirm_member;
    zip_dialogs.confirm_delete_directory = confirm_delete_directory;
    zip_dialogs.progress_next_file = progress_next_file;
}
