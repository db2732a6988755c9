// Loading a dialog from its template into one far heap block, running it
// through the dialog loop, and closing it.
#include <cstring>

#include "dialog.h"
#include "dos_layer.h"

namespace {

constexpr uint16_t loader_flags = window_open_flag | window_own_buffer | window_free_block;

// The block's size from the template's fields: head, items, save buffer
// and data areas; 0 when the template is too short for its items.
uint32_t block_size(const dialog_template &t)
{
    const unsigned n = template_count(t);
    if (!t.bytes || t.size < template_head_bytes + template_item_bytes * n) return 0;
    uint32_t size =
        sizeof(dialog_object) + sizeof(dialog_item) * n + window_buffer_size(template_flags(t), template_rect(t));
    for (unsigned k = 0; k < n; k++) size += 16u * t.bytes[template_head_bytes + template_item_bytes * k + 2];
    return size;
}

// Both planes of the template into the dialog's buffer: attributes, then characters.
void unpack_picture(dialog_object &d, const dialog_template &t)
{
    const size_t planes = template_head_bytes + template_item_bytes * size_t(d.count);
    const unsigned cells = unsigned(d.rect.cols) * d.rect.rows;
    bios::cell *buffer = dialog_buffer(d);
    if (!buffer || planes > t.size) return;
    const uint8_t *src = t.bytes + planes;
    const size_t left = t.size - planes;
    const size_t used = unpack_attributes(src, left, buffer, cells, template_flags(t) & window_colour_indexes);
    unpack_chars(src + used, left - used, buffer, cells);
}

} // namespace

dialog_object *dialog_load(dialog_template &t)
{
    const uint32_t needed = block_size(t);
    if (!needed) return nullptr;
    // The memory size may ask for more (a line window the application widens).
    const uint32_t size = template_memory_size(t) > needed ? template_memory_size(t) : needed;
    const mem::far_ptr block = far_malloc(size);
    uint8_t *p = is_null(block) ? nullptr : mem::at(block, size);
    if (!p) return nullptr;
    std::memset(p, 0, size);

    auto *d = reinterpret_cast<dialog_object *>(p);
    d->flags = uint16_t(template_flags(t) | loader_flags);
    d->flags &= uint16_t(~window_visible);
    d->count = template_count(t);
    d->current = t.bytes[5];
    // A position saved on a taller or wider screen comes back onto this one.
    d->rect = window_fit(template_rect(t));
    const uint32_t base = mem::linear(block);
    auto far_at = [base](uint32_t offset) {
        const uint32_t lin = base + offset;
        return mem::make_far(uint16_t(lin >> 4), uint16_t(lin & 15));
    };
    d->items = far_at(sizeof(dialog_object));
    const uint32_t buffer_at = sizeof(dialog_object) + sizeof(dialog_item) * d->count;
    d->buffer = far_at(buffer_at);

    uint32_t data_at = buffer_at + window_buffer_size(d->flags, d->rect);
    dialog_item *items = dialog_items(*d);
    for (unsigned k = 0; k < d->count; k++) {
        const uint8_t *src = t.bytes + template_head_bytes + template_item_bytes * k;
        dialog_item &it = items[k];
        it.flags = uint16_t(src[0] | src[1] << 8);
        it.size = src[2];
        it.hotkey = src[3];
        it.rect = window_rect{src[4], src[5], src[6], src[7]};
        if (it.size) {
            it.data = far_at(data_at);
            data_at += 16u * it.size;
        }
    }
    unpack_picture(*d, t);
    return d;
}

int dialog_run(dialog_object *d, dialog_template &t)
{
    if (!d) return 0;
    const int result = dialog_event_loop(d);
    if (t.bytes && t.size >= template_head_bytes) {
        t.bytes[6] = d->rect.x;
        t.bytes[7] = d->rect.y;
    }
    return result;
}

void dialog_close(dialog_object *d)
{
    if (!d) return;
    window_hide_record(*d);
    if (d->flags & window_free_block) {
        far_free(far_of(d));
        return;
    }
    if (!(d->flags & window_own_buffer)) {
        far_free(d->buffer);
        d->buffer = {};
    }
    d->flags &= uint16_t(~window_open_flag);
}

int dialog_modal(dialog_template &t)
{
    dialog_object *d = dialog_load(t);
    if (!d) return 0;
    const int result = dialog_run(d, t);
    dialog_close(d);
    return result;
}

int dialog_run_and_close(dialog_object *d)
{
    if (!d) return 0;
    const int result = dialog_event_loop(d);
    dialog_close(d);
    return result;
}

void dialog_reload_image(dialog_object *d, const dialog_template &t)
{
    if (!d || !(d->flags & window_open_flag)) return;
    const bool was_visible = d->flags & window_visible;
    window_hide_record(*d);
    unpack_picture(*d, t);
    dialog_paint_items(d);
    if (was_visible) window_show_record(*d);
}
