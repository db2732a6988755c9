// Entries: far-heap blocks of exactly the size their name needs.
#include <cstring>

#include "file_list.h"
#include "text.h"

namespace {

constexpr uint32_t size_saturated = 0xFFFFFFFFu;
constexpr uint16_t updir_flags = entry_directory | entry_not_selectable;

bool is_updir(const char *name) { return name[0] == '.' && name[1] == '.' && !name[2]; }

mem::far_ptr entry_alloc(uint16_t flags, uint32_t size, uint16_t time, uint16_t date, const char *name, unsigned extra)
{
    const size_t n = std::strlen(name);
    const uint32_t bytes = uint32_t(file_entry_header + n + 1 + extra);
    mem::far_ptr p = far_malloc(bytes);
    if (is_null(p)) return p;
    uint8_t *block = mem::at(p, bytes);
    if (!block) return {};
    std::memset(block, 0, bytes);
    file_entry *e = reinterpret_cast<file_entry *>(block);
    e->flags = flags;
    e->time = time;
    e->date = date;
    e->size = size;
    std::memcpy(e->name, name, n + 1);
    return p;
}

} // namespace

file_entry *entry_view(mem::far_ptr entry)
{
    if (is_null(entry)) return nullptr;
    return reinterpret_cast<file_entry *>(mem::at(entry, file_entry_header + 1));
}

archive_member_fields *member_fields(mem::far_ptr entry)
{
    file_entry *e = entry_view(entry);
    if (!e) return nullptr;
    const size_t n = std::strlen(e->name);
    return reinterpret_cast<archive_member_fields *>(
        mem::at(mem::make_far(entry.seg, uint16_t(entry.off + file_entry_header + n + 1)), archive_member_bytes));
}

mem::far_ptr list_entry_new(uint16_t flags, uint32_t size, uint16_t time, uint16_t date, const char *name)
{
    return entry_alloc(flags, size, time, date, name, 0);
}

mem::far_ptr archive_entry_new(uint16_t flags, uint32_t size, uint16_t time, uint16_t date, const char *name)
{
    return entry_alloc(flags, size, time, date, name, archive_member_bytes);
}

mem::far_ptr make_updir_entry(uint16_t extra)
{
    const uint32_t now = current_dos_datetime();
    return list_entry_new(uint16_t(extra | updir_flags), 0, uint16_t(now), uint16_t(now >> 16), "..");
}

mem::far_ptr entry_from_dta(const dos::dta_record &dta, uint16_t extra)
{
    char name[sizeof dta.name];
    std::memcpy(name, dta.name, sizeof name);
    name[sizeof name - 1] = 0;
    uint16_t flags = uint16_t(dta.attr | extra);
    if (!(dta.attr & entry_directory)) {
        // A hidden or system file keeps its first letter as stored: "Io.sys".
        string_lower((dta.attr & (entry_hidden | entry_system)) && name[0] ? name + 1 : name);
    }
    if (is_updir(name)) flags |= entry_not_selectable;
    // DOS gives FFFFFFFFh for any size it cannot hold: the real size is not known.
    if (dta.size == size_saturated) flags |= entry_size_saturated;
    return list_entry_new(flags, dta.size, dta.time, dta.date, name);
}

mem::far_ptr entry_from_find_data(const find_data &found, uint16_t extra)
{
    uint16_t flags = uint16_t((((extra & 0xFF) | found.attr) & entry_attributes) | (extra & 0xFF00));
    uint32_t size = found.size_low;
    if (found.size_high) {
        // A size past 4 GiB is not cut to its low bits: copying that many
        // bytes would silently truncate the file.
        size = size_saturated;
        flags |= entry_size_saturated;
    }
    // Format 1 gives DOS time in the low word and the date in the high word.
    const uint64_t stamp = (found.attr & entry_directory) ? found.creation_time : found.write_time;
    if (is_updir(found.long_name)) flags |= entry_not_selectable;
    return list_entry_new(flags, size, uint16_t(stamp), uint16_t(stamp >> 16), found.long_name);
}

int list_entry_toggle(mem::far_ptr entry)
{
    file_entry *e = entry_view(entry);
    if (!e || (e->flags & entry_not_selectable)) return 0;
    e->flags ^= entry_selected;
    return 1;
}

int list_entry_select(mem::far_ptr entry)
{
    file_entry *e = entry_view(entry);
    if (!e || (e->flags & entry_not_selectable)) return 0;
    e->flags |= entry_selected;
    return 1;
}

int entry_size_unknown(mem::far_ptr entry)
{
    file_entry *e = entry_view(entry);
    if (!e || !(e->flags & entry_size_saturated)) return 0;
    set_error(e_fbig);
    return 1;
}
