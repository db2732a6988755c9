// The drive rows, the drive classification and making a panel's directory
// current.
#include <cstring>

#include "drives.h"
#include "startup.h"
#include "talmora/dos.h"

// Holds one row per drive letter, indexed by drive number, and brings a panel's path, the current
// drive and the path's removable and network flags into agreement. Start-up fills the rows without
// labels; read_volume_label later adds one, so running drive_table_init again would drop them. A
// panel's path passes through select_drive, which may settle on another drive, then the change of
// directory, then list_classify_path. Where that does not settle the path, panel_set_path replaces
// it with the current directory and classifies again.
drive_row drive_table[drive_count];

static void no_error_box(const char *) {}
// Starts out as a function that does nothing, so it can be called without a null test.
void (*init_directory_error)(const char *path) = no_error_box;

namespace {

constexpr uint16_t drive_row_flags = entry_root_or_drive | entry_volume;
constexpr size_t label_room = 11; // what a volume label holds

int drive_of_letter(char c)
{
    // Clearing bit 5 folds lower case to upper: 'c' (63h) becomes 'C' (43h), drive 2. The range
    // test then rejects what is not a letter.
    const char u = char(c & ~0x20);
    return u >= 'A' && u <= 'Z' ? u - 'A' : -1;
}

// The drive of a path that starts with a letter and a colon, or -1.
int path_drive(const char *path) { return path[0] && path[1] == ':' ? drive_of_letter(path[0]) : -1; }

// Takes the letter from row.size, which must be set first. The longest name is 3 + 11 characters
// and the zero, 15 of the 16 bytes; skipped dots do not count, so "SYSTEMDI.SK" gives "C:
// SYSTEMDISK".
void row_name(drive_row &row, const char *label)
{
    row.name[0] = char('A' + row.size);
    row.name[1] = ':';
    row.name[2] = 0;
    if (!label || !*label) return;
    row.name[2] = ' ';
    // The label as the search gives it (8.3 form, "SYSTEMDI.SK") without its dot, at most 11 characters.
    size_t n = 3;
    for (const char *p = label; *p && n < 3 + label_room; ++p)
        if (*p != '.') row.name[n++] = *p;
    row.name[n] = 0;
}

} // namespace

void drive_table_init()
{
    const uint32_t now = current_dos_datetime();
    for (unsigned d = 0; d < drive_count; ++d) {
        drive_row &row = drive_table[d];
        row = drive_row{};
        row.flags = drive_row_flags;
        row.time = uint16_t(now);
        row.date = uint16_t(now >> 16);
        row.size = d;
        row_name(row, nullptr);
    }
}

void read_volume_label(file_list &list)
{
    char spec[full_path_bytes];
    if (!path_join(spec, sizeof spec, list.path, "*.*")) return;
    dos::dta_record dta{};
    if (dta_find_first(spec, entry_volume, dta) != 0) return;
    do {
        // The search may also return ordinary entries, so the attribute is tested on each. When no
        // label turns up, the row keeps the name it had.
        if (!(dta.attr & entry_volume)) continue;
        const int drive = drive_of_letter(list.path[0]);
        if (drive < 0) return;
        dta.name[sizeof dta.name - 1] = 0;
        row_name(drive_table[drive], dta.name);
        return;
    } while (dta_find_next(dta) == 0);
}

int list_classify_path(file_list &list)
{
    // Both flags are cleared first, so nothing is left over from the path the list held before.
    set_path_flags(list, uint16_t(path_flags(list) & uint16_t(~(path_removable | path_network))));
    const char *path = list.path;
    const int drive = path_drive(path);
    if (drive >= 0) {
        const int kind = get_drive_kind(drive);
        int result;
        switch (kind) {
        case drive_floppy: set_path_flags(list, uint16_t(path_flags(list) | path_removable)); return class_floppy;
        case drive_remote:
            set_path_flags(list, uint16_t(path_flags(list) | path_removable | path_network));
            result = class_network;
            break;
        case drive_substituted: result = class_substituted; break;
        // Other kinds reduce to their low bit: odd is class_local, even is class_none.
        default: return kind & 1;
        }
        // Reached only for remote and substituted drives. The file system's name can add
        // path_network, but the class returned stays the same.
        if (long_names_active == 0x71) {
            const char root[] = {char('A' + drive), ':', '\\', 0};
            char fs_name[32] = "";
            if (get_volume_info(root, fs_name, sizeof fs_name) == 0
                && (!fs_name[0] || std::strncmp(fs_name, "CDFS", 4) == 0))
                set_path_flags(list, uint16_t(path_flags(list) | path_network));
        }
        return result;
    }
    if (path[0] == '\\' && path[1] == '\\') {
        set_path_flags(list, uint16_t(path_flags(list) | path_removable | path_network));
        return class_network;
    }
    return class_none;
}

int panel_set_path(file_list &list)
{
    char dir[full_path_bytes];
    // On failure list.path is left as it was.
    if (!get_current_directory_long(dir, sizeof dir, 0)) return class_none;
    std::memcpy(list.path, dir, std::strlen(dir) + 1);
    return list_classify_path(list);
}

int panel_init_directory(file_list &list)
{
    const int given = path_drive(list.path);
    // From here on the drive may differ from the one in list.path. If the path then cannot be
    // entered, the current directory of the chosen drive takes its place.
    const int drive = select_drive(given >= 0 ? given : get_current_drive());
    set_current_drive(drive);
    char dir[full_path_bytes];
    if (!list.path[0]) {
        if (get_current_directory_long(dir, sizeof dir, 0)) std::memcpy(list.path, dir, std::strlen(dir) + 1);
    } else if (given >= 0 && change_directory(list.path) != 0) {
        // The drive's own current directory, of the drive now current.
        if (get_current_directory_long(dir, sizeof dir, 0)) std::memcpy(list.path, dir, std::strlen(dir) + 1);
    }
    const int kind = list_classify_path(list);
    switch (kind) {
    case class_none: init_directory_error(list.path); return panel_set_path(list);
    case class_local:
    case class_network: return 1;
    // Floppy and substituted drives take their path afresh from the current directory.
    default: return panel_set_path(list);
    }
}

void list_change_drive(int drive, file_list &list)
{
    set_path_flags(list, uint16_t(path_flags(list) & uint16_t(~(path_drive_list | path_in_archive | path_in_zip))));
    // The drive must be set first, because panel_set_path reads the directory of whichever drive
    // is current.
    set_current_drive(drive);
    panel_set_path(list);
}
