// What the terminal shows, and the bytes that make it show video memory:
// only the cells that differ are sent. Internal; pure, so tests drive it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "talmora/bios_data.h"

namespace console {

struct render_options {
    const uint8_t *palette = nullptr; // 16 registers (6-bit rgbRGB); null: the standard ones
    bool colours16 = false;           // ANSI colours 30-37/90-97 instead of true colour
    bool intensity = false;           // attribute bit 7 is a bright background, not blink
    bool plain_normal = false;        // attribute 07h in the terminal's own colours (its own screen)
};

// The terminal as the presenter last left it.
struct term_view {
    unsigned columns = 0, rows = 0;
    std::vector<bios::cell> cells; // what each cell shows
    std::vector<uint8_t> known;    // 0: the cell's content is unknown (sent again)
    int row = -1, col = -1;        // the terminal cursor, -1 unknown
    int attr = -1;                 // the attribute its SGR state draws in, -1 unknown

    void reset(unsigned columns, unsigned rows); // everything unknown
};

// Appends the bytes that bring the terminal (of view.columns x view.rows
// cells) to the screen (columns x rows cells; what lies outside the
// terminal is not drawn) and updates the view. Returns the cells sent.
unsigned render(const bios::cell *screen, unsigned columns, unsigned rows, term_view &view, const render_options &o,
                std::string &out);

// The SGR sequence for an attribute.
void attribute_sgr(uint8_t attr, const render_options &o, std::string &out);

// The standard palette registers after a mode set.
extern const uint8_t standard_palette[16];

} // namespace console
