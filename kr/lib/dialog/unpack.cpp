// Unpacking a template's planes into a cell buffer. A byte F0h-FFh starts
// a run: a 12-bit count (low nibble and the next byte, 0 meaning the rest
// of the plane) and the value; any other byte is one value. A run is cut at
// the plane's end, and nothing is read past the source's end.
#include "dialog.h"
#include "setup_block.h"

namespace {

template <typename Put>
size_t unpack_plane(const uint8_t *src, size_t src_bytes, unsigned count, Put put)
{
    size_t i = 0;
    unsigned n = 0;
    while (n < count && i < src_bytes) {
        const uint8_t b = src[i++];
        if (b < plane_run) {
            put(n++, b);
            continue;
        }
        if (i + 2 > src_bytes) {
            i = src_bytes; // a run cut short by the source's end
            break;
        }
        unsigned run = unsigned(b & 0x0F) << 8 | src[i];
        const uint8_t value = src[i + 1];
        i += 2;
        if (run == 0 || run > count - n) run = count - n;
        while (run--) put(n++, value);
    }
    return i;
}

} // namespace

size_t unpack_chars(const uint8_t *src, size_t src_bytes, bios::cell *cells, unsigned count)
{
    return unpack_plane(src, src_bytes, count, [cells](unsigned n, uint8_t v) { cells[n].ch = v; });
}

size_t unpack_attributes(const uint8_t *src, size_t src_bytes, bios::cell *cells, unsigned count, bool indexes)
{
    const palette_tables &p = setup->palette;
    return unpack_plane(src, src_bytes, count, [&](unsigned n, uint8_t v) {
        cells[n].attr = indexes ? uint8_t(p.background[v >> 4] | p.foreground[v & 0x0F]) : v;
    });
}

size_t unpack_screen_image(bios::cell *cells, const uint8_t *src, size_t src_bytes, uint16_t count)
{
    const unsigned n = count & image_cells_mask;
    size_t used = unpack_attributes(src, src_bytes, cells, n, count & image_colour_indexes);
    return used + unpack_chars(src + used, src_bytes - used, cells, n);
}
