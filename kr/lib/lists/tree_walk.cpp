// The directory walk and the file scan. Both search with the long-name
// services when they are in use, else with a DTA of their own per level.
#include <cstring>

#include "startup.h"
#include "talmora/dos.h"
#include "tree_walk.h"

char walk_path[walk_path_bytes];
char scan_path[walk_path_bytes];
find_data walk_find_data;
int (*walk_directory_hook)(const char *directory) = nullptr;
int (*walk_file_hook)(const char *directory, find_data &found) = nullptr;
const char *walk_file_mask = "*.*";

namespace {

constexpr uint16_t walk_attributes = 0xB7; // everything but volume labels
constexpr uint16_t scan_attributes = 0xF7; // hidden and system files too

bool lfn() { return long_names_active == 0x71; }
bool is_dots(const char *name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

// The short-name result in the long-name record, every other field zero.
void copy_dta(const dos::dta_record &dta, find_data &found)
{
    found = find_data{};
    found.attr = dta.attr;
    found.write_time = uint32_t(dta.date) << 16 | dta.time;
    found.size_low = dta.size;
    std::memcpy(found.long_name, dta.name, sizeof dta.name);
    found.long_name[sizeof dta.name - 1] = 0;
}

// One search over spec, calling each(walk_find_data) for every result until it answers non-zero.
template <typename F>
int each_found(const char *spec, uint16_t attributes, F each)
{
    int r = 0;
    if (lfn()) {
        const int handle = lfn_find_first(spec, attributes, walk_find_data);
        if (handle < 0) return 0;
        do r = each(walk_find_data);
        while (!r && lfn_find_next(handle, walk_find_data) == 0);
        lfn_find_close(handle);
    } else {
        dos::dta_record dta{};
        if (dta_find_first(spec, attributes, dta) != 0) return 0;
        do {
            copy_dta(dta, walk_find_data);
            r = each(walk_find_data);
        } while (!r && dta_find_next(dta) == 0);
    }
    return r;
}

int hook(int (*routine)(const char *)) { return routine ? routine(walk_path) : 0; }

// walk_path holds the directory.
int walk(int order)
{
    if (order & walk_pre_order)
        if (int r = hook(walk_directory_hook)) return r;
    const size_t end = std::strlen(walk_path);
    if (!path_join(walk_path, sizeof walk_path, nullptr, "*.*")) return -1;
    const int r = each_found(walk_path, walk_attributes, [&](find_data &found) {
        if (!(found.attr & dos::attr_directory) || is_dots(found.long_name)) return 0;
        walk_path[end] = 0;
        // A longer path would name another directory: the walk stops instead.
        if (!path_join(walk_path, sizeof walk_path, nullptr, found.long_name)) return -1;
        return walk(order);
    });
    walk_path[end] = 0;
    if (r) return r; // a stop ends the walk here, also before a directory's own post-order hook
    return (order & walk_pre_order) ? 0 : hook(walk_directory_hook);
}

} // namespace

int scan_directory_tree(const char *path, int order)
{
    if (path != walk_path) {
        const size_t n = std::strlen(path);
        if (n >= sizeof walk_path) return set_error(e_nametoolong);
        std::memmove(walk_path, path, n + 1);
    }
    return walk(order);
}

int scan_tree_with_mask(const char *path, const char *mask, int order)
{
    walk_file_mask = mask;
    return scan_directory_tree(path, order);
}

int scan_files(const char *directory)
{
    if (!path_join(scan_path, sizeof scan_path, directory, walk_file_mask ? walk_file_mask : "*.*")) return -1;
    return each_found(scan_path, scan_attributes, [&](find_data &found) {
        if (found.attr & dos::attr_directory) return 0;
        return walk_file_hook ? walk_file_hook(directory, found) : 0;
    });
}
