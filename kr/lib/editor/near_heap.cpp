// The near heap: a fixed area of the data segment that the editor objects
// come from. Blocks run back to back, each with a 4-byte head {size with
// the head, used}; a terminator {0, 1} ends the part handed out so far and
// a rover points where the next search starts.
#include <cstring>

#include "editor.h"

namespace {

struct block_head {
    uint16_t size;
    uint16_t used;
};
constexpr unsigned head_bytes = sizeof(block_head);

// Blocks are multiples of 8 bytes from an area that starts 4 bytes past an
// 8-byte boundary, so every block's data (behind its head) is 8-aligned.
alignas(8) uint8_t raw_area[near_heap_bytes + 4];
uint8_t *const area = raw_area + 4;
unsigned rover = 0;
bool ready = false;

block_head *head_at(unsigned offset) { return reinterpret_cast<block_head *>(area + offset); }

void set_up()
{
    *head_at(0) = block_head{0, 1};
    rover = 0;
    ready = true;
}

// Free neighbours joined, so a free block is as large as the gap it stands for.
void join_free()
{
    unsigned at = 0;
    while (head_at(at)->size) {
        block_head *h = head_at(at);
        const unsigned next = at + h->size;
        if (!h->used && head_at(next)->size && !head_at(next)->used) {
            h->size = uint16_t(h->size + head_at(next)->size);
            continue;
        }
        if (!h->used && !head_at(next)->size) { // a free block before the terminator gives its room back
            *h = block_head{0, 1};
            break;
        }
        at = next;
    }
}

// The first free block of at least `size` bytes from `from` to the terminator.
unsigned find(unsigned from, unsigned size, bool &found)
{
    unsigned at = from;
    found = false;
    while (head_at(at)->size) {
        const block_head *h = head_at(at);
        if (!h->used && h->size >= size) {
            found = true;
            return at;
        }
        at += h->size;
    }
    return at; // the terminator
}

} // namespace

void near_heap_reset() { set_up(); }

void *heap_alloc(unsigned bytes)
{
    if (!ready) set_up();
    const unsigned size = (bytes + head_bytes + 7u) & ~7u;
    if (size > near_heap_bytes) return nullptr;
    bool found;
    unsigned at = find(rover, size, found);
    if (!found && rover) at = find(0, size, found);
    if (found) {
        block_head *h = head_at(at);
        if (h->size - size >= head_bytes + 8) { // split off the rest
            *head_at(at + size) = block_head{uint16_t(h->size - size), 0};
            h->size = uint16_t(size);
        }
        h->used = 1;
    } else {
        // Grow at the terminator, leaving room for a new one behind.
        if (at + size + head_bytes > near_heap_bytes) return nullptr;
        *head_at(at) = block_head{uint16_t(size), 1};
        *head_at(at + size) = block_head{0, 1};
    }
    rover = at;
    std::memset(area + at + head_bytes, 0, size - head_bytes);
    return area + at + head_bytes;
}

void heap_free(void *block)
{
    if (!block) return;
    uint8_t *p = static_cast<uint8_t *>(block);
    if (p < area + head_bytes || p >= area + near_heap_bytes) return;
    head_at(unsigned(p - area) - head_bytes)->used = 0;
    rover = 0;
    join_free();
}
