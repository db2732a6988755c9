// int 10h: modes, cursor, pages, scrolling, characters at the cursor, the
// teletype, the palette and the adapter's identity, all kept in the BIOS
// data area and video memory; the attribute controller's ports.
#include <cstring>

#include "console_state.h"
#include "render.h"
#include "talmora/bios.h"
#include "talmora/dos.h"

namespace bios {

namespace {

// Serves int 10h from a register block: video_service picks the function by AH, works on the BIOS
// data area and the cells of console::screen(), then has the console layer redraw or move the
// cursor. A false return means the function or subfunction is not handled. The palette calls and
// the attribute controller's ports share the palette, overscan and index kept in console::rec(),
// so a change made one way is seen the other way. The scan-line choice also lives there and takes
// effect only when a later mode set or font load reads it.
uint8_t hi(uint16_t v) { return uint8_t(v >> 8); }
uint8_t lo(uint16_t v) { return uint8_t(v); }
void set_lo(uint16_t &v, uint8_t b) { v = uint16_t((v & 0xFF00) | b); }
void set_hi(uint16_t &v, uint8_t b) { v = uint16_t((v & 0x00FF) | b << 8); }

// The cell at the cursor of a page (only page 0 is drawn).
cell *at_cursor(uint8_t page)
{
    const data_area &d = data();
    uint16_t pos = d.cursor[page & 7];
    unsigned row = pos >> 8, col = pos & 0xFF;
    // Function 02h stores any position unchecked, so the cursor may lie off the screen, such as
    // row 25 of 25. Null makes the callers skip the access instead of touching cells outside it.
    if (row >= console::screen_rows() || col >= console::screen_columns()) return nullptr;
    return console::screen() + size_t(row) * console::screen_columns() + col;
}

void set_geometry(unsigned rows, unsigned char_height)
{
    data_area &d = data();
    d.last_row = uint8_t(rows - 1);
    d.char_height = uint16_t(char_height);
    // The page size is rounded up to a multiple of 256 bytes: 80 columns by 25 rows is 4000 bytes
    // and gives 4096, 50 rows is 8000 and gives 8192. d.columns must already be set, which is why
    // set_mode stores it first.
    unsigned bytes = d.columns * rows * 2u;
    d.page_size = uint16_t((bytes + 0xFF) & ~0xFFu);
}

void set_mode(uint8_t al)
{
    data_area &d = data();
    const uint8_t mode = al & 0x7F;
    const bool keep = al & mode_keep_memory;
    const bool mono = mode == mode_mono_text;
    d.video_mode = mode;
    d.columns = 80;
    d.crtc_port = mono ? crtc_mono : crtc_colour;
    d.active_page = 0;
    d.page_offset = 0;
    for (uint16_t &c : d.cursor) c = 0;
    d.cursor_shape = mono ? 0x0B0C : cursor_underline;
    // The keep flag is remembered here because function 0Fh reports it along with the mode number.
    d.ega_control = uint8_t((d.ega_control & ~ega_kept_memory) | (keep ? ega_kept_memory : 0));
    // 25 rows of 14 lines make 350 scan lines, 25 rows of 16 make 400.
    set_geometry(25, console::rec().scan_lines == 1 ? 14 : 16);
    console::record &r = console::rec();
    std::memcpy(r.palette, console::standard_palette, sizeof r.palette);
    r.intensity = 0;
    if (!keep) {
        cell *s = console::screen();
        // Clears all of text memory, two bytes a cell, not just the rows on show.
        for (unsigned i = 0; i < text_memory_bytes / 2; i++) s[i] = cell{' ', attr_normal};
    }
    console::draw_in_place();
    console::terminal_cursor();
}

void write_at_cursor(const dos::regs &r, bool with_attr)
{
    cell *c = at_cursor(hi(r.bx));
    if (!c) return;
    const cell *end = console::screen() + size_t(console::screen_columns()) * console::screen_rows();
    // The run goes on into the next row but stops at the screen's end: at row 24, column 70 of an
    // 80x25 screen, a count of 20 writes 10 cells. The cursor stays where it was, and a count of 0
    // writes nothing.
    for (unsigned n = r.cx; n && c < end; n--, c++) {
        c->ch = lo(r.ax);
        if (with_attr) c->attr = lo(r.bx);
    }
    console::draw_in_place();
}

void palette_changed() { console::palette_repaint(); }

bool palette(dos::regs &r)
{
    console::record &p = console::rec();
    switch (lo(r.ax)) {
    case 0x00:
        if (lo(r.bx) < 16) p.palette[lo(r.bx)] = hi(r.bx) & 0x3F;
        if (lo(r.bx) == 0x11) p.overscan = hi(r.bx);
        palette_changed();
        return true;
    case 0x01: p.overscan = hi(r.bx); return true;
    case 0x03:
        // BL = 0 asks for bright backgrounds, anything else for blinking.
        p.intensity = lo(r.bx) == 0;
        palette_changed();
        return true;
    case 0x07: set_hi(r.bx, lo(r.bx) < 16 ? p.palette[lo(r.bx)] : lo(r.bx) == 0x11 ? p.overscan : 0); return true;
    case 0x08: set_hi(r.bx, p.overscan); return true;
    default: return false;
    }
}

bool font(dos::regs &r)
{
    data_area &d = data();
    switch (lo(r.ax)) {
    case 0x12: // the 8x8 font: 50 rows on 400 scan lines, 43 on 350
    case 0x02:
        // Only the geometry changes here; the cells and cursor positions stay as they are.
        set_geometry(console::rec().scan_lines == 1 ? 43 : 50, 8);
        console::draw_in_place();
        return true;
    case 0x14: // the 8x16 font
    case 0x04: set_geometry(25, 16); return true;
    case 0x11:
    // 28 rows of 14 lines take 392 of the 400 scan lines.
    case 0x01: set_geometry(console::rec().scan_lines == 2 ? 28 : 25, 14); return true;
    case 0x30: // font information
        r.cx = d.char_height;
        set_lo(r.dx, d.last_row);
        // The pointer is the same whichever font BH asks about; only CX and DL follow the current
        // geometry.
        r.es = 0xF000;
        r.bp = 0xFA6E;
        return true;
    default: return false;
    }
}

} // namespace

bool video_service(dos::regs &r)
{
    data_area &d = data();
    const uint8_t page = hi(r.bx) & 7;
    switch (hi(r.ax)) {
    case 0x00: set_mode(lo(r.ax)); return true;
    case 0x01:
        d.cursor_shape = r.cx;
        console::terminal_cursor();
        return true;
    case 0x02:
        d.cursor[page] = r.dx;
        // Moving the cursor of a page that is not active only records it.
        if (page == d.active_page) console::terminal_move_cursor();
        return true;
    case 0x03:
        r.dx = d.cursor[page];
        r.cx = d.cursor_shape;
        return true;
    case 0x05:
        d.active_page = lo(r.ax) & 7;
        // Uses the page size of the current geometry: page 2 at 4096 bytes a page starts at 8192.
        d.page_offset = uint16_t(d.active_page * d.page_size);
        return true;
    case 0x06:
    case 0x07: scroll_window(hi(r.cx), lo(r.cx), hi(r.dx), lo(r.dx), lo(r.ax), hi(r.bx), hi(r.ax) == 0x06); return true;
    case 0x08:
        // With the cursor off the screen AX comes back unchanged.
        if (const cell *c = at_cursor(page)) r.ax = uint16_t(c->attr << 8 | c->ch);
        return true;
    case 0x09: write_at_cursor(r, true); return true;
    case 0x0A: write_at_cursor(r, false); return true;
    case 0x0E: {
        uint8_t c = lo(r.ax);
        // console_write runs the byte through the screen model itself, so each branch updates the
        // model exactly once.
        if (console::terminal_out())
            console::console_write(1, &c, 1);
        else
            console::teletype(&c, 1, nullptr, false);
        return true;
    }
    case 0x0F:
        r.ax = uint16_t(uint8_t(columns()) << 8 | d.video_mode | (d.ega_control & ega_kept_memory));
        set_hi(r.bx, d.active_page);
        return true;
    case 0x10: return palette(r);
    case 0x11: return font(r);
    case 0x12:
        if (lo(r.bx) == 0x10) { // EGA/VGA information
            set_hi(r.bx, d.crtc_port == crtc_mono ? 1 : 0);
            set_lo(r.bx, 3); // 256 KB
            r.cx = 0;
            return true;
        }
        if (lo(r.bx) == 0x30 && lo(r.ax) <= 2) { // scan lines for the next mode set
            // Nothing changes on the screen yet. After AL = 1, a mode set gives 25 rows of 14
            // lines and the 8x8 font then gives 43 rows.
            console::rec().scan_lines = lo(r.ax);
            // AL = 12h is how the caller learns that the function is supported.
            set_lo(r.ax, 0x12);
            return true;
        }
        return false;
    case 0x1A:
        if (lo(r.ax) != 0) return false;
        set_lo(r.ax, 0x1A);
        r.bx = d.crtc_port == crtc_mono ? 0x0007 : 0x0008; // VGA with a mono or colour display
        return true;
    default: return false;
    }
}

void scroll_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t lines, uint8_t attr, bool up)
{
    const unsigned width = console::screen_columns(), height = console::screen_rows();
    if (bottom >= height) bottom = uint8_t(height - 1);
    if (right >= width) right = uint8_t(width - 1);
    if (top > bottom || left > right) return;
    cell *screen = console::screen();
    const unsigned window = bottom - top + 1u;
    // A count of 0, or one larger than the window, blanks the whole window.
    const unsigned n = lines == 0 || lines > window ? window : lines;
    const size_t span = size_t(right - left + 1u);
    auto line = [&](unsigned row) { return screen + size_t(row) * width + left; };
    // Rows are filled from the side the window moves towards, so no source row is overwritten before it is copied.
    for (unsigned i = 0; i < window; i++) {
        // Scrolling rows 5 to 9 up by 2 fills 5, 6 and 7 from 7, 8 and 9, then blanks 8 and 9;
        // scrolling down works the same way from the bottom row.
        unsigned row = up ? top + i : bottom - i;
        if (i + n < window) {
            std::memcpy(line(row), line(up ? row + n : row - n), span * sizeof(cell));
            continue;
        }
        for (size_t c = 0; c < span; c++) line(row)[c] = cell{' ', attr};
    }
    // The shell's screen is the terminal's own scrolling text: a whole
    // screen cleared is cleared there too.
    if (n == window && top == 0 && left == 0 && bottom == height - 1 && right == width - 1 && attr == attr_normal)
        console::terminal_clear();
    else
        console::draw_in_place();
}

uint8_t port_in(uint16_t port)
{
    console::record &r = console::rec();
    switch (port) {
    case 0x3DA: {
        // Reading this port makes the next write to 3C0h an index again, whatever state the pair
        // was in.
        r.attr_flipflop = 0;
        static uint8_t retrace = 0;
        retrace ^= 0x09; // retrace comes and goes, so loops that wait for it end
        return retrace;
    }
    case 0x3C1: return r.attr_index < 16 ? r.palette[r.attr_index] : r.attr_index == 0x11 ? r.overscan : 0;
    default: return console::timer_port_in(port);
    }
}

void port_out(uint16_t port, uint8_t value)
{
    console::record &r = console::rec();
    if (port == 0x3C0) {
        // Writes to 3C0h alternate between index and data: 01h then 3Fh puts 3Fh in palette
        // register 1. Data for an index other than 0 to 15 or 11h is dropped, but still completes
        // the pair.
        if (r.attr_flipflop == 0) {
            r.attr_index = value & 0x1F;
        } else if (r.attr_index < 16) {
            r.palette[r.attr_index] = value & 0x3F;
            palette_changed();
        } else if (r.attr_index == 0x11) {
            r.overscan = value;
        }
        r.attr_flipflop ^= 1;
        return;
    }
    console::timer_port_out(port, value);
}

} // namespace bios
