// The drive rows, the drive classification, making a panel's directory
// current, and the drive selection with its retry and "Select disk".
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialog.h"
#include "file_list.h"

#pragma pack(push, 1)
// One row per drive letter, shaped like a file_entry with a fixed name area.
struct drive_row {
    uint16_t flags;      // entry_root_or_drive | entry_volume
    uint16_t time, date; // the moment of start-up
    uint32_t size;       // drive number, 0 = A:
    uint8_t reserved[4];
    char name[16]; // "C:", or "C: LABEL"
};
#pragma pack(pop)
static_assert(offsetof(drive_row, name) == file_entry_header);
constexpr unsigned drive_count = 26;
extern drive_row drive_table[drive_count];
// Start-up initialiser (priority 11): the date, time and number of every row.
void drive_table_init();

// Drive classes.
enum : int { class_none = 0, class_local = 1, class_substituted = 2, class_network = 3, class_floppy = 0x100 };
// Appends " LABEL" to the row of the path's drive when the path's
// directory holds a volume label.
void read_volume_label(file_list &list);
int list_classify_path(file_list &list);
// The list's path becomes the current directory of the current drive; its class, 0 when unreadable.
int panel_set_path(file_list &list);
// Makes the path's drive and directory current; the class, or 1.
int panel_init_directory(file_list &list);
// The drive to use: the given one when ready, else the one chosen in "Select disk".
int select_drive(int drive);
// 0 no such drive, non-zero ready, -1 not ready and given up.
int change_drive_retry(int drive);
// Drive number + 1 of the chosen button, 0 when cancelled.
int select_disk_dialog(const char *title);
// Non-zero when the drive's root can be searched; no critical-error report follows a failure.
int drive_ready(int drive);
// Non-zero for "Try again", 0 for "Cancel".
int drive_not_ready_dialog(int drive);
// The two dialogs loaded and filled in, not yet run (null when memory is
// short or no drive exists); "Select disk" keeps its template in bytes and t.
std::vector<int> select_disk_drives();
dialog_object *select_disk_load(const char *title, std::vector<uint8_t> &bytes, dialog_template &t);
dialog_object *drive_not_ready_load(int drive);
// Shows "Error init directory" with the path; a seam until the message boxes exist.
extern void (*init_directory_error)(const char *path);
