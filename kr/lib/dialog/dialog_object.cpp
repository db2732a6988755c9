// The dialog object's records in the machine's memory and the template's head.
#include <cstring>

#include "dialog.h"

mem::far_ptr far_of(const void *p)
{
    const uint8_t *base = mem::at_linear(0, 1);
    const uint8_t *q = static_cast<const uint8_t *>(p);
    if (!p || q < base || q >= base + mem::image_size) return {};
    const uint32_t lin = uint32_t(q - base);
    return mem::make_far(uint16_t(lin >> 4), uint16_t(lin & 15));
}

uint8_t *item_data(const dialog_item &it, size_t bytes)
{
    if (it.data.seg == 0 && it.data.off == 0) return nullptr;
    return mem::at(it.data, bytes ? bytes : 1);
}

char *item_text(const dialog_item &it)
{
    uint8_t *p = item_data(it);
    if (!p) return nullptr;
    // The text must end inside the machine's memory.
    const uint32_t lin = mem::linear(it.data);
    if (!std::memchr(p, 0, mem::image_size - lin)) return nullptr;
    return reinterpret_cast<char *>(p);
}

dialog_item *dialog_items(const dialog_object &d)
{
    return reinterpret_cast<dialog_item *>(mem::at(d.items, size_t(d.count) * sizeof(dialog_item)));
}

bios::cell *dialog_buffer(const dialog_object &d)
{
    return reinterpret_cast<bios::cell *>(mem::at(d.buffer, window_buffer_size(d.flags, d.rect)));
}

int window_show_record(dialog_object &d)
{
    if (!window_show(dialog_buffer(d), d.flags, d.rect)) return 0;
    d.flags |= window_visible;
    return 1;
}

int window_hide_record(dialog_object &d)
{
    if (!window_hide(dialog_buffer(d), d.flags, d.rect)) return 0;
    d.flags &= uint16_t(~window_visible);
    return 1;
}

namespace {
uint8_t byte_at(const dialog_template &t, unsigned i) { return t.bytes && i < t.size ? t.bytes[i] : 0; }
} // namespace

uint16_t template_memory_size(const dialog_template &t) { return uint16_t(byte_at(t, 0) | byte_at(t, 1) << 8); }
uint16_t template_flags(const dialog_template &t) { return uint16_t(byte_at(t, 2) | byte_at(t, 3) << 8); }
uint8_t template_count(const dialog_template &t) { return byte_at(t, 4); }
window_rect template_rect(const dialog_template &t)
{
    return window_rect{byte_at(t, 6), byte_at(t, 7), byte_at(t, 8), byte_at(t, 9)};
}
