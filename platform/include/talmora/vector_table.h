// The interrupt vector table at 0000:0000, one far pointer (offset word,
// then segment word) per interrupt.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

namespace ivt {

constexpr unsigned entry_bytes = 4;
inline mem::far_ptr entry(uint8_t n) { return mem::make_far(0, uint16_t(entry_bytes * n)); }
// A vector as the table holds it: segment in the high word.
inline uint32_t pack(mem::far_ptr p) { return uint32_t(p.seg) << 16 | p.off; }
inline mem::far_ptr unpack(uint32_t v) { return mem::make_far(uint16_t(v >> 16), uint16_t(v)); }

} // namespace ivt
