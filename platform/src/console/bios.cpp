// The BIOS data area's screen and cursor fields, the tick count and keys.
#include "talmora/bios.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "keys.h"
#include "machine_state.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace bios {

using mem::make_far;

uint16_t columns()
{
    uint16_t c = mem::peek16(make_far(0x40, 0x4A));
    return c ? c : 80;
}

uint8_t rows()
{
    uint8_t r = mem::peek8(make_far(0x40, 0x84));
    return r ? uint8_t(r + 1) : 25;
}

uint8_t cursor_column() { return mem::peek8(make_far(0x40, 0x50)); }
uint8_t cursor_row() { return mem::peek8(make_far(0x40, 0x51)); }

void set_cursor(uint8_t row, uint8_t column)
{
    mem::poke8(make_far(0x40, 0x50), column);
    mem::poke8(make_far(0x40, 0x51), row);
}

// The text screen's cell at row, column (character, attribute).
static uint8_t *cell(unsigned row, unsigned col)
{
    return mem::at(make_far(0xB800, uint16_t((row * columns() + col) * 2)), 2);
}

void scroll_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t lines, uint8_t attr, bool up)
{
    const unsigned width = columns(), height = rows();
    if (bottom >= height) bottom = uint8_t(height - 1);
    if (right >= width) right = uint8_t(width - 1);
    if (top > bottom || left > right) return;
    uint8_t *screen = mem::at(make_far(0xB800, 0), width * height * 2);
    if (!screen) return;
    const unsigned window = bottom - top + 1u;
    const unsigned n = lines == 0 || lines > window ? window : lines;
    const size_t span = size_t(right - left + 1u) * 2;
    auto line = [&](unsigned row) { return screen + (size_t(row) * width + left) * 2; };
    // Rows are filled from the side the window moves towards, so no source row is overwritten before it is copied.
    for (unsigned i = 0; i < window; i++) {
        unsigned row = up ? top + i : bottom - i;
        if (i + n < window) {
            std::memcpy(line(row), line(up ? row + n : row - n), span);
            continue;
        }
        for (size_t c = 0; c < span; c += 2) {
            line(row)[c] = ' ';
            line(row)[c + 1] = attr;
        }
    }
    // The shell's screen is the terminal's own scrolling text: a whole
    // screen cleared is cleared there too, with the cursor at the top left.
    if (n == window && top == 0 && left == 0 && bottom == height - 1 && right == width - 1 && isatty(1)) {
        static const char clear[] = "\x1b[H\x1b[2J";
        if (::write(1, clear, sizeof clear - 1) < 0) {
            // the terminal has gone; the screen mirror is cleared all the same
        }
    }
}

void note_console_output(const uint8_t *bytes, size_t n)
{
    unsigned col = cursor_column(), row = cursor_row();
    const unsigned width = columns(), height = rows();
    auto put = [&](uint8_t ch) {
        if (uint8_t *c = cell(row, col)) c[0] = ch; // a teletype keeps the cell's attribute
        col++;
    };
    for (size_t i = 0; i < n; i++) {
        switch (bytes[i]) {
        case '\r': col = 0; break;
        case '\n': row++; break;
        case '\b':
            if (col) col--;
            break;
        case '\a': break;
        case '\t':
            do put(' ');
            while (col % 8 && col < width);
            break;
        default: put(bytes[i]); break;
        }
        if (col >= width) {
            col = 0;
            row++;
        }
        if (row >= height) {
            scroll_window(0, 0, uint8_t(height - 1), uint8_t(width - 1), 1, 0x07, true);
            row = height - 1;
        }
    }
    set_cursor(uint8_t(row), uint8_t(col));
}

uint32_t ticks()
{
    time_t now = time_t(machine::clock_now());
    struct tm t = {};
    localtime_r(&now, &t);
    long secs = t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec;
    double frac = 0;
    if (!machine::st().clock_fixed) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        frac = ts.tv_nsec / 1e9;
    }
    // 1573040 ticks a day: 1193180 / 65536 per second.
    uint32_t tick = uint32_t((secs + frac) * 1193180.0 / 65536.0);
    if (tick >= 0x1800B0) tick = 0x1800AF;
    mem::poke32(make_far(0x40, 0x6C), tick);
    return tick;
}

namespace {
int pending_key = -1; // a key peek_key has read ahead
}

uint16_t read_key()
{
    if (pending_key >= 0) {
        uint16_t k = uint16_t(pending_key);
        pending_key = -1;
        return k;
    }
    uint16_t key;
    return keys::read_key(key) ? key : 0x2C1A;
}

bool key_ready()
{
    if (pending_key >= 0 || keys::byte_waiting()) return true;
    struct pollfd p = {0, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP));
}

bool peek_key(uint16_t &key)
{
    if (pending_key < 0) {
        if (!key_ready()) return false;
        pending_key = read_key();
    }
    key = uint16_t(pending_key);
    return true;
}

} // namespace bios
