// Extended memory blocks in the machine's XMS pool; the handle table lives
// in the shared machine, so blocks outlive the program that made them, as
// with a real driver.
#include "talmora/xms.h"

#include <algorithm>
#include <cstring>

#include "host_calls.h"
#include "machine_state.h"
#include "talmora/memory.h"

namespace xms {

namespace {
// Manages blocks in a pool measured in KB, described by a fixed table in the machine state. There
// is no free list: each_gap and gap_at work out the free space from the used entries, and
// query_free, alloc and realloc build on them. A handle is the table index plus one, which leaves
// 0 to mean ordinary DOS memory in a move. Block operations return 0 or an error code.
constexpr uint32_t pool_base = 0x110000; // linear address of the pool, above the HMA
}

static machine::xms_block *block_of(uint16_t handle)
{
    machine::state &s = machine::st();
    // The range is checked before the table is indexed; an entry that has been freed is refused
    // like a bad handle.
    if (handle == 0 || handle > machine::xms_handles || !s.xms[handle - 1].used) return nullptr;
    return &s.xms[handle - 1];
}

// The largest gap in the pool, ignoring one block (for a resize in place).
static uint32_t gap_at(uint32_t start, const machine::xms_block *ignore)
{
    // Measures from start to the next used block at or after it, or to the pool's end: with a
    // block at 100, start 40 gives 60. A block that begins below start and covers it is not
    // noticed, so start must be free.
    machine::state &s = machine::st();
    uint32_t end = s.xms_kb;
    for (const machine::xms_block &b : s.xms)
        if (b.used && &b != ignore && b.start_kb >= start && b.start_kb < end) end = b.start_kb;
    return end - start;
}

// Free gaps of the pool, as (start, size) in KB, ascending.
template <typename F>
static void each_gap(const machine::xms_block *ignore, F fn)
{
    machine::state &s = machine::st();
    uint32_t pos = 0;
    for (;;) {
        // Skip blocks that cover pos.
        bool moved = true;
        // The table is not sorted by address, so a jump can land in a block already looked at; the
        // scan repeats until pos stays put.
        while (moved) {
            moved = false;
            for (const machine::xms_block &b : s.xms)
                if (b.used && &b != ignore && b.start_kb <= pos && pos < b.start_kb + b.size_kb) {
                    pos = b.start_kb + b.size_kb;
                    moved = true;
                }
        }
        if (pos >= s.xms_kb) return;
        uint32_t size = gap_at(pos, ignore);
        fn(pos, size);
        pos += size;
    }
}

bool installed() { return machine::st().xms_kb != 0 && machine::xms_pool(); }

uint16_t version() { return 0x0300; }

uint8_t query_free(uint16_t &largest_kb, uint16_t &total_kb)
{
    largest_kb = total_kb = 0;
    if (!installed()) return 0x80;
    uint32_t largest = 0, total = 0;
    each_gap(nullptr, [&](uint32_t, uint32_t size) {
        largest = std::max(largest, size);
        total += size;
    });
    // Sums are kept in 32 bits and capped, not cut: 70000 KB free is reported as 65535.
    largest_kb = uint16_t(std::min<uint32_t>(largest, 0xFFFF));
    total_kb = uint16_t(std::min<uint32_t>(total, 0xFFFF));
    return total ? 0 : 0xA0;
}

uint8_t alloc(uint16_t kb, uint16_t &handle)
{
    handle = 0;
    if (!installed()) return 0x80;
    machine::state &s = machine::st();
    machine::xms_block *slot = nullptr;
    for (machine::xms_block &b : s.xms)
        if (!b.used) {
            slot = &b;
            break;
        }
    // A full table is reported before space is looked for, even if the pool is full as well.
    if (!slot) return 0xA1;
    int64_t at = -1;
    each_gap(nullptr, [&](uint32_t start, uint32_t size) {
        // each_gap cannot be stopped early, so at < 0 keeps the first fit: with gaps of 10, 64 and
        // 200 KB, a request for 50 takes the 64.
        if (at < 0 && size >= kb) at = start;
    });
    if (at < 0) return 0xA0;
    *slot = machine::xms_block{1, 0, uint32_t(at), kb};
    // Clears what an earlier block left in this part of the pool.
    std::memset(machine::xms_pool() + size_t(at) * 1024, 0, size_t(kb) * 1024);
    handle = uint16_t(slot - s.xms + 1);
    return 0;
}

uint8_t free(uint16_t handle)
{
    machine::xms_block *b = block_of(handle);
    if (!b) return 0xA2;
    // A locked block's address has been handed out, so it must be unlocked as often as it was
    // locked before it can go.
    if (b->locks) return 0xAB;
    *b = machine::xms_block{};
    return 0;
}

// Host bytes for one side of a move; nullptr when the handle or range is bad.
static uint8_t *side(uint16_t handle, uint32_t offset, uint32_t length, uint8_t bad_handle, uint8_t &error)
{
    // With handle 0 the offset is a packed far pointer: 0x12345678 means 1234:5678. A bad range
    // gives the code after the bad-handle one, so 0xA4 for the source and 0xA6 for the
    // destination.
    if (handle == 0) {
        uint8_t *p = mem::at(mem::make_far(uint16_t(offset >> 16), uint16_t(offset)), length);
        if (!p) error = uint8_t(bad_handle + 1);
        return p;
    }
    machine::xms_block *b = block_of(handle);
    if (!b) {
        error = bad_handle;
        return nullptr;
    }
    uint64_t size = uint64_t(b->size_kb) * 1024;
    // Comparing with size - offset avoids overflow in offset + length, and the first test keeps
    // that subtraction from wrapping. In a 1 KB block, offset 1000 allows 24 bytes but not 26.
    if (offset > size || length > size - offset) {
        error = uint8_t(bad_handle + 1);
        return nullptr;
    }
    return machine::xms_pool() + size_t(b->start_kb) * 1024 + offset;
}

uint8_t move(const move_descriptor &m)
{
    if (!installed()) return 0x80;
    if (m.length & 1) return 0xA7;
    uint8_t error = 0;
    uint8_t *src = side(m.src_handle, m.src_offset, m.length, 0xA3, error);
    if (!src) return error;
    uint8_t *dst = side(m.dst_handle, m.dst_offset, m.length, 0xA5, error);
    if (!dst) return error;
    // A zero length copies nothing, yet both sides have been checked by now.
    if (m.length && !host::xms_copy(dst, src, m.length)) return 0xA9; // parity error: the copy failed
    return 0;
}

uint8_t lock(uint16_t handle, uint32_t &address)
{
    machine::xms_block *b = block_of(handle);
    if (!b) return 0xA2;
    // The count is one byte; a further lock would wrap it to 0 and make the block look unlocked.
    if (b->locks == 0xFF) return 0xAC;
    b->locks++;
    // A block at 64 KB gets 0x110000 + 0x10000 = 0x120000.
    address = pool_base + b->start_kb * 1024;
    return 0;
}

uint8_t unlock(uint16_t handle)
{
    machine::xms_block *b = block_of(handle);
    if (!b) return 0xA2;
    if (!b->locks) return 0xAA;
    b->locks--;
    return 0;
}

uint8_t handle_info(uint16_t handle, uint8_t &locks, uint8_t &free_handles, uint16_t &kb)
{
    machine::xms_block *b = block_of(handle);
    if (!b) return 0xA2;
    locks = b->locks;
    free_handles = 0;
    for (const machine::xms_block &x : machine::st().xms) free_handles = uint8_t(free_handles + !x.used);
    kb = uint16_t(b->size_kb);
    return 0;
}

uint8_t realloc(uint16_t handle, uint16_t kb)
{
    machine::xms_block *b = block_of(handle);
    if (!b) return 0xA2;
    // Even a resize in place is refused while the block is locked.
    if (b->locks) return 0xAB;
    // Shrinking, or growing into free space right behind the block, keeps its place; the block
    // itself is ignored in the measurement.
    if (kb <= b->size_kb || gap_at(b->start_kb, b) >= kb) {
        b->size_kb = kb;
        return 0;
    }
    // Moves to a gap large enough, keeping the contents.
    int64_t at = -1;
    // The block's own space counts as free, so the new place may overlap the old. A 10 KB block at
    // 20, with 15 to 40 free around it, moves to 15 when resized to 22.
    each_gap(b, [&](uint32_t start, uint32_t size) {
        if (at < 0 && size >= kb) at = start;
    });
    if (at < 0) return 0xA0;
    uint8_t *pool = machine::xms_pool();
    // Overlap calls for memmove, and the clearing must follow it because the new tail can cover
    // old contents.
    std::memmove(pool + size_t(at) * 1024, pool + size_t(b->start_kb) * 1024, size_t(b->size_kb) * 1024);
    std::memset(pool + size_t(at) * 1024 + size_t(b->size_kb) * 1024, 0, size_t(kb - b->size_kb) * 1024);
    // The entry changes only after the copy, which still needs the old start and size.
    b->start_kb = uint32_t(at);
    b->size_kb = kb;
    return 0;
}

} // namespace xms
