// int 33h over the terminal's SGR mouse reports: cells are reported as
// virtual pixels (cell x 8). A terminal may lose a release (focus moved
// away, a report cut off), so a button is let go when focus is lost, and
// when a key comes while a button has been down without a report for two
// seconds; a program waiting for the release never hangs.
#include "mouse.h"

#include <unistd.h>

#include "console_state.h"
#include "keyboard.h"
#include "talmora/dos.h"

namespace console {

namespace {

constexpr int64_t lost_release_ms = 2000;

mouse_record &m() { return rec().mouse; }

void release(unsigned b)
{
    mouse_record &s = m();
    if (!(s.buttons & (1u << b))) return;
    s.buttons = uint8_t(s.buttons & ~(1u << b));
    if (s.releases[b] < 0x7FFF) s.releases[b]++;
    s.release_x[b] = s.x;
    s.release_y[b] = s.y;
}

uint16_t clamp(int v, uint16_t lo, uint16_t hi) { return uint16_t(v < lo ? lo : v > hi ? hi : v); }

void reset()
{
    mouse_record &s = m();
    s = mouse_record{};
    s.reset = 1;
    s.hide_count = -1;
    s.max_x = uint16_t(screen_columns() * 8 - 8);
    s.max_y = uint16_t(screen_rows() * 8 - 8);
    s.x = uint16_t(screen_columns() / 2 * 8);
    s.y = uint16_t(screen_rows() / 2 * 8);
}

} // namespace

void mouse_report(const keys::event &e)
{
    mouse_record &s = m();
    uint16_t x = clamp(e.column * 8, s.min_x, s.max_x), y = clamp(e.row * 8, s.min_y, s.max_y);
    s.mickeys_x = int16_t(s.mickeys_x + (x - s.x));
    s.mickeys_y = int16_t(s.mickeys_y + (y - s.y));
    s.x = x;
    s.y = y;
    s.pressed_ms = now_ms();
    // SGR numbers the buttons left, middle, right; the driver left, right, middle.
    static const unsigned driver_bit[3] = {0, 2, 1};
    if (e.motion || e.button > 2) return;
    unsigned b = driver_bit[e.button];
    if (e.press) {
        s.buttons = uint8_t(s.buttons | (1u << b));
        if (s.presses[b] < 0x7FFF) s.presses[b]++;
        s.press_x[b] = s.x;
        s.press_y[b] = s.y;
    } else {
        release(b);
    }
}

void mouse_key_seen()
{
    if (m().buttons && now_ms() - m().pressed_ms > lost_release_ms)
        for (unsigned b = 0; b < 3; b++) release(b);
}

void mouse_focus_lost()
{
    for (unsigned b = 0; b < 3; b++) release(b);
}

bool mouse_service(dos::regs &r)
{
    mouse_record &s = m();
    if (r.ax != 0 && !s.reset) reset();
    unsigned b = r.bx < 3 ? r.bx : 0;
    switch (r.ax) {
    case 0x00:
        reset();
        r.ax = 0xFFFF;
        r.bx = 3;
        present();
        presenter_mouse();
        return true;
    case 0x01:
        if (s.hide_count < 0) s.hide_count++;
        return true;
    case 0x02:
        if (s.hide_count > -127) s.hide_count--;
        return true;
    case 0x03:
        keyboard_poll();
        r.bx = s.buttons;
        r.cx = s.x;
        r.dx = s.y;
        return true;
    case 0x04:
        s.x = clamp(r.cx, s.min_x, s.max_x);
        s.y = clamp(r.dx, s.min_y, s.max_y);
        return true;
    case 0x05:
    case 0x06: {
        keyboard_poll();
        bool press = r.ax == 0x05;
        r.ax = s.buttons;
        uint16_t &count = press ? s.presses[b] : s.releases[b];
        r.bx = count;
        r.cx = press ? s.press_x[b] : s.release_x[b];
        r.dx = press ? s.press_y[b] : s.release_y[b];
        count = 0;
        return true;
    }
    case 0x07:
    case 0x08: {
        uint16_t lo = r.cx < r.dx ? r.cx : r.dx, hi = r.cx < r.dx ? r.dx : r.cx;
        if (r.ax == 0x07) {
            s.min_x = lo;
            s.max_x = hi;
            s.x = clamp(s.x, lo, hi);
        } else {
            s.min_y = lo;
            s.max_y = hi;
            s.y = clamp(s.y, lo, hi);
        }
        return true;
    }
    case 0x09: // graphics pointer shape: nothing to draw in text mode
    case 0x0A: // text pointer: the terminal draws its own
    case 0x0F: // mickeys per pixel
    case 0x1A: // sensitivity
        return true;
    case 0x0B:
        r.cx = uint16_t(s.mickeys_x);
        r.dx = uint16_t(s.mickeys_y);
        s.mickeys_x = s.mickeys_y = 0;
        return true;
    default: return false;
    }
}

} // namespace console

namespace bios {

bool mouse_service(dos::regs &r) { return console::mouse_service(r); }

} // namespace bios
