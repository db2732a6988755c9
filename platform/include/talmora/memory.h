// The machine's memory image: 1 MiB of real-mode memory plus the HMA,
// addressed by segment and offset. Every access is bounds-checked.
#pragma once
#include <cstddef>
#include <cstdint>

namespace mem {

struct far_ptr {
    uint16_t seg = 0;
    uint16_t off = 0;
};

constexpr uint32_t image_size = 0x110000; // 1 MiB + 64 KiB HMA

inline uint32_t linear(far_ptr p) { return (uint32_t(p.seg) << 4) + p.off; }
inline far_ptr make_far(uint16_t seg, uint16_t off) { return far_ptr{seg, off}; }

// Host pointer to len bytes at p, or nullptr when any of them lies outside
// the image. Callers that get nullptr treat it as a corrupt structure.
uint8_t *at(far_ptr p, size_t len);
uint8_t *at_linear(uint32_t lin, size_t len);

// Single values; an access outside the image reads 0 and writes nothing.
uint8_t peek8(far_ptr p);
uint16_t peek16(far_ptr p);
uint32_t peek32(far_ptr p);
void poke8(far_ptr p, uint8_t v);
void poke16(far_ptr p, uint16_t v);
void poke32(far_ptr p, uint32_t v);

// Copies between the image and host memory; false (nothing copied) when out of range.
bool read_bytes(far_ptr p, void *dst, size_t len);
bool write_bytes(far_ptr p, const void *src, size_t len);

} // namespace mem
