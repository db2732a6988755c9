// The warning that a block did not fit the clipboard: a dialog of its own
// with one OK button.
#include "edit.h"
#include "tpl_clipboard_warning.h"

namespace {
void clipboard_warning_dialog() { dialog_modal(tpl_clipboard_warning); }
} // namespace

void (*edit_clipboard_warning)() = clipboard_warning_dialog;
