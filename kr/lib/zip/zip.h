// Zip archives as directory trees: listing one level of an archive into a
// file list, extracting members (stored, imploded, deflated; traditional
// decryption; CRC-32 check), adding files and directories and deleting
// members. Every change rewrites the archive into a new file named after it
// with the extension ".$$$", which replaces the archive only when complete.
#pragma once
#include <cstddef>
#include <cstdint>

#include "file_list.h"
#include "talmora/memory.h"
#include "zip_records.h"

// ---- the fixed records and buffers ------------------------------------------
extern zip_local_record zip_local;
extern zip_central_record zip_central;
extern zip_end_record zip_end;
constexpr size_t zip_path_bytes = 260;
extern char zip_archive_path[zip_path_bytes]; // the archive
extern char zip_new_path[zip_path_bytes];     // the archive with the extension ".$$$"
extern char zip_source_path[zip_path_bytes];  // the file being added, empty for a directory
extern char zip_member_name[zip_path_bytes];  // sub-directory and name, "/" separators
extern char zip_name_buffer[zip_path_bytes];  // each central record's name
constexpr size_t zip_password_bytes = 80;
extern char zip_password[zip_password_bytes]; // the last password typed, for the whole run
extern uint32_t zip_keys[3];
extern uint8_t zip_batch_update;   // set while a series of additions runs as one update
extern uint16_t zip_extract_flags; // the member being extracted, in file-list form
extern uint32_t zip_archive_size;  // the archive's size after the last rewrite

// ---- questions and boxes ----------------------------------------------------
// What the zip code asks and shows goes through these until the message
// boxes take them over. Defaults: boxes through reports, no password, the
// "UNZIP: CRC Error" dialog, every deletion confirmed, the progress going
// on, the "Local File Header" window.
struct zip_dialog_hooks {
    void (*error_box)(const char *title, const char *text);
    void (*info_box)(const char *title, const char *text);
    // "Enter password": the typed text into buffer (size bytes); 1 accepted, 0 Esc.
    int (*password)(char *buffer, size_t size);
    // "UNZIP: CRC Error": 1 Continue, 0 Exit or Esc.
    int (*crc_error)();
    // 1 delete, 0 skip, -1 cancel.
    int (*confirm_delete_special)(const char *name, uint16_t attributes);
    int (*confirm_delete_directory)(const char *name);
    // 0 go on, 66 terminated by the user.
    int (*progress_next_file)(const char *source, const char *target, uint32_t size);
    void (*progress_start)(const char *archive);
    // The "Local File Header" window of a member: its name, the fields in
    // hexadecimal (local header, then the central ones), the sizes and
    // lengths in decimal, and the attributes for the check boxes.
    void (*entry_info)(const char *name, const char *fields, const char *sizes, uint16_t attributes);
};
extern zip_dialog_hooks zip_dialogs;
// The defaults: "UNZIP: CRC Error" (1 Continue, 0 Exit or Esc) and the
// "Local File Header" window until a key.
int zip_crc_error_dialog();
void zip_entry_info_window(const char *name, const char *fields, const char *sizes, uint16_t attributes);

// Extraction results.
enum : int {
    zip_ok = 0,
    zip_bad_data = 1,
    zip_bad_table = 2,
    zip_unsupported = 3,
    zip_no_memory = 4,
    zip_crc_exit = 5,
    zip_no_archive = 9,
    zip_no_local_header = 11,
    zip_disk_full = 50,
    zip_terminated = 66,
    zip_password_failed = -1,
};

// ---- operations ---------------------------------------------------------------
// One level of the archive named by the list's path and archive fields, at
// its sub-directory: the number of entries (".." included), or -2 when the
// archive cannot be opened or read as a zip archive.
int zip_read_directory(file_list &list);
// Extracts a member file or a whole member directory into target: 0 or a result above.
int zip_copy_out(const char *target, mem::far_ptr entry, file_list &list);
// A batch update of the archive named by zip_archive_path: non-zero when it began.
int zip_update_open();
// Adds zip_source_path (or, with attribute 10h, the directory record
// zip_member_name) to the archive: 0 on success or when the source cannot
// be opened, 1 when the new archive was not created, -1 on failure.
int zip_add_file(uint16_t attributes, uint16_t time, uint16_t date, uint32_t size);
// Ends the batch: the result of replacing the archive; discard gives up.
int zip_update_close(int discard);
// Adds the directory record sub-directory/name/ dated now.
int zip_add_directory(const char *name, file_list &list);
// Deletes a member (a directory with everything below it): 0 after a
// deleted or skipped file or a skipped directory; 1 after a deleted
// directory, a cancel or a refusal; -1 when the archive cannot be opened.
int zip_delete(mem::far_ptr entry, file_list &list);
// The "Local File Header" window of a member.
void zip_entry_info(mem::far_ptr entry, file_list &list);

// ---- inside the library ---------------------------------------------------------
// The input stream's decryption of each refill.
void zip_decrypt_buffer(uint8_t *bytes, unsigned count);
// The keys from a password, and one plain byte through them.
void zip_init_keys(const char *password);
void zip_update_keys(uint8_t plain);
uint8_t zip_decrypt_byte(uint8_t cipher); // updates the keys with the plain byte
// Extracts the member whose local header was read, from the archive open as
// INPUT at its data to the target handle: a result above.
int zip_extract_data(int archive, int target);
// The error box of a failed update.
void zip_error_box();
