// The commander's directory model: the entry every panel row, drive row and
// archive member is made of, the list of one panel, the drive rows, and the
// routines that fill, sort, search and select a list. Entries are far-heap
// blocks of exactly the needed size; a list holds far pointers to them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dos_layer.h"
#include "setup_block.h"
#include "talmora/memory.h"

// ---- entries ----------------------------------------------------------------
// flags: the low six bits are the DOS attributes; the rest below.
constexpr uint16_t entry_attributes = 0x003F;
constexpr uint16_t entry_read_only = 0x0001, entry_hidden = 0x0002, entry_system = 0x0004, entry_volume = 0x0008,
                   entry_directory = 0x0010, entry_archive = 0x0020;
constexpr uint16_t entry_selected = 0x0040;
constexpr uint16_t entry_not_selectable = 0x0080; // the ".." entry
// The size did not fit in 32 bits: size holds FFFFFFFFh, and copying or
// zipping the file is refused (kr_errno 27).
constexpr uint16_t entry_size_saturated = 0x0100;
constexpr uint16_t e_fbig = 27;                    // "File too large"
constexpr uint16_t entry_encrypted = 0x0200;       // archive member, encrypted
constexpr uint16_t entry_data_descriptor = 0x0400; // archive member with a data descriptor
constexpr uint16_t entry_root_or_drive = 0x2000;   // the ".." of a root directory, or a drive row
constexpr uint16_t entry_other_archive = 0x4000;   // member of an archive of another kind
constexpr uint16_t entry_zip_member = 0x8000;

#pragma pack(push, 1)
// A far block of file_entry_header + strlen(name) + 1 bytes; an archive
// member's block is archive_member_bytes longer and carries the member's
// fields behind the name's terminating zero.
struct file_entry {
    uint16_t flags;
    uint16_t time, date; // DOS packed
    uint32_t size;       // bytes; for a drive row the drive number (0 = A:)
    uint8_t reserved[4];
    char name[1]; // as long as needed, NUL-terminated
};
struct archive_member_fields {
    uint32_t local_offset; // of the member's local header
    uint32_t compressed_size;
    uint32_t crc32;
};
#pragma pack(pop)
constexpr unsigned file_entry_header = offsetof(file_entry, name);
static_assert(file_entry_header == 14);
constexpr unsigned archive_member_bytes = sizeof(archive_member_fields);
static_assert(archive_member_bytes == 12);

// The entry's fields in the machine's memory (valid until it is freed), or
// null for a null or broken pointer.
file_entry *entry_view(mem::far_ptr entry);
// The member fields behind an archive entry's name, or null.
archive_member_fields *member_fields(mem::far_ptr entry);

mem::far_ptr list_entry_new(uint16_t flags, uint32_t size, uint16_t time, uint16_t date, const char *name);
// The same, archive_member_bytes longer, the member fields zero.
mem::far_ptr archive_entry_new(uint16_t flags, uint32_t size, uint16_t time, uint16_t date, const char *name);
// ".." with flags extra | 0090h, dated now, size 0.
mem::far_ptr make_updir_entry(uint16_t extra);
// An entry from a short-name search (DTA) or a long-name one. A size that
// does not fit in 32 bits is FFFFFFFFh, marked entry_size_saturated.
mem::far_ptr entry_from_dta(const dos::dta_record &dta, uint16_t extra);
mem::far_ptr entry_from_find_data(const find_data &found, uint16_t extra);
// 0 when the entry is not selectable; else the selected bit is inverted (or set) and 1.
int list_entry_toggle(mem::far_ptr entry);
int list_entry_select(mem::far_ptr entry);
// Whether copying or zipping the entry must be refused (its size is not
// known); sets kr_errno 27 when so.
int entry_size_unknown(mem::far_ptr entry);

// ---- lists ------------------------------------------------------------------
// The list of one panel. The pointers lead into the panel's path record.
struct file_list {
    uint16_t count;    // entries in use
    uint16_t capacity; // 3,000 by default, 500 or 5,000 by switch
    uint16_t *flags;   // path_* bits (through path_flags: a packed record may hold it at an odd address)
    char *mask;        // 32 bytes
    char *archive;     // 260 bytes
    char *archive_dir; // 260 bytes
    char *path;        // 260 bytes
    // Far array of capacity far pointers (offset word, then segment word);
    // slots beyond count are zero.
    mem::far_ptr entries;
};
// The pointers of a list into a path record.
void list_attach(file_list &list, path_record &record);
// The flags word, read and written byte-wise: a packed record may hold it at an odd address.
inline uint16_t path_flags(const file_list &list)
{
    uint16_t v;
    std::memcpy(&v, list.flags, sizeof v);
    return v;
}
inline void set_path_flags(file_list &list, uint16_t flags) { std::memcpy(list.flags, &flags, sizeof flags); }

// path_record flags this code reads or writes.
constexpr uint16_t path_drive_list = 0x0001, path_long_names = 0x0010, path_hidden_shown = 0x0040,
                   path_removable = 0x0080, path_network = 0x0100, path_sort_key = 0x0600, path_sort_name = 0x0000,
                   path_sort_type = 0x0200, path_sort_time = 0x0400, path_sort_size = 0x0600, path_unsorted = 0x0800,
                   path_sort_directories = 0x1000, path_in_archive = 0x4000, path_in_zip = 0x8000;

int list_alloc(file_list &list); // non-zero on success
unsigned list_clear(file_list &list);
void list_free(file_list &list);
unsigned list_read_directory(file_list &list);
void list_sort(file_list &list);
int list_find(const char *name, const file_list &list); // index or -1
// The entry at index (and its flags in *flags when given), or null outside 0 .. count - 1.
mem::far_ptr list_entry_at(const file_list &list, int index, uint16_t *flags = nullptr);
// Stores entry at index (< capacity); count is the caller's.
void list_set_entry(file_list &list, int index, mem::far_ptr entry);
// Appends entry when there is room: non-zero on success.
int list_append(file_list &list, mem::far_ptr entry);
mem::far_ptr list_first_selected(const file_list &list);
mem::far_ptr find_flagged_entry(unsigned count, mem::far_ptr entries);
void list_change_drive(int drive, file_list &list);
