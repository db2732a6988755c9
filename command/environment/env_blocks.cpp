// Environment blocks as DOS memory blocks: allocating, copying, resizing
// and freeing them under the shell's allocation flags.
#include <cstring>

#include "env_layout.h"
#include "environment.h"
#include "memory_blocks.h"
#include "shell.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"
#include "talmora/psp.h"

// Allocates, copies, resizes and frees environment blocks, with block_alloc_flags deciding where a
// block goes and whether it may shrink or move. Segment 0 stands for the current environment,
// whose segment is kept in the PSP, so a routine that replaces or frees that block must update the
// PSP too. env_resize_to first tries to resize in place and falls back on env_copy_resize to move
// the contents to a new block.
uint16_t block_alloc_flags = env_may_move | env_upper_first | env_last_fit;

namespace {

constexpr uint32_t max_env_paragraphs = 0x1000; // 64 KB

void set_psp_environment(uint16_t segment) { psp::set_env(machine::psp(), segment); }

// First fit wins when both placement flags are set; with neither, the choice is best fit.
uint16_t fit_mode()
{
    if (block_alloc_flags & env_first_fit) return block_first_fit;
    if (block_alloc_flags & env_last_fit) return block_last_fit;
    return block_best_fit;
}

// A zeroed block reads as an environment with no variables and no trailing strings.
bool clear_block(uint16_t segment)
{
    uint32_t size = env_block_size(segment);
    uint8_t *p = mem::at(mem::make_far(segment, 0), size);
    if (!p) return false;
    std::memset(p, 0, size);
    return true;
}

} // namespace

uint16_t env_alloc(uint32_t bytes)
{
    uint32_t paragraphs = bytes_to_paragraphs(bytes < 4 ? 4 : bytes);
    if (paragraphs > max_env_paragraphs) return 0;
    uint16_t segment = 0;
    // Upper memory is only a preference: when that attempt gives 0, the next line asks again
    // without the restriction.
    if ((block_alloc_flags & env_upper_first) && !keep_data_low)
        segment = block_alloc_tagged(uint16_t(paragraphs), uint16_t(fit_mode() | block_upper_only));
    if (!segment) segment = block_alloc_tagged(uint16_t(paragraphs), fit_mode());
    // A block that cannot be cleared is given back, so a caller gets either a cleared block or 0.
    if (segment && !clear_block(segment)) {
        block_free(segment);
        return 0;
    }
    return segment;
}

// With env_copy_new, size is a byte count; without it, size is the segment of an existing target
// block. The result is the target's segment, or 0 on failure.
uint16_t env_copy_resize(uint16_t segment, uint16_t flags, uint32_t size)
{
    uint16_t source = env_segment(segment);
    int32_t total = source ? env_total_used(source) : 0;
    if (total < 0) total = 0;
    uint16_t target = 0;
    if (flags & env_copy_new) {
        uint32_t bytes = size;
        // With size 256 and 100 bytes used this asks for 356; env_copy_just_used overrides both
        // and asks for 100.
        if (flags & env_copy_plus_used) bytes = size + uint32_t(total);
        if (flags & env_copy_just_used) bytes = uint32_t(total);
        target = env_alloc(bytes);
    } else {
        target = uint16_t(size);
    }
    if (!target) return 0;
    bool ok = true;
    if (flags & env_copy_clear) ok = clear_block(target);
    if (ok && (flags & env_copy_contents) && source && target != source) {
        const uint8_t *from = mem::at(mem::make_far(source, 0), uint32_t(total));
        uint8_t *to = mem::at(mem::make_far(target, 0), uint32_t(total));
        ok = from && to && uint32_t(total) <= env_block_size(target);
        if (ok) std::memmove(to, from, uint32_t(total));
    }
    if (!ok) {
        // Only a block allocated here is freed on failure. The PSP has not been changed yet, so
        // the old environment stays current.
        if (flags & env_copy_new) block_free(target);
        return 0;
    }
    // This must come before the old block is freed, because env_free_segment zeroes the PSP entry
    // when it frees the current environment.
    if (segment == 0) set_psp_environment(target);
    if ((flags & env_copy_free_old) && source && source != target) env_free_segment(source);
    return target;
}

int env_resize_to(uint16_t segment, uint32_t bytes, uint16_t *now)
{
    uint16_t seg = env_segment(segment);
    if (now) *now = seg;
    if (bytes == 0) {
        if (now) *now = 0;
        if (seg) env_free_segment(seg);
        return 0;
    }
    if (!seg) {
        if (segment) return 1;
        uint16_t made = env_alloc(bytes);
        if (!made) return 1;
        set_psp_environment(made);
        if (now) *now = made;
        return 0;
    }
    int32_t total = env_total_used(seg);
    if (total < 0) return 1;
    // Without env_may_shrink the request is raised to the bytes in use: asking for 100 when 300
    // are used keeps room for 300.
    if (bytes < uint32_t(total) && !(block_alloc_flags & env_may_shrink)) bytes = uint32_t(total);
    uint32_t paragraphs = bytes_to_paragraphs(bytes);
    if (paragraphs > max_env_paragraphs) return 1;
    // Taken before the resize, since afterwards the block no longer tells where the gained bytes
    // begin.
    uint32_t old_size = env_block_size(seg);
    if (block_resize(seg, uint16_t(paragraphs)) == 0) {
        // Bytes that the block gained come in cleared.
        if (paragraphs * 16 > old_size)
            if (uint8_t *p = mem::at(mem::make_far(seg, 0), paragraphs * 16))
                std::memset(p + old_size, 0, paragraphs * 16 - old_size);
        return 0;
    }
    // Only growth is worth a move; a shrink that fails in place is reported as 1.
    if (paragraphs * 16 <= old_size || !(block_alloc_flags & env_may_move)) return 1;
    bool current = seg == env_current();
    uint16_t moved = env_copy_resize(seg, env_copy_new | env_copy_contents, paragraphs * 16);
    if (!moved) return 1;
    // env_copy_resize was given a non-zero segment and so left the PSP alone. It must point to the
    // new block before the old one is freed.
    if (current) set_psp_environment(moved);
    env_free_segment(seg);
    if (now) *now = moved;
    return 0;
}

int env_resize_by(uint16_t segment, int32_t delta)
{
    int64_t size = int64_t(env_block_size(segment)) + delta;
    // A reduction below zero becomes 0, which makes env_resize_to free the block: 256 bytes with a
    // delta of -300 leaves no environment.
    if (size < 0) size = 0;
    if (size > 0xFFFF) size = 0xFFFF;
    return env_resize_to(segment, uint32_t(size));
}

int env_grow(uint16_t segment, uint32_t bytes)
{
    return env_resize_by(segment, int32_t(bytes > 0xFFFF ? 0xFFFF : bytes));
}

void env_free_segment(uint16_t segment)
{
    if (!segment) return;
    mcb::set_header_owner(mcb::header_of(segment), machine::psp());
    // Without this the PSP would go on naming a freed block; afterwards env_current gives 0.
    if (env_current() == segment) set_psp_environment(0);
    block_free(segment);
}
