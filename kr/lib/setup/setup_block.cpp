// The setup block's defaults, and the library's view of it.
#include "setup_block.h"

#include <cstring>

namespace {

void path_defaults(path_record &p)
{
    std::memset(&p, 0, sizeof p);
    p.flags = 0x0240;
    std::strcpy(p.mask, "*.*");
}

// Filled during static initialisation, while setup below holds its address from the start, so
// another file's static initialisers may still read zeros through it.
setup_block defaults_block = [] {
    setup_block b;
    setup_defaults(b);
    return b;
}();

} // namespace

setup_block *setup = &defaults_block;

void setup_defaults(setup_block &b)
{
    // Every field not set below stays 0; for the filter's dates that means no bound.
    std::memset(&b, 0, sizeof b);
    b.flags = 0x70B0;
    b.confirmations = 0xFD;
    // 0x3000 + 0x0100 + 0x001E: restore palette and mode, time, DOS idle, system clipboard, long
    // names and mouse.
    b.system_options = 0x311E;
    b.search_options = 0x20;
    b.viewer_options = 0x11;
    b.editor_options = 0x3FE0;
    b.editor_ems_pages = 64;
    b.editor_slot_exponent = 1;
    b.tab_size = 8;
    b.find_mode = 2;
    b.deflate_level = 9;
    b.panel_a.flags = 0x0006;
    b.panel_b.flags = 0x0007;
    path_defaults(b.path_a);
    path_defaults(b.path_b);
    b.filter.attribute_mask = 0xFFFF;
    std::strcpy(b.filter.include, "*.*");
    static const palette_tables palette = {
        {0x00, 0x0F, 0x0F, 0x07, 0x08, 0x00, 0x06, 0x07, 0x08, 0x00, 0x0A, 0x0B, 0x00, 0x0F, 0x0F, 0x0F},
        {0x00, 0x10, 0x70, 0x70, 0x40, 0x30, 0x30, 0x70, 0x30, 0x30, 0x00, 0x00, 0x10, 0x10, 0x07, 0x07},
        {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F},
    };
    b.palette = palette;
    // The list-file and archiver settings: FFFFh at file offsets 2245 and 2247.
    b.list_settings[8] = b.list_settings[9] = 0xFF;
    // Index 10 is file offset 2247: the array starts at 2235 in the block, and the version word
    // before it adds 2.
    b.list_settings[10] = b.list_settings[11] = 0xFF;
}
