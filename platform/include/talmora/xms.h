// The XMS driver (extended memory blocks), as the functions behind its
// entry point. Each call returns 0 for AX = 0001h, otherwise the error code
// the driver leaves in BL (A0h no memory, A1h no handles, A2h bad handle,
// A3h-A7h bad move record, ABh block locked, ...).
#pragma once
#include <cstdint>

namespace xms {

#pragma pack(push, 1)
struct move_descriptor { // 0Bh
    uint32_t length;     // bytes, even
    uint16_t src_handle; // 0: conventional memory, src_offset = segment << 16 | offset
    uint32_t src_offset;
    uint16_t dst_handle;
    uint32_t dst_offset;
};
#pragma pack(pop)
static_assert(sizeof(move_descriptor) == 16);

bool installed();                                             // int 2Fh 4300h: AL = 80h
uint16_t version();                                           // 00h: 0300h
uint8_t query_free(uint16_t &largest_kb, uint16_t &total_kb); // 08h
uint8_t alloc(uint16_t kb, uint16_t &handle);                 // 09h
uint8_t free(uint16_t handle);                                // 0Ah
uint8_t move(const move_descriptor &m);                       // 0Bh
uint8_t lock(uint16_t handle, uint32_t &address);             // 0Ch
uint8_t unlock(uint16_t handle);                              // 0Dh
// 0Eh: lock count, free handles left, size in KB.
uint8_t handle_info(uint16_t handle, uint8_t &locks, uint8_t &free_handles, uint16_t &kb);
uint8_t realloc(uint16_t handle, uint16_t kb); // 0Fh

} // namespace xms
