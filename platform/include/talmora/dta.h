// The disk transfer area of 4Eh/4Fh and the find record of 714Eh/714Fh.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dos {

// The 43-byte DTA layout of 4Eh/4Fh.
#pragma pack(push, 1)
struct dta_record {
    uint8_t reserved[21]; // search state
    uint8_t attr;
    uint16_t time;
    uint16_t date;
    uint32_t size;
    char name[13]; // 8.3 name, NUL-terminated
};
// The 318-byte record of 714Eh/714Fh.
struct lfn_find_data {
    uint32_t attr;
    uint64_t creation_time; // SI=1: DOS time in low word, date in high word
    uint64_t access_time;
    uint64_t write_time;
    uint32_t size_high;
    uint32_t size_low;
    uint8_t reserved[8];
    char long_name[260];
    char short_name[14]; // empty when the long name is itself a valid 8.3 name
};
#pragma pack(pop)
static_assert(sizeof(dta_record) == 43);
static_assert(sizeof(lfn_find_data) == 318);

constexpr uint16_t dta_attr_at = offsetof(dta_record, attr);
constexpr uint16_t dta_name_at = offsetof(dta_record, name);
static_assert(dta_attr_at == 0x15 && dta_name_at == 0x1E);

} // namespace dos
