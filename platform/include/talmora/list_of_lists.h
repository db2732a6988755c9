// The list of lists (21h/52h, ES:BX): the DOS data the programs read.
// Offsets are from ES:BX; the word in front of it is the first MCB.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

namespace lol {

constexpr int first_mcb_at = -2;
constexpr uint16_t max_sector_at = 0x10;    // word: largest sector size
constexpr uint16_t last_drive_at = 0x21;    // byte: LASTDRIVE
constexpr uint16_t nul_device_at = 0x22;    // the NUL device header, head of the device chain
constexpr uint16_t first_umb_mcb_at = 0x66; // word: first MCB in upper memory, FFFFh when none
constexpr uint16_t no_umb = 0xFFFF;

inline mem::far_ptr field(mem::far_ptr lol, int at) { return mem::make_far(lol.seg, uint16_t(lol.off + at)); }
inline uint16_t first_mcb(mem::far_ptr lol) { return mem::peek16(field(lol, first_mcb_at)); }

} // namespace lol
