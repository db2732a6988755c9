// The country records DOS hands out (21h/38h and 21h/65h), in their byte
// layouts. Far pointers inside them are DOS dwords: offset low, segment high.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

namespace dos {

#pragma pack(push, 1)
// 38h's 34-byte record, also the tail of 6501h's reply.
struct country_record {
    uint16_t date_order; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char currency[5];    // ASCIZ
    char thousands[2];   // ASCIZ, likewise the separators below
    char decimal[2];
    char date_separator[2];
    char time_separator[2];
    uint8_t currency_format; // bit 0 symbol follows, bit 1 blank between, bit 2 symbol replaces the decimal point
    uint8_t currency_digits;
    uint8_t time_format; // bit 0: the 24-hour clock
    uint32_t case_map;   // far procedure upper-casing AL (80h and above)
    char list_separator[2];
    uint8_t reserved[10];
};

// 6501h: the record with its header.
struct ext_country_reply {
    uint8_t id;    // 01h
    uint16_t size; // of what follows (38)
    uint16_t country;
    uint16_t code_page;
    country_record record;
};

// 6502h-6507h: the id and a far pointer to the table in DOS's memory.
struct country_table_reply {
    uint8_t id;
    uint32_t table;
};

// The file-name character table 6505h points at.
struct filename_char_table {
    uint16_t size; // of what follows (22)
    uint8_t one;   // 01h
    uint8_t lowest;
    uint8_t highest;
    uint8_t zero; // 00h
    uint8_t first_excluded;
    uint8_t last_excluded;
    uint8_t two; // 02h
    uint8_t illegal_count;
    char illegal[14];
};
#pragma pack(pop)
static_assert(sizeof(country_record) == 34);
static_assert(sizeof(ext_country_reply) == 41);
static_assert(sizeof(country_table_reply) == 5);
static_assert(sizeof(filename_char_table) == 24);

// Ids of 65h's sub-functions.
enum : uint8_t {
    country_general = 0x01,
    country_upper_table = 0x02,
    country_lower_table = 0x03,
    country_filename_upper_table = 0x04,
    country_filename_chars = 0x05,
    country_collating_table = 0x06,
    country_dbcs_table = 0x07,
};

// A DOS dword far pointer as the machine's far pointer.
inline mem::far_ptr far_of_dword(uint32_t d) { return mem::make_far(uint16_t(d >> 16), uint16_t(d)); }

} // namespace dos
