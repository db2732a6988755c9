// The editors' line stores. In expanded memory a store is one handle's
// pages, reached through a 16-KB window in conventional memory that every
// editor shares: the window holds one page of one handle at a time and is
// written back before another page comes in. In far memory a store is one
// 256-KB block.
#include <cstring>

#include "dos_layer.h"
#include "editor.h"
#include "ems.h"
#include "setup_block.h"

uint16_t ems_window_handle = ems_no_handle, ems_window_page = ems_no_handle;

namespace {

constexpr unsigned max_lines = 65535;
mem::far_ptr window_block{}; // kept for the program's life once allocated
mem::far_ptr window_start{};

uint8_t *window_bytes() { return mem::at(window_start, ems_page_bytes); }

bool window_ready()
{
    if (!is_null(window_block)) return true;
    window_block = malloc_paragraphs(0x402);
    if (is_null(window_block)) return false;
    // Paragraph-aligned at offset 0, so the whole page lies in one segment.
    window_start = mem::make_far(uint16_t(window_block.seg + (window_block.off + 15u) / 16u), 0);
    return true;
}

bool write_back()
{
    if (ems_window_handle == ems_no_handle || ems_window_page == ems_no_handle) return true;
    return ems_move_from(ems_window_handle, ems_window_page, window_start) == 0;
}

char *ems_slot(edit_object &o, unsigned index)
{
    if (!window_ready()) return nullptr;
    const uint32_t offset = uint32_t(index) * o.line_size;
    const uint16_t page = uint16_t(offset / ems_page_bytes);
    if (ems_window_handle != o.ems_handle) {
        if (!write_back()) return nullptr;
        ems_window_handle = o.ems_handle;
        ems_window_page = ems_no_handle;
    }
    if (ems_window_page != page) {
        if (!write_back()) return nullptr;
        ems_window_page = ems_no_handle;
        if (ems_move_to(o.ems_handle, page, window_start) != 0) return nullptr;
        ems_window_page = page;
    }
    o.ems_page = page;
    uint8_t *bytes = window_bytes();
    return bytes ? reinterpret_cast<char *>(bytes + offset % ems_page_bytes) : nullptr;
}

} // namespace

unsigned store_capacity(unsigned line_size, unsigned pages)
{
    if (!line_size) return 0;
    const unsigned lines = (65536u / line_size) * (pages / 4u);
    return lines > max_lines ? max_lines : lines;
}

void ems_window_forget()
{
    write_back();
    ems_window_handle = ems_no_handle;
    ems_window_page = ems_no_handle;
}

void line_store_reset()
{
    window_block = window_start = mem::far_ptr{};
    ems_window_handle = ems_window_page = ems_no_handle;
}

int store_alloc(edit_object &o, bool far_allowed)
{
    edit_paged_slot = ems_slot;
    const uint16_t wanted = setup->editor_ems_pages;
    const uint16_t free_pages = ems_present ? ems_pages() : 0;
    if (ems_present && wanted >= min_ems_pages && free_pages >= min_ems_pages && window_ready()) {
        unsigned pages = wanted < free_pages ? wanted : free_pages;
        const unsigned capacity = store_capacity(o.line_size, pages);
        // Only the pages the capacity fills.
        const unsigned needed = unsigned((uint32_t(capacity) * o.line_size + ems_page_bytes - 1) / ems_page_bytes);
        if (needed < pages) pages = needed;
        const uint16_t handle = ems_alloc(uint16_t(pages));
        if (handle != ems_no_handle) {
            o.ems_handle = handle;
            o.ems_page = ems_no_handle;
            o.capacity = uint16_t(capacity);
            o.text = nullptr;
            o.flags |= edit_store_allocated | edit_store_ems;
            return 0;
        }
    }
    if (!far_allowed) return -1;
    const mem::far_ptr block = malloc_paragraphs(far_store_paragraphs);
    if (is_null(block)) return -1;
    const mem::far_ptr start = mem::make_far(uint16_t(block.seg + (block.off + 15u) / 16u), 0);
    o.capacity = uint16_t(store_capacity(o.line_size, far_store_pages));
    o.text = reinterpret_cast<char *>(mem::at(start, size_t(o.capacity) * o.line_size));
    if (!o.text) {
        far_free(block);
        return -1;
    }
    o.ems_handle = block.seg; // the block to give back
    o.ems_page = block.off;
    o.flags = uint16_t((o.flags | edit_store_allocated) & ~edit_store_ems);
    return 0;
}

void store_free(edit_object &o)
{
    if (!(o.flags & edit_store_allocated)) return;
    if (o.flags & edit_store_ems) {
        if (ems_window_handle == o.ems_handle) {
            ems_window_handle = ems_no_handle; // its pages go; nothing to write back
            ems_window_page = ems_no_handle;
        }
        ems_free(o.ems_handle);
    } else {
        far_free(mem::make_far(o.ems_handle, o.ems_page));
    }
    o.text = nullptr;
    o.ems_handle = ems_no_handle;
    o.capacity = 0;
    o.flags &= uint16_t(~(edit_store_allocated | edit_store_ems));
}

int store_clear(edit_object &o)
{
    if (!(o.flags & edit_store_allocated)) return -1;
    if (!(o.flags & edit_store_ems)) {
        std::memset(o.text, 0, size_t(o.capacity) * o.line_size);
    } else if (!ems_driver_cleared(o.ems_handle)) {
        edit_object *const saved = current_edit;
        current_edit = &o;
        int result = 0;
        for (unsigned i = 0; i < o.capacity; i++) {
            char *slot = edit_line_address(i);
            if (!slot) {
                result = -1;
                break;
            }
            std::memset(slot, 0, o.line_size);
        }
        current_edit = saved;
        if (result) return result;
    }
    o.line_count = 1;
    return 0;
}
