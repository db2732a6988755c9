// What the zip files share among themselves.
#pragma once
#include <cstddef>
#include <cstdint>

#include "codec.h"
#include "file_list.h"
#include "zip.h"

// The end record of the archive open as INPUT into zip_end, searched
// backwards from the end: 0, -1 when there is none, -2 when the archive
// uses the 64-bit extension. zip_archive_size is the archive's size and
// *found where the end record starts.
int zip_find_end_record(uint32_t *found = nullptr);
// The archive directory\archive (also into zip_archive_path) opened as
// INPUT's file and its end record found: the handle, or -1 (the stream is
// then closed). INPUT must have its buffer.
int zip_open_end_record(const char *directory, const char *archive, uint32_t *found = nullptr);
extern const char *const wide_archive_text;
// The next central record of a walk over [position, end) into zip_central,
// its name into zip_name_buffer (cut to the buffer; *name_length the true
// length): 1, or 0 at the end of the directory or at a record that does
// not fit in it. position moves behind the record.
int zip_next_entry(uint32_t &position, uint32_t end, size_t *name_length = nullptr);
// The password header of an encrypted member, read from INPUT: 0 when the
// password fits (INPUT then decrypts), -1 when it does not.
int zip_check_header();
// zip_archive_path = directory joined with archive; 0, or -1 (kr_errno 38).
int zip_set_archive_path(const char *directory, const char *archive);
// Shows the box of an extraction result (none for 0 and 66).
void zip_result_box(int result);
// A box whose text is format applied to one text.
void zip_name_box(const char *title, const char *format, const char *name);
// Reads n bytes at INPUT's reading position into out: false when fewer can be had.
bool zip_read_input(void *out, unsigned n);
// Moves INPUT's reading position from the absolute position on by n bytes.
bool zip_skip_input(uint32_t position, uint32_t n);
