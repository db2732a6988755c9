// Check-box ticks (or any item flag) as the bits of one 32-bit value.
#include "dialog.h"

void checkbox_bits_write(dialog_item *items, unsigned count, uint16_t mask, uint32_t value)
{
    for (unsigned k = 0; k < count && k < 32; k++) {
        items[k].flags &= uint16_t(~mask);
        if (value >> k & 1) items[k].flags |= mask;
    }
}

uint32_t checkbox_bits_read(const dialog_item *items, unsigned count, uint16_t mask)
{
    uint32_t value = 0;
    for (unsigned k = 0; k < count && k < 32; k++)
        if (items[k].flags & mask) value |= uint32_t(1) << k;
    return value;
}
