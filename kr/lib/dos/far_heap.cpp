// The far heap: a chain of blocks inside the program's own DOS block, from
// the end of the program upwards. Each block starts with a header {size in
// paragraphs with the header, state 0 free / 1 used}; size 0 and state 1
// mark the end. The DOS block always ends one paragraph past the end marker.
#include "dos_layer.h"
#include "startup.h"
#include "talmora/dos.h"

uint16_t heap_start = 0, heap_end = 0, heap_rover = 0;

namespace {

constexpr uint16_t state_free = 0, state_used = 1;

// False when the chain is known to hold no free block (nothing freed or
// split off since a merge found none), so an allocation at the end need not
// walk the whole chain first.
bool free_blocks = false;

uint16_t size_of(uint16_t seg) { return mem::peek16(mem::make_far(seg, 0)); }
uint16_t state_of(uint16_t seg) { return mem::peek16(mem::make_far(seg, 2)); }
void set_block(uint16_t seg, uint16_t size, uint16_t state)
{
    mem::poke16(mem::make_far(seg, 0), size);
    mem::poke16(mem::make_far(seg, 2), state);
}
bool is_end(uint16_t seg) { return seg == heap_end; }

// The DOS block resized to end one paragraph past `marker`.
bool resize_to(uint32_t marker)
{
    const uint32_t end = marker + 1;
    if (end > top_of_memory || end <= psp_segment) return false;
    uint16_t largest;
    dos::err e = dos::resize(psp_segment, uint16_t(end - psp_segment), largest);
    if (e) {
        dosmaperr(e);
        return false;
    }
    return true;
}

bool set_up()
{
    heap_start = heap_end = end_of_program;
    if (!resize_to(heap_start)) return false;
    set_block(heap_start, 0, state_used);
    heap_rover = heap_start;
    free_blocks = false;
    return true;
}

// Each free block absorbs the free blocks behind it; the largest free block, or 0.
uint16_t merge_free()
{
    uint16_t largest = 0, largest_size = 0;
    for (uint16_t seg = heap_start; !is_end(seg);) {
        uint32_t size = size_of(seg);
        if (size == 0 || seg + size > heap_end) break; // a broken chain ends the walk
        if (state_of(seg) == state_free) {
            uint16_t next = uint16_t(seg + size);
            while (!is_end(next) && state_of(next) == state_free && size + size_of(next) <= 0xFFFF) {
                size += size_of(next);
                next = uint16_t(seg + size);
            }
            set_block(seg, uint16_t(size), state_free);
            if (size > largest_size) {
                largest = seg;
                largest_size = uint16_t(size);
            }
        }
        seg = uint16_t(seg + size);
    }
    free_blocks = largest != 0;
    return largest;
}

mem::far_ptr take(uint16_t seg, uint16_t n)
{
    const uint16_t size = size_of(seg);
    set_block(seg, n, state_used);
    if (size > n) {
        set_block(uint16_t(seg + n), uint16_t(size - n), state_free);
        free_blocks = true;
    }
    heap_rover = uint16_t(seg + n);
    return mem::make_far(seg, 4);
}

// The block that starts at seg and is in use, walking the chain from the start.
bool is_used_block(uint16_t seg)
{
    for (uint16_t b = heap_start; !is_end(b); b = uint16_t(b + size_of(b))) {
        if (size_of(b) == 0 || uint32_t(b) + size_of(b) > heap_end) return false; // a broken chain
        if (b == seg) return state_of(b) == state_used;
        if (b > seg) return false;
    }
    return false;
}

mem::far_ptr out_of_memory()
{
    if (kr_errno != e_nomem) last_dos_error = dos::error_not_enough_memory;
    kr_errno = e_nomem;
    return {};
}

} // namespace

void far_heap_reset()
{
    heap_start = heap_end = heap_rover = 0;
    free_blocks = false;
}

mem::far_ptr malloc_paragraphs(uint32_t paragraphs)
{
    const uint16_t n = uint16_t(paragraphs ? paragraphs : 1);
    if (paragraphs > 0xFFFF) return out_of_memory();
    if (!heap_rover && !set_up()) return out_of_memory();
    if (!is_end(heap_rover) && state_of(heap_rover) == state_free && size_of(heap_rover) >= n)
        return take(heap_rover, n);
    if (uint16_t largest = free_blocks ? merge_free() : 0) {
        heap_rover = largest;
        if (size_of(largest) >= n) return take(largest, n);
    }
    const uint32_t marker = uint32_t(heap_end) + n;
    if (marker > 0xFFFF || !resize_to(marker)) return out_of_memory();
    const uint16_t seg = heap_end;
    heap_end = uint16_t(marker);
    set_block(heap_end, 0, state_used);
    set_block(seg, n, state_free);
    return take(seg, n);
}

mem::far_ptr far_malloc(uint32_t bytes)
{
    // 16-bit sizes that overflow with their header take 1001h paragraphs.
    const uint32_t paragraphs = bytes + 4 > 0xFFFF && bytes <= 0xFFFF ? 0x1001 : (uint64_t(bytes) + 4 + 15) / 16;
    return malloc_paragraphs(paragraphs);
}

void far_free(mem::far_ptr p)
{
    const uint16_t seg = p.seg;
    // Only the start of a block in use: a double free or a pointer into a
    // block would break the chain.
    if (!heap_rover || seg < heap_start || seg >= heap_end || !is_used_block(seg)) return;
    set_block(seg, size_of(seg), state_free);
    free_blocks = true;
    if (uint32_t(seg) + size_of(seg) != heap_end) {
        heap_rover = seg;
        return;
    }
    merge_free();
    uint16_t last_free = 0;
    for (uint16_t b = heap_start; !is_end(b) && size_of(b); b = uint16_t(b + size_of(b)))
        if (uint32_t(b) + size_of(b) == heap_end && state_of(b) == state_free) last_free = b;
    if (last_free) {
        heap_end = last_free;
        set_block(heap_end, 0, state_used);
        resize_to(heap_end);
    }
    heap_rover = heap_start;
}
