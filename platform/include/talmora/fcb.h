// The file control block, as 29h fills it and EXEC copies it into a
// program's PSP (5Ch and 6Ch).
#pragma once
#include <cstdint>

namespace dos {

#pragma pack(push, 1)
struct fcb_record { // 37 bytes; an unopened one uses the first 12
    uint8_t drive;  // 0 = the default drive, 1 = A:
    char name[8];   // blank-padded, upper case
    char ext[3];
    uint16_t current_block;
    uint16_t record_size;
    uint32_t file_size;
    uint16_t date, time;
    uint8_t reserved[8];
    uint8_t current_record;
    uint32_t random_record;
};
#pragma pack(pop)
static_assert(sizeof(fcb_record) == 37);

} // namespace dos
