// Binary data between two handles through a DOS block, with the progress
// line of long copies on a console.
#include "copy.h"
#include "file_services.h"
#include "input_loop.h"
#include "memory_blocks.h"
#include "messages.h"
#include "shell.h"
#include "talmora/bios.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

// Moves data unchanged between two open handles: copy_blocks takes a DOS block, fills it through
// far_read_write and writes it out until a read returns nothing, then frees it. After each write
// copy_progress decides whether a progress line is due, using the tick count this pointer
// supplies.
uint32_t (*copy_tick_source)() = bios::ticks;

namespace {

constexpr uint32_t progress_after = 270; // ticks: about fifteen seconds
constexpr uint32_t progress_every = 19;  // about a second
constexpr uint32_t day_ticks = 0x1800B0;

// The BIOS count restarts at midnight, so a smaller later value gets a day added: from 1573000 to
// 100 gives 100 + 1573040 - 1573000 = 140.
uint32_t ticks_between(uint32_t from, uint32_t to) { return to >= from ? to - from : to + day_ticks - from; }

} // namespace

bool copy_progress::due(uint32_t now, bool output_is_device)
{
    if (!output_is_device || ticks_between(start, now) <= progress_after) return false;
    // Before the first line last holds no time, so the interval counts only once shown is set.
    if (shown && ticks_between(last, now) < progress_every) return false;
    shown = true;
    last = now;
    return true;
}

long far_read_write(uint16_t handle, uint16_t segment, uint16_t count, bool write)
{
    uint8_t *p = mem::at(mem::make_far(segment, 0), count);
    if (!p) return -1;
    uint16_t done = 0;
    dos::err e = write ? dos::write(handle, p, count, done) : dos::read(handle, p, count, done);
    return e ? -1 : long(done);
}

int copy_blocks(uint16_t destination, uint16_t source, uint32_t size, bool source_is_device)
{
    uint16_t segment = 0;
    uint16_t block_size = 0;
    // Tries 60 KB first and goes down by 4 KB; 60 KB is 3840 paragraphs or 61440 bytes, which
    // still fits 16 bits.
    for (uint16_t kb = 60; kb >= 4 && !segment; kb = uint16_t(kb - 4)) {
        segment = block_alloc_tagged(uint16_t(kb * 64), block_first_fit);
        if (segment) block_size = uint16_t(kb * 1024);
    }
    if (!segment) return blocks_failed;
    copy_progress progress;
    progress.start = copy_tick_source();
    bool console = handle_is_device(1);
    uint32_t copied = 0;
    int result = blocks_done;
    for (;;) {
        long got = far_read_write(source, segment, block_size, false);
        if (got < 0) {
            result = blocks_read_failed;
            break;
        }
        if (got == 0) break;
        long put = far_read_write(destination, segment, uint16_t(got), true);
        // A full disk makes DOS write fewer bytes without an error, so a short count fails as well
        // as -1.
        if (put != got) {
            result = blocks_write_failed;
            break;
        }
        copied += uint32_t(got);
        if (progress.due(copy_tick_source(), console)) {
            if (source_is_device)
                show_message(241, (unsigned long)(copied / 1024));
            else
                show_message(242, (unsigned long)(copied / 1024), (unsigned long)(size / 1024));
            crt::fflush(crt::c_stdout);
            if (check_ctrl_break(break_check_command)) {
                result = blocks_failed;
                break;
            }
        }
    }
    if (progress.shown) crt::printf("%30s\r", "");
    block_free(segment);
    return result;
}
