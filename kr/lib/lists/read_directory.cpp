// Filling a panel's list from its directory.
#include <cstring>

#include "drives.h"
#include "file_list.h"

namespace {

// Rebuilds a list from the directory in its path: old entries are freed, the up-directory entry
// goes in first, then the accepted search results. Either the long-name or the DTA search runs,
// and both hand their results to take, which filters them and decides whether reading goes on. The
// search asks for "*.*" and the mask is applied afterwards, so directories get through whatever
// the mask says.
constexpr uint16_t search_hidden_too = 0x37; // read-only, hidden, system, directory, archive
constexpr uint16_t search_no_hidden = 0x35;

bool is_dots(const char *name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

bool is_drive_root(const char *path)
{
    // "C:\" and "c:\" count as a root; "C:" and "C:\DOS" do not.
    return ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && path[2] == '\\' && !path[3];
}

// One search result: leading "." / ".." / volume entries are passed over;
// directories are always taken, files when their name matches the mask.
// False when reading ends here.
bool take(file_list &list, bool &leading, uint8_t attr, const char *name, mem::far_ptr (*make)(const void *),
          const void *record)
{
    if (leading && ((attr & entry_volume) || is_dots(name))) return true;
    // The first ordinary result ends the skipping, even if the mask then rejects it.
    leading = false;
    if (!(attr & entry_directory) && !wildcard_match(name, list.mask)) return true;
    if (list.count >= list.capacity) return false;
    mem::far_ptr e = make(record);
    if (is_null(e)) return false;
    return list_append(list, e) != 0;
}

mem::far_ptr from_dta(const void *r) { return entry_from_dta(*static_cast<const dos::dta_record *>(r), 0); }
mem::far_ptr from_found(const void *r) { return entry_from_find_data(*static_cast<const find_data *>(r), 0); }

} // namespace

unsigned list_read_directory(file_list &list)
{
    list_clear(list);
    mem::far_ptr up = make_updir_entry(is_drive_root(list.path) ? entry_root_or_drive : 0);
    if (is_null(up)) return 0;
    list_append(list, up);
    // Written into the list's own mask, so it stays "*.*" after this read.
    if (!list.mask[0]) std::strcpy(list.mask, "*.*");
    const uint16_t attributes = (path_flags(list) & path_hidden_shown) ? search_hidden_too : search_no_hidden;
    char spec[full_path_bytes];
    if (!path_join(spec, sizeof spec, list.path, "*.*")) return list.count;
    read_volume_label(list);
    bool leading = true;
    if (path_flags(list) & path_long_names) {
        find_data found;
        const int handle = lfn_find_first(spec, attributes, found);
        if (handle < 0) return list.count;
        while (list.count < list.capacity
               && take(list, leading, uint8_t(found.attr), found.long_name, from_found, &found)
               && lfn_find_next(handle, found) == 0) {}
        // Reached from every end of the loop: a full list, a refusal by take or no more results.
        lfn_find_close(handle);
    } else {
        dos::dta_record dta{};
        if (dta_find_first(spec, attributes, dta) != 0) return list.count;
        while (list.count < list.capacity && take(list, leading, dta.attr, dta.name, from_dta, &dta)
               && dta_find_next(dta) == 0) {}
    }
    return list.count;
}
