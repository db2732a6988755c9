// The commander's way to DOS: files, directories, drives, names, dates and
// the far heap. Name services take the long-name call when
// long_names_active is 71h and the classic one otherwise. Routines return 0
// (or a handle, count or pointer) on success and -1 (or null) with kr_errno
// and last_dos_error set on failure.
#pragma once
#include <cstddef>
#include <cstdint>

#include "app_facts.h"
#include "talmora/dta.h"
#include "talmora/memory.h"

// ---- errors ------------------------------------------------------------------
// The C-style error number of the last failure. `errno` itself is the C
// library's macro, so the commander's variable carries a prefix.
extern uint16_t kr_errno;
extern uint16_t last_dos_error; // the DOS code kr_errno came from, 0 when the library refused
constexpr unsigned error_text_count = 44;
enum : uint16_t {
    e_noent = 2,
    e_badf = 9,
    e_nomem = 12,
    e_acces = 13,
    e_exist = 17,
    e_inval = 22,
    e_nospc = 28,
    e_nametoolong = 38,
};
// The text of an error number (43 "Unknown error" beyond the table).
const char *error_text(unsigned number);
// Sets last_dos_error = code and kr_errno from the table; returns -1.
int dosmaperr(uint16_t code);
// A refusal of the library itself: kr_errno = number, last_dos_error = 0; returns -1.
int set_error(uint16_t number);

// ---- handle flags ------------------------------------------------------------
constexpr unsigned handle_count = 20;
enum : uint8_t { handle_open = 0x01, handle_append = 0x20, handle_device = 0x40, handle_text = 0x80 };
extern uint8_t handle_flags[handle_count];
// Handles 0-2 open text devices, 3 and 4 clear, 5-19 from the PSP's table.
void init_handle_flags();

// ---- files by handle ---------------------------------------------------------
struct file_time {
    uint16_t time, date;
};
int file_open(const char *path, uint16_t access, uint16_t attributes, uint16_t action);
int file_close(int handle);
unsigned file_read(int handle, void *buffer, unsigned count);
unsigned file_write_raw(int handle, const void *buffer, unsigned count);
int file_write(int handle, const void *buffer, unsigned count);
int64_t file_seek(int handle, int32_t offset, int origin);
int file_get_time(int handle, file_time &out);
int file_set_time(int handle, uint16_t time, uint16_t date);

// ---- files by name -----------------------------------------------------------
int file_attributes(const char *path);
int file_set_attributes(const char *path, uint16_t attributes);
int file_access(const char *path, int mode);
int path_kind(const char *path); // 0 nothing, 1 a file, 2 a directory
int file_delete(const char *path);
void file_force_delete(const char *path);
int file_rename(const char *old_name, const char *new_name);
int lfn_set_write_time(const char *path, uint16_t date, uint16_t time);
int lfn_set_access_date(const char *path, uint16_t date);
int lfn_set_creation_time(const char *path, uint16_t date, uint16_t time);
uint32_t file_read_signature(const char *path);
void remove_temp_file(const char *name);

// ---- directories and drives --------------------------------------------------
int change_directory(const char *path);
int make_directory(const char *path);
int remove_directory(const char *path);
// "X:\" and the directory (drive 0 = current, 1 = A:); null when it does not fit in room.
char *get_current_directory(char *buffer, size_t room, int drive);
char *get_current_directory_long(char *buffer, size_t room, int drive);
char *get_drive_directory(char *buffer, size_t room, int drive); // without the drive prefix
int get_current_drive();
void set_current_drive(int drive);
int drive_is_readable(int drive);
enum : int { drive_none = 0, drive_local = 1, drive_floppy = 0x100, drive_remote = 0x200, drive_substituted = 0x400 };
int get_drive_kind(int drive);
// 71A0h: the file-system name into fs_name (room bytes); 0 or the DOS error.
struct volume_facts {
    uint16_t flags, max_name, max_path;
};
int get_volume_info(const char *root, char *fs_name, size_t room, volume_facts *facts = nullptr);

// ---- find ---------------------------------------------------------------------
using find_data = dos::lfn_find_data;
int dta_find_first(const char *path, uint16_t attributes, dos::dta_record &record);
int dta_find_next(dos::dta_record &record);
int lfn_find_first(const char *path, uint16_t attributes, find_data &found); // search handle
int lfn_find_next(int handle, find_data &found);
int lfn_find_close(int handle);

// ---- paths and names ----------------------------------------------------------
constexpr size_t full_path_bytes = 260;
const char *path_file_name(const char *path);
char *path_strip_name(char *path);
// dest holds room bytes; null (kr_errno 38, dest unchanged) when the join does not fit.
char *path_join(char *dest, size_t room, const char *directory, const char *name);
const char *file_extension(const char *name);
char *path_set_extension(char *path, size_t room, const char *extension);
char *path_to_forward_slashes(char *path);
char *path_to_backslashes(char *path);
const char *full_path(const char *name, const char *directory);
const char *full_path_name_part(const char *name, const char *directory);
const char *short_name_of(const char *name);
int path_is_inside(const char *directory, const char *name, const char *other);
int wildcard_match(const char *name, const char *mask);
int executable_kind(const char *name); // 1 .bat, 2 .com, 3 .exe
const char *search_path_executable(const char *name);

// ---- dates and sizes ----------------------------------------------------------
uint32_t current_dos_datetime();
uint16_t current_dos_date();
int current_year();
int current_month();
int current_day();
struct size_units {
    uint64_t value;
    unsigned unit; // 1 K, 2 M, 3 G ...
};
constexpr size_t size_text_bytes = 27; // "18 446 744 073 709 551 615"
size_units size_in_units(uint64_t size, char (&text)[size_text_bytes]);

// ---- far heap -----------------------------------------------------------------
// The C library owns malloc and free, so the heap's names carry a prefix.
mem::far_ptr far_malloc(uint32_t bytes);
mem::far_ptr malloc_paragraphs(uint32_t paragraphs);
void far_free(mem::far_ptr p);
inline bool is_null(mem::far_ptr p) { return p.seg == 0 && p.off == 0; }
extern uint16_t heap_start, heap_end, heap_rover;
// Forgets the heap (the next allocation sets it up again), for a fresh start.
void far_heap_reset();

// ---- routines that report by themselves ---------------------------------------
// What they show goes through these hooks until the boxes and dialogs exist.
struct report_hooks {
    void (*error_box)(const char *title, const char *text);
    int (*overwrite_question)(const char *path);  // 1 yes, 2 all, 3 skip, else cancel
    int (*directory_not_found)(const char *path); // non-zero: OK (create it)
    // The file chooser: the chosen path into name (room bytes); 0 when cancelled.
    int (*choose_file)(const char *directory, const char *pattern, int mode, char *name, size_t room);
};
extern report_hooks reports;
int open_or_report(const char *path, uint16_t access, uint16_t action);
int error_open_file(const char *path);
int create_output_file(const char *path);
int make_directory_or_report(const char *path);
int make_directory_confirmed(const char *path);
int config_file_dialog(const char *pattern, int mode, char *chosen, size_t room);
