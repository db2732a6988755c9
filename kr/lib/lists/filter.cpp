// The tests of the filter in force.
#include <cstring>

#include "filter.h"

// Tests directory entries and search results against one shared filter; both kinds are reduced to
// flags, date, size and name and go through passes. The conditions are joined by "and", and the
// first that fails decides.
filter_record *active_filter = nullptr;

namespace {

int passes(uint16_t flags, uint16_t date, uint32_t size, const char *name)
{
    const filter_record *f = active_filter;
    if (!f) return 1;
    if (date < f->earliest_date) return 0;
    // A zero upper bound, here and for the size, means no limit.
    if (f->latest_date && date > f->latest_date) return 0;
    if (size < f->smallest_size) return 0;
    if (f->largest_size && size > f->largest_size) return 0;
    // Each bit set in flags must also be in the mask: flags 21h against mask 20h is refused.
    if ((flags & f->attribute_mask) != flags) return 0;
    if (f->include[0] && !mask_list_match(f->include, name)) return 0;
    if (f->exclude[0] && mask_list_match(f->exclude, name)) return 0;
    return 1;
}

} // namespace

int mask_list_match(const char *masks, const char *name)
{
    char word[sizeof filter_record::include];
    const char *p = masks;
    for (;;) {
        const char *end = std::strchr(p, ' ');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        // A mask too long for word is skipped and cannot match.
        if (n < sizeof word) {
            std::memcpy(word, p, n);
            word[n] = 0;
            if (n ? wildcard_match(name, word) : !name[0]) return 1;
        }
        if (!end) return 0;
        p = end + 1;
    }
}

int filter_match_entry(mem::far_ptr entry)
{
    const file_entry *e = entry_view(entry);
    if (!e) return active_filter ? 0 : 1;
    return passes(e->flags, e->date, e->size, e->name);
}

int filter_match_find_data(const find_data &found)
{
    const uint16_t date = uint16_t(found.write_time >> 16);
    // A size past 4 GiB is larger than any bound.
    const uint32_t size = found.size_high ? 0xFFFFFFFFu : found.size_low;
    return passes(uint16_t(found.attr), date, size, found.long_name);
}
