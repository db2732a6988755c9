// Dialogs built in code: the same block as a loaded template's.
#include <cstring>

#include "box_dialog.h"
#include "dos_layer.h"

dialog_object *dialog_build(window_rect r, uint16_t flags, unsigned count, uint8_t attribute, const char *title)
{
    // Fitted before anything is sized, because the buffer's size and the stored rect must come
    // from the same rectangle.
    r = window_fit(r);
    const uint32_t buffer_at = sizeof(dialog_object) + sizeof(dialog_item) * count;
    const uint32_t size = buffer_at + window_buffer_size(flags, r);
    const mem::far_ptr block = far_malloc(size);
    uint8_t *p = is_null(block) ? nullptr : mem::at(block, size);
    if (!p) return nullptr;
    std::memset(p, 0, size);
    auto *d = reinterpret_cast<dialog_object *>(p);
    // window_visible is masked out even if the caller passes it, as nothing is on the screen yet.
    d->flags = uint16_t((flags & ~window_visible) | window_open_flag | window_own_buffer | window_free_block);
    // Stored in eight bits, so count must not exceed 255.
    d->count = uint8_t(count);
    d->rect = r;
    d->items = far_of(p + sizeof(dialog_object));
    d->buffer = far_of(p + buffer_at);
    window_open(r, d->flags, attribute, title, dialog_buffer(*d));
    return d;
}

// The cells lie inside the dialog's own block, so the result must not outlive it.
cell_buffer dialog_cells(dialog_object *d) { return cell_buffer{dialog_buffer(*d), d->rect.cols, d->rect.rows}; }
