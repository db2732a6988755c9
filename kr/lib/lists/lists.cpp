// A panel's list: a far array of far pointers to entries.
#include <cstring>

#include "file_list.h"

namespace {

// Keeps entries in a far array of 4-byte slots, each holding a far pointer with its segment in the
// high word and its offset in the low word. list_alloc has to succeed before list_append can store
// anything. Clearing frees the entries but keeps the array, while list_free gives up both.
constexpr unsigned slot_bytes = 4;

mem::far_ptr slot_address(const file_list &list, unsigned index)
{
    // The offset is cut to 16 bits and the segment stays put, so the array has to fit in one
    // segment: 16384 slots when it begins at offset 0.
    return mem::make_far(list.entries.seg, uint16_t(list.entries.off + index * slot_bytes));
}

mem::far_ptr get_slot(const file_list &list, unsigned index)
{
    const uint32_t d = mem::peek32(slot_address(list, index));
    return mem::make_far(uint16_t(d >> 16), uint16_t(d));
}

void put_slot(file_list &list, unsigned index, mem::far_ptr entry)
{
    mem::poke32(slot_address(list, index), uint32_t(entry.seg) << 16 | entry.off);
}

} // namespace

void list_attach(file_list &list, path_record &record)
{
    // The word's own address, not a reference to a packed field.
    list.flags = reinterpret_cast<uint16_t *>(reinterpret_cast<uint8_t *>(&record) + offsetof(path_record, flags));
    // These point at the record's own buffers, so the record has to outlive the list, and a write
    // through list.mask reaches it.
    list.mask = record.mask;
    list.archive = record.archive;
    list.archive_dir = record.archive_dir;
    list.path = record.path;
}

int list_alloc(file_list &list)
{
    const uint32_t bytes = uint32_t(list.capacity) * slot_bytes;
    list.entries = far_malloc(bytes);
    if (is_null(list.entries)) return 0;
    // Zeroed slots read as null pointers, which is how list_clear tells unused slots from entries
    // to free.
    if (uint8_t *p = mem::at(list.entries, bytes)) std::memset(p, 0, bytes);
    return 1;
}

unsigned list_clear(file_list &list)
{
    list.count = 0;
    if (is_null(list.entries)) return 0;
    unsigned freed = 0;
    // Runs over the capacity, not the count, since list_set_entry may fill slots past the count.
    for (unsigned i = list.capacity; i-- > 0;) {
        mem::far_ptr e = get_slot(list, i);
        if (is_null(e)) continue;
        far_free(e);
        // A nulled slot keeps a second clear from freeing the entry again.
        put_slot(list, i, {});
        ++freed;
    }
    return freed;
}

void list_free(file_list &list)
{
    list_clear(list);
    if (!is_null(list.entries)) far_free(list.entries);
    list.entries = {};
}

mem::far_ptr list_entry_at(const file_list &list, int index, uint16_t *flags)
{
    // A bad index returns null and leaves *flags unwritten.
    if (index < 0 || index >= list.count || is_null(list.entries)) return {};
    mem::far_ptr e = get_slot(list, unsigned(index));
    if (flags) {
        const file_entry *v = entry_view(e);
        *flags = v ? v->flags : 0;
    }
    return e;
}

void list_set_entry(file_list &list, int index, mem::far_ptr entry)
{
    if (index < 0 || index >= list.capacity || is_null(list.entries)) return;
    // The previous pointer is overwritten without being freed, and the count does not change.
    put_slot(list, unsigned(index), entry);
}

int list_append(file_list &list, mem::far_ptr entry)
{
    if (list.count >= list.capacity || is_null(list.entries)) return 0;
    put_slot(list, list.count++, entry);
    return 1;
}

int list_find(const char *name, const file_list &list)
{
    for (int i = 0; i < list.count; ++i) {
        const file_entry *e = entry_view(get_slot(list, unsigned(i)));
        if (!e) continue;
        const char *a = e->name, *b = name;
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        while (*a && fold(*a) == fold(*b)) ++a, ++b;
        // Both names have to end together, so "READ" does not find "README".
        if (!*a && !*b) return i;
    }
    return -1;
}

mem::far_ptr find_flagged_entry(unsigned count, mem::far_ptr entries)
{
    for (unsigned i = 0; i < count; ++i) {
        const uint32_t d = mem::peek32(mem::make_far(entries.seg, uint16_t(entries.off + i * slot_bytes)));
        const mem::far_ptr e = mem::make_far(uint16_t(d >> 16), uint16_t(d));
        const file_entry *v = entry_view(e);
        if (v && (v->flags & entry_selected)) return e;
    }
    return {};
}

mem::far_ptr list_first_selected(const file_list &list)
{
    if (is_null(list.entries)) return {};
    return find_flagged_entry(list.count, list.entries);
}
