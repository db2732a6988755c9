// Message boxes, the delete confirmations, the progress window and its Esc
// question, the box with one edit line, the critical-error dialog and the
// file chooser: every modal box the commander reports or asks with. Texts
// are formatted into shared_text_buffer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "dialog.h"
#include "format.h"

// ---- message boxes -----------------------------------------------------------------
constexpr uint16_t box_error_form = 0x170C, box_info_form = 0x070C;
// Sized to the text (lines end at line feeds); runs until Ok or Esc.
int message_box(const char *title, uint16_t flags, const char *text);

template <class... A>
int error_box(const char *title, const char *format, const A &...args)
{
    format_message(format, args...);
    message_box(title ? title : "Error", box_error_form, shared_text_buffer);
    return 0;
}
template <class... A>
int info_box(const char *title, const char *format, const A &...args)
{
    format_message(format, args...);
    message_box(title, box_info_form, shared_text_buffer);
    return 0;
}
// The format with the object and the text of the current kr_errno; -1.
int error_box_errno(const char *title, const char *format, const char *object);
int delete_error_box(const char *name);
int not_implemented_box();

// ---- confirmations (confirm_flags) ---------------------------------------------------
// 1 delete, 0 skip, -1 cancel the operation.
int confirm_delete_special(const char *name, uint8_t attributes);
int confirm_delete_directory(const char *name);
// kind: 2-32767 a count of files, -1 read-only, -2 system, 0 or 1 a file or
// directory. 0 cancelled, 1 "Delete", 2 "Delete all", 3 "Jump".
int confirm_delete_dialog(const char *name, int kind);
// 1 "Terminate", 0 "Continue" (or Esc).
int text_box(const char *text);

// ---- progress ------------------------------------------------------------------------
constexpr int operation_terminated = 66; // callers stop quietly on it
void progress_open(const char *title, const char *label);
int progress_next_file(const char *source, const char *target, uint32_t size);
int progress_update(uint32_t position);
int progress_cancel_check();
void progress_close();
extern screen_window progress_window;

// ---- others --------------------------------------------------------------------------
// 1 when the line was accepted with Enter. Bit 15 of size puts the cursor
// behind the text; the other bits are the buffer's size.
int edit_line_box(const char *title, char *buffer, unsigned width, uint16_t size);
constexpr uint16_t edit_line_at_end = 0x8000;
// The critical-error record shown and cleared; 0 ignore, 1 retry, 2 terminate, 3 fail.
int critical_error_box();
// mode bit 0: open (else save); bit 1: a name without a dot gets the mask's
// extension. The chosen full path (valid until the next call), or null.
constexpr int chooser_open = 1, chooser_add_extension = 2;
const char *file_chooser(int mode, const char *mask, const char *directory);

// Hands the boxes to the layers below, which report and ask through hooks.
void boxes_init();
