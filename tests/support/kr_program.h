// The commander library in this process as its start-up leaves it, for
// the benchmarks and fuzz targets that call it directly: a fresh machine,
// the program's block shrunk to its PSP and a nominal image, the far heap
// above it, the drives from TALMORA_DRIVES.
#pragma once
#include "dos_layer.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

inline void start_kr_program()
{
    machine::reset_local(machine::layout_settings{});
    psp_segment = dos::get_psp();
    uint16_t largest = 0, reach = 0;
    if (dos::resize(psp_segment, 0xFFFF, largest) != 0 && largest) dos::resize(psp_segment, largest, largest);
    dos::resize(psp_segment, 0xFFFF, reach);
    top_of_memory = uint16_t(psp_segment + reach);
    const uint16_t wanted = uint16_t(psp::paragraphs + 0x100 + stack_size / 16 + 1);
    dos::resize(psp_segment, wanted, largest);
    end_of_program = uint16_t(psp_segment + wanted);
    far_heap_reset();
    fs::init_fresh_machine("/nonexistent/probe");
}
