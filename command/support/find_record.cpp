// The shell's search record over the long-name and the classic find services.
#include "find_record.h"

#include <cstring>

// The classic search runs in the program's transfer area; the record's head
// has the same layout, so its state is carried in the record between calls
// and several searches can be open at once. The area's own bytes are put back.
static dos::err classic_call(find_record &record, const char *pattern, uint8_t attr_mask)
{
    constexpr size_t dta_size = sizeof(dos::dta_record);
    mem::far_ptr dta = dos::get_dta();
    uint8_t *area = mem::at(dta, dta_size);
    if (!area) return 8;
    uint8_t saved[dta_size];
    std::memcpy(saved, area, dta_size);
    std::memcpy(area, &record, dta_size);
    dos::err e = pattern ? dos::find_first(pattern, attr_mask) : dos::find_next();
    if (!e) {
        dos::dta_record found;
        std::memcpy(&found, area, dta_size);
        std::memcpy(record.reserved, found.reserved, sizeof record.reserved);
        record.attr = found.attr;
        record.time = found.time;
        record.date = found.date;
        record.size = found.size;
        std::memset(record.name, 0, sizeof record.name);
        std::memcpy(record.name, found.name, sizeof found.name);
        record.name[sizeof found.name - 1] = '\0';
    }
    std::memcpy(area, saved, dta_size);
    return e;
}

void lfn_find_copy(find_record &record, const dos::lfn_find_data &found)
{
    // DOS date format: time in the low word, date in the high word of each stamp
    uint16_t stamps[4] = {uint16_t(found.creation_time), uint16_t(found.creation_time >> 16),
                          uint16_t(found.access_time), uint16_t(found.access_time >> 16)};
    std::memcpy(record.reserved, stamps, sizeof stamps);
    record.attr = uint8_t(found.attr);
    record.time = uint16_t(found.write_time);
    record.date = uint16_t(found.write_time >> 16);
    record.size = found.size_low;
    std::memcpy(record.name, found.long_name, sizeof record.name);
    record.name[sizeof record.name - 1] = '\0';
}

int find_first(const std::string &pattern, find_record &record, uint8_t attr_mask)
{
    record.lfn_search = 0;
    record.lfn_handle = 0;
    if (lfn_enabled) {
        dos::lfn_find_data found{};
        uint16_t handle;
        if (dos::lfn_find_first(pattern.c_str(), attr_mask, 0, 1, found, handle) == 0) {
            record.lfn_handle = handle;
            record.lfn_search = 1;
            lfn_find_copy(record, found);
            return 0;
        }
    }
    if (dos::err e = classic_call(record, pattern.c_str(), attr_mask)) return set_dos_error(e);
    return 0;
}

// A record follows the search it belongs to, even when LFN changed since it began.
int find_next(find_record &record)
{
    if (record.lfn_search) {
        dos::lfn_find_data found{};
        if (dos::err e = dos::lfn_find_next(record.lfn_handle, 1, found)) return set_dos_error(e);
        lfn_find_copy(record, found);
        return 0;
    }
    if (dos::err e = classic_call(record, nullptr, 0)) return set_dos_error(e);
    return 0;
}

int find_close(find_record &record)
{
    if (!record.lfn_search) return 0;
    record.lfn_search = 0;
    if (dos::err e = dos::lfn_find_close(record.lfn_handle)) return set_dos_error(e);
    return 0;
}
