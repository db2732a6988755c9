// The active code page as the screen shows it: every byte has a glyph, the
// control bytes 00h-1Fh and 7Fh included, so a screen cell never sends a
// control byte to the terminal.
#include "glyphs.h"

#include "machine_state.h"
#include "talmora/codepages.h"

namespace console {

namespace {

// The glyphs of the control bytes 00h-1Fh (00h is a blank) and of 7Fh,
// which no code page table holds.
const char32_t control_glyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t house = 0x2302; // 7Fh

// The active code page's tables (437 when the machine's page is unknown).
const codepage::page_tables &active()
{
    static uint16_t page = 0;
    static const codepage::page_tables *tables = nullptr;
    uint16_t now = machine::st().code_page;
    if (!tables || now != page) {
        page = now;
        tables = codepage::tables_of(now);
        if (!tables) tables = codepage::tables_of(437);
    }
    return *tables;
}

} // namespace

uint32_t glyph(uint8_t c)
{
    if (c < 0x20) return control_glyphs[c];
    if (c == 0x7F) return house;
    return uint32_t(codepage::to_unicode(active(), c));
}

void put_utf8(char *&out, uint32_t cp)
{
    if (cp < 0x80) {
        *out++ = char(cp);
    } else if (cp < 0x800) {
        *out++ = char(0xC0 | (cp >> 6));
        *out++ = char(0x80 | (cp & 0x3F));
    } else {
        *out++ = char(0xE0 | (cp >> 12));
        *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        *out++ = char(0x80 | (cp & 0x3F));
    }
}

int byte_of_code_point(uint32_t cp)
{
    if (cp < 0x80) return int(cp);
    uint8_t b;
    return codepage::from_unicode(active(), char32_t(cp), b) ? b : -1;
}

} // namespace console
