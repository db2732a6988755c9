// The EMS driver (expanded memory, version 4.0), as the functions behind its
// int 67h entry, and the records a program reads of it: the driver's device
// header, whose name "EMMXXXX0" lies at offset 0Ah of the segment interrupt
// vector 67h points into, and the 18-byte region record of function 57h.
// Each call returns the status the driver leaves in AH: 00h success, else
// one of the codes below.
#pragma once
#include <cstddef>
#include <cstdint>

#include "talmora/device_header.h"

namespace dos {
struct regs;
}

namespace ems {

constexpr uint32_t page_bytes = 16384; // one logical page
constexpr uint16_t max_pages = 2048;   // 32 MB, what version 4.0 addresses
constexpr uint8_t version_bcd = 0x40;  // 46h: 4.0

// The driver's segment: its device header at offset 0, the int 67h entry
// (the vector's offset) behind it.
constexpr uint16_t driver_seg = 0x0101; // inside the system data block ("SD")
constexpr uint16_t entry_off = 0x0012;  // an IRET; the machine answers for it
constexpr char device_name[device_header::name_bytes + 1] = "EMMXXXX0";
static_assert(device_header::name_at == 0x0A, "the name EMS programs look for at the vector's segment");

enum status : uint8_t {
    ok = 0x00,
    internal_error = 0x80,
    bad_handle = 0x83,
    bad_function = 0x84,      // every function outside the driver's set
    no_handles = 0x85,        // all handles in use
    more_than_exist = 0x87,   // 43h: more pages than the driver has
    more_than_free = 0x88,    // 43h: more pages than are free
    zero_pages = 0x89,        // 43h: BX = 0
    bad_logical_page = 0x8A,  // 57h: a page the handle does not have
    bad_subfunction = 0x8F,   // 57h: AL not 00h (move) or 01h (exchange)
    overlap_moved = 0x92,     // 57h: the regions overlap; the move was made (a warning)
    past_handle_pages = 0x93, // 57h: the region runs past the handle's pages
    offset_past_page = 0x95,  // 57h: an expanded offset of 4000h or more
    length_over_1mb = 0x96,   // 57h
    overlap_exchange = 0x97,  // 57h AL=01h: the regions overlap; nothing exchanged
    bad_memory_type = 0x98,   // 57h: a type other than 0 and 1
    wraps_past_1mb = 0xA2,    // 57h: a conventional region past FFFFFh
};

#pragma pack(push, 1)
// One side of a 57h move: conventional memory (segment:offset) or an
// expanded page of a handle (offset within the logical page). A region may
// run on across pages or segments.
struct region {
    uint8_t type;      // 0 conventional, 1 expanded
    uint16_t handle;   // expanded: the handle; conventional: 0
    uint16_t offset;   // expanded: below 4000h
    uint16_t seg_page; // conventional: the segment; expanded: the logical page
};
struct move_record { // DS:SI of 57h
    uint32_t length; // bytes, at most 1 MB
    region src;
    region dst;
};
#pragma pack(pop)
static_assert(sizeof(region) == 7 && sizeof(move_record) == 18);
constexpr uint16_t length_at = offsetof(move_record, length);
constexpr uint16_t src_at = offsetof(move_record, src);
constexpr uint16_t dst_at = offsetof(move_record, dst);
static_assert(src_at == 0x04 && dst_at == 0x0B);

enum : uint8_t { conventional = 0, expanded = 1 };
enum : uint8_t { op_move = 0, op_exchange = 1 };

// The driver is there (a machine with TALMORA_EMS above 0).
bool installed();

uint8_t status();                                     // 40h
uint8_t version(uint8_t &bcd);                        // 46h: 40h
uint8_t page_counts(uint16_t &free, uint16_t &total); // 42h: BX, DX
uint8_t alloc(uint16_t pages, uint16_t &handle);      // 43h
uint8_t release(uint16_t handle);                     // 45h
uint8_t move(uint8_t op, const move_record &m);       // 57h: AL = op

// int 67h: the function in AH, the status back in AH; any AH outside 40h,
// 42h, 43h, 45h, 46h and 57h answers 84h.
void service(dos::regs &r);

} // namespace ems
