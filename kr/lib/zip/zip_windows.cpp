// The zip code's own windows: the "UNZIP: CRC Error" question and the
// "Local File Header" window, from their templates. They are the defaults
// of zip_dialogs.
#include <cstring>

#include "dialog.h"
#include "input.h"
#include "templates.h"
#include "zip.h"
#include "zip_internal.h"

namespace {

// Writes text into a loaded window's picture from (x, y), one row a line.
void put_lines(dialog_object &d, unsigned x, unsigned y, const char *text)
{
    bios::cell *cells = dialog_buffer(d);
    unsigned column = x;
    for (const char *p = text; *p && y < d.rect.rows; p++) {
        if (*p == '\n') {
            y++;
            column = x;
            continue;
        }
        if (column < d.rect.cols) cells[y * d.rect.cols + column].ch = uint8_t(*p);
        column++;
    }
}

} // namespace

int zip_crc_error_dialog() { return dialog_modal(tpl_unzip_crc_error) == int(unzip_crc_error_continue) + 1; }

void zip_entry_info_window(const char *name, const char *fields, const char *sizes, uint16_t attributes)
{
    dialog_object *d = dialog_load(tpl_local_file_header);
    if (!d) return;
    // The name as far as the row holds it.
    char shown[53] = {};
    std::strncpy(shown, name, sizeof shown - 1);
    for (char &c : shown)
        if (c == '\n') c = ' ';
    put_lines(*d, 9, 2, shown);
    put_lines(*d, 29, 3, fields);
    put_lines(*d, 38, 10, sizes);
    const uint16_t boxes[] = {attr_read_only, attr_hidden, attr_system, attr_archive};
    for (unsigned i = 0; i < 4; i++)
        if (attributes & boxes[i]) put_lines(*d, 45, 16 + i, "x");
    window_show_record(*d);
    read_input_event();
    dialog_close(d);
}
