// The program segment prefix: the 256 bytes in front of every program,
// with its parent, handle table, environment segment and command tail.
#pragma once
#include <cstddef>
#include <cstdint>

#include "talmora/memory.h"

namespace psp {

#pragma pack(push, 1)
struct layout {
    uint8_t int20[2];         // 00h: CD 20
    uint16_t top;             // 02h: first paragraph past the program's memory
    uint8_t reserved_04;      // 04h
    uint8_t call_dispatch[5]; // 05h: far call to the DOS dispatcher (9Ah ...)
    uint32_t terminate;       // 0Ah: int 22h at start
    uint32_t ctrl_break;      // 0Eh: int 23h at start
    uint32_t critical;        // 12h: int 24h at start
    uint16_t parent;          // 16h: parent's PSP (its own for a root program)
    uint8_t jft[20];          // 18h: job file table, FFh = closed
    uint16_t env;             // 2Ch: environment segment (0: none)
    uint32_t ss_sp;           // 2Eh
    uint16_t jft_size;        // 32h
    uint32_t jft_ptr;         // 34h: far pointer to the job file table
    uint32_t previous;        // 38h: previous PSP (FFFFFFFFh)
    uint8_t reserved_3c[4];   // 3Ch
    uint16_t dos_version;     // 40h: version SETVER reports
    uint8_t reserved_42[14];  // 42h
    uint8_t int21_retf[3];    // 50h: CD 21 CB
    uint8_t reserved_53[9];   // 53h
    uint8_t fcb1[16];         // 5Ch
    uint8_t fcb2[20];         // 6Ch
    uint8_t tail_length;      // 80h: command tail length, also the default DTA
    char tail[127];           // 81h: command tail, ended by CR
};
#pragma pack(pop)
static_assert(sizeof(layout) == 256);

constexpr uint16_t top_at = offsetof(layout, top);
constexpr uint16_t call_dispatch_at = offsetof(layout, call_dispatch);
constexpr uint16_t terminate_at = offsetof(layout, terminate);
constexpr uint16_t ctrl_break_at = offsetof(layout, ctrl_break);
constexpr uint16_t critical_at = offsetof(layout, critical);
constexpr uint16_t parent_at = offsetof(layout, parent);
constexpr uint16_t jft_at = offsetof(layout, jft);
constexpr uint16_t env_at = offsetof(layout, env);
constexpr uint16_t jft_size_at = offsetof(layout, jft_size);
constexpr uint16_t jft_ptr_at = offsetof(layout, jft_ptr);
constexpr uint16_t previous_at = offsetof(layout, previous);
constexpr uint16_t dos_version_at = offsetof(layout, dos_version);
constexpr uint16_t fcb1_at = offsetof(layout, fcb1);
constexpr uint16_t fcb2_at = offsetof(layout, fcb2);
constexpr uint16_t tail_length_at = offsetof(layout, tail_length);
constexpr uint16_t tail_at = offsetof(layout, tail);
static_assert(env_at == 0x2C && jft_at == 0x18 && fcb1_at == 0x5C && tail_at == 0x81);

constexpr uint16_t bytes = sizeof(layout);
constexpr uint16_t paragraphs = bytes / 16;
constexpr unsigned jft_entries = sizeof(layout::jft);
constexpr uint8_t jft_closed = 0xFF;
constexpr unsigned fcb_bytes = 16;                      // what EXEC copies of each FCB
constexpr unsigned tail_max = sizeof(layout::tail) - 1; // text before the CR

inline uint16_t parent(uint16_t seg) { return mem::peek16(mem::make_far(seg, parent_at)); }
inline void set_parent(uint16_t seg, uint16_t parent) { mem::poke16(mem::make_far(seg, parent_at), parent); }
inline uint16_t env(uint16_t seg) { return mem::peek16(mem::make_far(seg, env_at)); }
inline void set_env(uint16_t seg, uint16_t env) { mem::poke16(mem::make_far(seg, env_at), env); }
inline uint16_t top(uint16_t seg) { return mem::peek16(mem::make_far(seg, top_at)); }
inline uint8_t tail_length(uint16_t seg) { return mem::peek8(mem::make_far(seg, tail_length_at)); }
// The length byte of the command tail (80h), where the default DTA lies too.
inline mem::far_ptr tail_record(uint16_t seg) { return mem::make_far(seg, tail_length_at); }
inline mem::far_ptr tail_text(uint16_t seg) { return mem::make_far(seg, tail_at); }
inline mem::far_ptr jft(uint16_t seg) { return mem::make_far(seg, jft_at); }

} // namespace psp
