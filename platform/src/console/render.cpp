// The presenter's diff: runs of changed cells, one cursor move per run, SGR
// only when the attribute changes, glyphs as UTF-8.
#include "render.h"

#include <cstdio>
#include <cstring>

#include "glyphs.h"

namespace console {

const uint8_t standard_palette[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
                                      0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

void term_view::reset(unsigned c, unsigned r)
{
    columns = c;
    rows = r;
    cells.assign(size_t(c) * r, bios::cell{0, 0});
    known.assign(size_t(c) * r, 0);
    row = col = -1;
    attr = -1;
}

namespace {

// A palette register (rgbRGB: primaries in bits 0-2, secondaries in 3-5) as 8-bit channels.
void register_rgb(uint8_t v, unsigned &r, unsigned &g, unsigned &b)
{
    r = (v & 0x04 ? 0xAA : 0) + (v & 0x20 ? 0x55 : 0);
    g = (v & 0x02 ? 0xAA : 0) + (v & 0x10 ? 0x55 : 0);
    b = (v & 0x01 ? 0xAA : 0) + (v & 0x08 ? 0x55 : 0);
}

// The nearest of the 16 ANSI colours: 0-7 with 8 for bright.
unsigned register_ansi(uint8_t v)
{
    unsigned primary = v & 7, secondary = (v >> 3) & 7;
    unsigned lit = (secondary & 1) + ((secondary >> 1) & 1) + ((secondary >> 2) & 1);
    bool bright = lit >= 2;
    unsigned rgb = primary | (bright ? 0 : secondary); // DOS order: bit 0 blue, bit 2 red
    unsigned ansi = (rgb & 2) | (rgb & 1 ? 4 : 0) | (rgb & 4 ? 1 : 0);
    return ansi | (bright ? 8 : 0);
}

void append_number(std::string &out, unsigned n)
{
    char buf[12];
    int len = std::snprintf(buf, sizeof buf, "%u", n);
    out.append(buf, size_t(len));
}

void colour(std::string &out, uint8_t reg, bool background, const render_options &o)
{
    if (o.colours16) {
        unsigned a = register_ansi(reg);
        out += ';';
        append_number(out, (a & 8 ? (background ? 100 : 90) : (background ? 40 : 30)) + (a & 7));
        return;
    }
    unsigned r, g, b;
    register_rgb(reg, r, g, b);
    out += background ? ";48;2;" : ";38;2;";
    append_number(out, r);
    out += ';';
    append_number(out, g);
    out += ';';
    append_number(out, b);
}

void cursor_to(std::string &out, unsigned row, unsigned col)
{
    out += "\x1b[";
    append_number(out, row + 1);
    out += ';';
    append_number(out, col + 1);
    out += 'H';
}

} // namespace

namespace {

// What an attribute shows: foreground and background palette indexes, blink.
struct shown_colours {
    unsigned fg, bg;
    bool blink;
};

shown_colours colours_of(uint8_t attr, const render_options &o)
{
    shown_colours c{attr & 0x0Fu, (attr >> 4) & 0x07u, false};
    if (attr & bios::attr_blink) {
        if (o.intensity)
            c.bg |= 8;
        else
            c.blink = true;
    }
    return c;
}

} // namespace

void attribute_sgr(uint8_t attr, const render_options &o, std::string &out)
{
    if (o.plain_normal && attr == bios::attr_normal) {
        out += "\x1b[0m";
        return;
    }
    const uint8_t *pal = o.palette ? o.palette : standard_palette;
    shown_colours c = colours_of(attr, o);
    out += "\x1b[0";
    colour(out, uint8_t(pal[c.fg] & 0x3F), false, o);
    colour(out, uint8_t(pal[c.bg] & 0x3F), true, o);
    if (c.blink) out += ";5";
    out += 'm';
}

// From one attribute to the next: only what differs is sent.
static void attribute_change(int from, uint8_t to, const render_options &o, std::string &out)
{
    if (from < 0 || o.plain_normal) {
        attribute_sgr(to, o, out);
        return;
    }
    const uint8_t *pal = o.palette ? o.palette : standard_palette;
    shown_colours a = colours_of(uint8_t(from), o), b = colours_of(to, o);
    std::string params;
    if ((pal[a.fg] & 0x3F) != (pal[b.fg] & 0x3F)) colour(params, uint8_t(pal[b.fg] & 0x3F), false, o);
    if ((pal[a.bg] & 0x3F) != (pal[b.bg] & 0x3F)) colour(params, uint8_t(pal[b.bg] & 0x3F), true, o);
    if (a.blink != b.blink) params += b.blink ? ";5" : ";25";
    if (params.empty()) return;
    out += "\x1b[";
    out.append(params, 1, std::string::npos); // without the leading ';'
    out += 'm';
}

unsigned render(const bios::cell *screen, unsigned columns, unsigned rows, term_view &view, const render_options &o,
                std::string &out)
{
    unsigned sent = 0;
    const unsigned width = columns < view.columns ? columns : view.columns;
    const unsigned height = rows < view.rows ? rows : view.rows;
    auto same = [&](unsigned r, unsigned c) {
        size_t i = size_t(r) * view.columns + c;
        const bios::cell &s = screen[size_t(r) * columns + c];
        return view.known[i] && view.cells[i].ch == s.ch && view.cells[i].attr == s.attr;
    };
    for (unsigned r = 0; r < height; r++) {
        unsigned c = 0;
        while (c < width) {
            if (same(r, c)) {
                c++;
                continue;
            }
            if (view.row != int(r) || view.col != int(c)) cursor_to(out, r, c);
            view.row = int(r);
            // One run: the changed cells, and gaps of up to three unchanged
            // cells between them (cheaper to send than another cursor move).
            while (c < width) {
                if (same(r, c)) {
                    unsigned gap = c;
                    while (gap < width && gap - c < 4 && same(r, gap)) gap++;
                    if (gap == width || gap - c >= 4) break;
                }
                const bios::cell &s = screen[size_t(r) * columns + c];
                if (view.attr != s.attr) {
                    attribute_change(view.attr, s.attr, o, out);
                    view.attr = s.attr;
                }
                char utf8[4], *p = utf8;
                put_utf8(p, glyph(s.ch));
                out.append(utf8, size_t(p - utf8));
                size_t i = size_t(r) * view.columns + c;
                view.cells[i] = s;
                view.known[i] = 1;
                sent++;
                c++;
            }
            // After the last column the terminal's cursor waits to wrap: its place is not known.
            view.col = c >= view.columns ? -1 : int(c);
            if (view.col < 0) view.row = -1;
        }
    }
    return sent;
}

} // namespace console
