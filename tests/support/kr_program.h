// The commander library in this process as its start-up leaves it, for
// the tests, benchmarks and fuzz targets that call it directly: a fresh machine,
// the program's block shrunk to its PSP and a nominal image, the far heap
// above it, the drives from TALMORA_DRIVES.
#pragma once
#include "dos_layer.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

// The program's block on a fresh machine as the start-up leaves it: shrunk
// to the PSP, a nominal image and the stack, with the far heap to grow
// behind it. False when the block could not be shrunk.
inline bool start_kr_block(const machine::layout_settings &ls)
{
    machine::reset_local(ls);
    psp_segment = dos::get_psp();
    uint16_t largest = 0, reach = 0;
    if (dos::resize(psp_segment, 0xFFFF, largest) != 0 && largest) dos::resize(psp_segment, largest, largest);
    dos::resize(psp_segment, 0xFFFF, reach);
    top_of_memory = uint16_t(psp_segment + reach);
    const uint16_t wanted = uint16_t(psp::paragraphs + 0x100 + stack_size / 16 + 1);
    if (dos::resize(psp_segment, wanted, largest) != 0) return false;
    end_of_program = uint16_t(psp_segment + wanted);
    far_heap_reset();
    return true;
}

inline bool start_kr_block(uint16_t conventional_kb = 640)
{
    machine::layout_settings ls;
    ls.conventional_kb = conventional_kb;
    return start_kr_block(ls);
}

// The same with the drives of TALMORA_DRIVES.
inline void start_kr_program()
{
    start_kr_block();
    fs::init_fresh_machine("/nonexistent/probe");
}
