// Dialogs the boxes build in code rather than from a template.
#pragma once
#include "dialog.h"

// One far block of head, count items and the save buffer, opened (not
// shown) with the flags' fill code, the attribute and the title on its
// first row. Null when memory is short.
dialog_object *dialog_build(window_rect r, uint16_t flags, unsigned count, uint8_t attribute, const char *title);
// The dialog's buffer as a cell target (dialog-relative coordinates).
cell_buffer dialog_cells(dialog_object *d);
