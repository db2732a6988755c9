// Cell operations on a cell target (a buffer or the screen), each write
// clipped to the target: nothing lands past its last row or column.
#include <cstring>

#include "screen.h"
#include "setup_block.h"

// Draws text, frames, fields and buttons into a cell buffer. Single cells go through rect_address,
// which gives null outside the target; runs go through span, which cuts them at the target's last
// cell, so callers that must stay on one row cut the width first. In put and cells_fill an
// attribute of 0 keeps the colours already there, which lets text be laid over a filled
// background. Colours come from the palette in setup, which has to be in place before anything
// that looks them up.
const uint8_t box_characters[24] = {
    0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, // single
    0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, // double
    0xC2, 0xC4, 0xC2, 0xB3, 0xC1, 0xC1, // tee
    0xC3, 0xC4, 0xB4, 0xB3, 0xC3, 0xB4, // side
};

uint8_t colour(unsigned background_index, unsigned foreground_index)
{
    const palette_tables &p = setup->palette;
    // The tables hold bits already in position, so joining them makes the attribute; indexes wrap
    // at 16.
    return uint8_t(p.background[background_index & 15] | p.foreground[foreground_index & 15]);
}

uint8_t attribute_for_flags(uint8_t flags)
{
    // The first matching test wins: flags 0x50 have both 0x40 and 0x10 set and give 10, not 11.
    unsigned fg = 2;
    if (flags & 0x40)
        fg = 10;
    else if (flags & 0x80)
        fg = 7;
    else if (flags & 0x04)
        fg = 3;
    else if (flags & 0x02)
        fg = 4;
    else if (flags & 0x10)
        fg = 11;
    return colour(1, fg);
}

bios::cell *rect_address(unsigned x, unsigned y, const cell_buffer &b)
{
    if (!b.cells || x >= b.width || y >= b.rows) return nullptr;
    return b.cells + size_t(y) * b.width + x;
}

namespace {

// The cells from (x, y) on, at most n, cut at the target's end.
unsigned span(const cell_buffer &b, unsigned x, unsigned y, unsigned n)
{
    if (!rect_address(x, y, b)) return 0;
    // Counts to the end of the target, not of the row: in 80 by 25 cells, 2 are left from (78, 24)
    // but 1922 from (78, 0).
    size_t left = size_t(b.width) * b.rows - (size_t(y) * b.width + x);
    return n < left ? n : unsigned(left);
}

void put(const cell_buffer &b, unsigned x, unsigned y, uint8_t ch, uint8_t attribute)
{
    bios::cell *c = rect_address(x, y, b);
    if (!c) return;
    c->ch = ch;
    if (attribute) c->attr = attribute;
}

} // namespace

void cells_fill(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint16_t cell)
{
    // May be null, but span is then 0 and the loop never touches it.
    bios::cell *c = rect_address(x, y, b);
    for (unsigned i = 0, k = span(b, x, y, n); i < k; i++) {
        c[i].ch = uint8_t(cell);
        if (cell >> 8) c[i].attr = uint8_t(cell >> 8);
    }
}

void cells_mask_attribute(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t mask, uint8_t value)
{
    bios::cell *c = rect_address(x, y, b);
    for (unsigned i = 0, k = span(b, x, y, n); i < k; i++) c[i].attr = uint8_t((c[i].attr & mask) | value);
}

void cells_set_attribute(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t attribute)
{
    cells_mask_attribute(b, x, y, n, 0, attribute);
}

void cells_set_foreground(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t colour)
{
    // Keeps the background bits and drops bit 7 with the old foreground: 0x9E with colour 3
    // becomes 0x13.
    cells_mask_attribute(b, x, y, n, 0x70, colour & 0x0F);
}

void cells_set_background(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t colour)
{
    // Keeps the foreground and replaces the rest: 0x1E with colour 0x40 becomes 0x4E.
    cells_mask_attribute(b, x, y, n, 0x0F, colour & 0x70);
}

void cells_draw_frame(const cell_buffer &b, unsigned x, unsigned y, unsigned cols, unsigned rows, uint16_t style)
{
    // Rounds the low byte down to the start of a set of six: 8 gives 6, the double box, and 25
    // wraps to 0, the single one.
    const unsigned offset = (style & 0xFF) % 24 / 6 * 6;
    const uint8_t *box = box_characters + offset, attribute = uint8_t(style >> 8);
    if (cols < 2 || rows == 0) return;
    auto line = [&](unsigned row, uint8_t left, uint8_t middle, uint8_t right) {
        put(b, x, row, left, attribute);
        for (unsigned i = 1; i + 1 < cols; i++) put(b, x + i, row, middle, attribute);
        put(b, x + cols - 1, row, right, attribute);
    };
    line(y, box[0], box[1], box[2]);
    if (rows == 1) return;
    for (unsigned r = 1; r + 1 < rows; r++) {
        put(b, x, y + r, box[3], attribute);
        put(b, x + cols - 1, y + r, box[3], attribute);
    }
    line(y + rows - 1, box[4], box[1], box[5]);
}

unsigned put_string_hotkey(const cell_buffer &b, unsigned x, unsigned y, const char *text, unsigned max,
                           uint8_t attribute, uint8_t hotkey_attribute)
{
    // A max of 0 stands for 255. Only printed characters use up the count; the result counts all
    // characters consumed, line breaks, tabs and markers included.
    unsigned count = max ? max : 255, used = 0, col = x;
    const unsigned start = x;
    for (; text[used] && count; used++) {
        const uint8_t ch = uint8_t(text[used]);
        if (ch == '\n') {
            y++;
            col = start;
        } else if (ch == '\t') {
            // The next cell whose index in the target is a multiple of 8,
            // kept on this row.
            size_t index = size_t(y) * b.width + col;
            // Tab stops follow the index in the whole target: with 50 columns, column 0 of row 1
            // has index 50, the next stop is 56, and the text goes on at column 6.
            size_t next = (index + 8) & ~size_t(7);
            size_t row_end = size_t(y) * b.width + b.width;
            col = unsigned(next < row_end ? next - size_t(y) * b.width : b.width);
        } else if (ch == '&' && hotkey_attribute) {
            // The marker takes no cell itself. It colours the cell for the next character, and
            // that colour survives because window_puts passes an attribute of 0.
            if (bios::cell *c = rect_address(col, y, b)) c->attr = hotkey_attribute;
        } else {
            put(b, col, y, ch, attribute);
            // Stops at the width, so the rest of an overlong line is dropped by put until a line
            // break.
            if (col < b.width) col++;
            count--;
        }
    }
    return used;
}

unsigned window_puts(const char *text, const cell_buffer &b, unsigned x, unsigned y, unsigned max)
{
    uint8_t hotkey = 0;
    if (const bios::cell *first = rect_address(x, y, b)) {
        // The hotkey colour depends on the background already at the starting cell. On other
        // backgrounds hotkey stays 0 and '&' is printed like any character.
        const uint8_t background = first->attr & 0xF0;
        const palette_tables &p = setup->palette;
        if (background == p.background[3])
            hotkey = uint8_t(background | p.foreground[15]);
        else if (background == p.background[2])
            hotkey = uint8_t(background | p.foreground[14]);
    }
    return put_string_hotkey(b, x, y, text, max, 0, hotkey);
}

unsigned fit_path_text(const char *text, unsigned width, char *out, size_t room)
{
    if (!room) return 0;
    const size_t length = std::strlen(text);
    size_t n = 0;
    auto add = [&](const char *from, size_t k) {
        // One byte is kept for the terminator; n never passes room - 1, so the subtraction cannot
        // wrap.
        if (k > room - 1 - n) k = room - 1 - n;
        std::memcpy(out + n, from, k);
        n += k;
    };
    if (length <= width) {
        add(text, length);
    } else {
        char prefix[6];
        size_t p;
        if (length > 2 && text[1] == ':') {
            const char sep = text[2];
            const char drive[6] = {text[0], ':', sep, '.', '.', sep};
            std::memcpy(prefix, drive, 6);
            p = 6;
        } else {
            std::memcpy(prefix, "/../", 4);
            p = 4;
        }
        // Narrower than the prefix: only the last width characters.
        if (width <= p) p = 0;
        add(prefix, p);
        // Fills up with the end of the text: "C:\WORK\NOTES\A.TXT" at width 14 becomes
        // "C:\..\ES\A.TXT", 6 characters of prefix and the last 8.
        add(text + length - (width - p), width - p);
    }
    out[n] = 0;
    return unsigned(n);
}

unsigned cells_put_fitted(const cell_buffer &b, unsigned x, unsigned y, unsigned width, const char *text)
{
    char fitted[256];
    unsigned n = fit_path_text(text, width < 255 ? width : 255, fitted, sizeof fitted);
    // Text that fits is centred, 5 characters in 10 cells starting 2 in; shortened text starts at
    // x.
    unsigned margin = std::strlen(text) <= width ? (width - n) / 2 : 0;
    for (unsigned i = 0; i < n; i++) put(b, x + margin + i, y, uint8_t(fitted[i]), 0);
    return n;
}

void field_put_string(const cell_buffer &b, unsigned x, unsigned y, unsigned width, const char *text)
{
    // Cut to the row, or the fill would run on into the next one. The test on x keeps the
    // subtraction from wrapping.
    const unsigned n = x < b.width ? (width < b.width - x ? width : b.width - x) : 0;
    // Has to come first: the text is written without an attribute and takes its colours from this
    // fill.
    cells_fill(b, x, y, n, uint16_t(colour(5, 0) << 8 | ' '));
    cells_put_fitted(b, x, y, n, text);
}

void draw_button(const cell_buffer &b, unsigned x, unsigned y, unsigned button_width, const char *text)
{
    const unsigned face = x < b.width ? (button_width < b.width - x ? button_width : b.width - x) : 0;
    cells_fill(b, x, y, face, uint16_t(colour(8, 0) << 8 | ' '));
    auto shade = [&](unsigned cx, unsigned cy, uint8_t ch) {
        if (bios::cell *c = rect_address(cx, cy, b))
            *c = bios::cell{ch, uint8_t((c->attr & 0xF0) | setup->palette.foreground[5])};
    };
    shade(x + button_width, y, 0xDC);
    // Shifted one cell right and one row down from the face.
    for (unsigned i = 0; i < button_width; i++) shade(x + 1 + i, y + 1, 0xDF);
    const uint8_t hotkey = colour(8, 13);
    unsigned col = x + 2;
    for (const char *t = text; *t && col < x + button_width; t++) {
        // The character after '&' is drawn in the hotkey colour; an '&' at the very end is printed
        // as itself.
        if (*t == '&' && t[1]) {
            put(b, col++, y, uint8_t(*++t), hotkey);
            continue;
        }
        put(b, col++, y, uint8_t(*t), 0);
    }
}
