// Bounds-checked access to the machine's memory image.
#include "talmora/memory.h"

#include <cstring>

#include "machine_state.h"

namespace mem {

// len is checked against what remains after lin, not as lin + len, so a huge len cannot wrap round
// and pass. lin equal to image_size with len 0 gives a non-null pointer that must not be read.
uint8_t *at_linear(uint32_t lin, size_t len)
{
    if (lin > image_size || len > image_size - lin) return nullptr;
    return machine::st().image + lin;
}

uint8_t *at(far_ptr p, size_t len) { return at_linear(linear(p), len); }

uint8_t peek8(far_ptr p)
{
    const uint8_t *q = at(p, 1);
    return q ? q[0] : 0;
}

uint16_t peek16(far_ptr p)
{
    const uint8_t *q = at(p, 2);
    return q ? uint16_t(q[0] | q[1] << 8) : 0;
}

uint32_t peek32(far_ptr p)
{
    const uint8_t *q = at(p, 4);
    return q ? uint32_t(q[0]) | uint32_t(q[1]) << 8 | uint32_t(q[2]) << 16 | uint32_t(q[3]) << 24 : 0;
}

void poke8(far_ptr p, uint8_t v)
{
    if (uint8_t *q = at(p, 1)) q[0] = v;
}

// A word that does not fit whole is dropped silently: at the image's last byte neither half is
// written, and peek16 there gives 0.
void poke16(far_ptr p, uint16_t v)
{
    if (uint8_t *q = at(p, 2)) {
        q[0] = uint8_t(v);
        q[1] = uint8_t(v >> 8);
    }
}

void poke32(far_ptr p, uint32_t v)
{
    if (uint8_t *q = at(p, 4))
        for (int i = 0; i < 4; i++) q[i] = uint8_t(v >> 8 * i);
}

bool read_bytes(far_ptr p, void *dst, size_t len)
{
    const uint8_t *q = at(p, len);
    if (!q) return false;
    if (len) std::memcpy(dst, q, len);
    return true;
}

bool write_bytes(far_ptr p, const void *src, size_t len)
{
    uint8_t *q = at(p, len);
    if (!q) return false;
    // memmove, since src may itself lie in the image and overlap the target.
    if (len) std::memmove(q, src, len);
    return true;
}

} // namespace mem
