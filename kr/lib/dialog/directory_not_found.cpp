// The question the DOS layer asks before it makes a missing directory:
// "Directory not found:" with the path, OK or Cancel.
#include "dialog.h"
#include "dos_layer.h"
#include "templates.h"

int directory_not_found_dialog(const char *path)
{
    dialog_object *d = dialog_load(tpl_directory_not_found);
    if (!d) return 0;
    // The path on row 2, shortened to its tail when it is longer.
    const cell_buffer b{dialog_buffer(*d), d->rect.cols, d->rect.rows};
    cells_put_fitted(b, 2, 2, d->rect.cols - 4u, path);
    const int answer = dialog_run(d, tpl_directory_not_found);
    dialog_close(d);
    return answer == int(directory_not_found_ok) + 1;
}

void dialog_reports_install() { reports.directory_not_found = directory_not_found_dialog; }
