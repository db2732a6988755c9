// The zip code's fixed records and buffers, and its dialogs until the
// message boxes take them over.
#include <cstring>

#include "dos_layer.h"
#include "zip.h"
#include "zip_internal.h"

// Holds the state that the zip code's steps share instead of passing it as arguments: the records
// last read or being built, the paths and names, and the batch flag. A directory walk overwrites
// zip_central and zip_name_buffer, so whatever must outlast the next record has to be copied out
// first.
zip_local_record zip_local;
zip_central_record zip_central;
zip_end_record zip_end;
char zip_archive_path[zip_path_bytes];
char zip_new_path[zip_path_bytes];
char zip_source_path[zip_path_bytes];
char zip_member_name[zip_path_bytes];
char zip_name_buffer[zip_path_bytes];
uint8_t zip_batch_update;
uint16_t zip_extract_flags;
uint32_t zip_archive_size;

// The initialisers are positional: their order must follow the members of zip_dialog_hooks.
zip_dialog_hooks zip_dialogs = {
    [](const char *title, const char *text) { reports.error_box(title, text); },
    [](const char *title, const char *text) { reports.error_box(title, text); },
    [](char *, size_t) { return 0; },
    zip_crc_error_dialog,
    [](const char *, uint16_t) { return 1; },
    [](const char *) { return 1; },
    [](const char *, const char *, uint32_t) { return 0; },
    [](const char *) {},
    zip_entry_info_window,
};

int zip_set_archive_path(const char *directory, const char *archive)
{
    return path_join(zip_archive_path, sizeof zip_archive_path, directory, archive) ? 0 : -1;
}
