// Sorting a panel's list in place: a Shell sort over the pointer array.
// ".." stays first, directories come before files, and every key falls
// back to the name.
#include <cstring>
#include <utility>

#include "file_list.h"

namespace {

unsigned char fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int compare_folded(const char *a, const char *b)
{
    while (*a && fold(*a) == fold(*b)) ++a, ++b;
    return int(fold(*a)) - int(fold(*b));
}

// Whether the pair (a, b) is out of order and must be swapped; equal names are swapped.
bool name_swaps(const file_entry &a, const file_entry &b) { return compare_folded(a.name, b.name) >= 0; }

bool key_swaps(const file_entry &a, const file_entry &b, uint16_t key)
{
    switch (key) {
    case path_sort_type: {
        const char *x = std::strrchr(a.name, '.'), *y = std::strrchr(b.name, '.');
        if (!x != !y) return x != nullptr; // a name without a dot comes first
        if (x) {
            const int c = compare_folded(x + 1, y + 1);
            if (c) return c > 0;
        }
        break;
    }
    case path_sort_time: { // newer first
        const uint32_t x = uint32_t(a.date) << 16 | a.time, y = uint32_t(b.date) << 16 | b.time;
        if (x != y) return x < y;
        break;
    }
    case path_sort_size: // larger first
        if (a.size != b.size) return a.size < b.size;
        break;
    default: break;
    }
    return name_swaps(a, b);
}

const file_entry *view(uint32_t slot) { return entry_view(mem::make_far(uint16_t(slot >> 16), uint16_t(slot))); }

} // namespace

void list_sort(file_list &list)
{
    const int count = list.count;
    if (count < 2 || is_null(list.entries)) return;
    uint32_t *slots = reinterpret_cast<uint32_t *>(mem::at(list.entries, size_t(count) * 4));
    if (!slots) return;
    const uint16_t key = path_flags(list) & path_sort_key;
    const bool directories_by_key = path_flags(list) & path_sort_directories;
    for (int gap = count / 2; gap > 0; gap /= 2) {
        for (int i = gap; i < count; ++i) {
            for (int j = i - gap; j >= 0; j -= gap) {
                const file_entry *a = view(slots[j]), *b = view(slots[j + gap]);
                if (!a || !b) break;
                if (a->name[0] == '.' && a->name[1] == '.' && !a->name[2]) break; // ".." stays first
                const bool a_dir = a->flags & entry_directory, b_dir = b->flags & entry_directory;
                bool swap;
                if (a_dir != b_dir) {
                    if (!a_dir) std::swap(slots[j], slots[j + gap]);
                    continue;
                }
                if (a_dir && !directories_by_key)
                    swap = name_swaps(*a, *b);
                else
                    swap = key_swaps(*a, *b, key);
                if (!swap) break;
                std::swap(slots[j], slots[j + gap]);
            }
        }
    }
}
