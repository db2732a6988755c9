// The BIOS data area's screen and cursor fields, the tick count, and the
// keyboard services (int 16h) over the key queue.
#include "talmora/bios.h"

#include <ctime>
#include <memory>
#include <vector>

#include "console_state.h"
#include "keyboard.h"
#include "keys.h"
#include "machine_state.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"

namespace bios {

// Serves the screen fields and tick count from the BIOS data area, and the int 16h functions from
// the console's key queue. The classic key calls pass through classic_next, which filters the
// queue, while the enhanced ones take keys as they come. keyboard_service picks a call by AH,
// packs its result into the registers, and returns false for a function it doesn't handle.
uint16_t columns()
{
    uint16_t c = data().columns;
    return c ? c : 80;
}

uint8_t rows()
{
    // The field holds the last row counted from 0, so 24 means 25 rows; an unset 0 also gives 25.
    uint8_t r = data().last_row;
    return r ? uint8_t(r + 1) : 25;
}

// Each page's cursor word has the column in its low byte and the row in its high byte; the mask
// keeps the page index within 0 to 7.
uint8_t cursor_column() { return uint8_t(data().cursor[data().active_page & 7]); }
uint8_t cursor_row() { return uint8_t(data().cursor[data().active_page & 7] >> 8); }

void set_cursor(uint8_t row, uint8_t column)
{
    data().cursor[data().active_page & 7] = uint16_t(row << 8 | column);
    console::terminal_move_cursor();
}

uint32_t ticks()
{
    time_t now = time_t(machine::clock_now());
    struct tm t = {};
    localtime_r(&now, &t);
    // Seconds since local midnight: noon is 43200, which becomes tick 786520 below.
    long secs = t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec;
    double frac = 0;
    // Headless time adds all the virtual milliseconds, which may pass midnight; the remainder
    // taken below wraps the count.
    if (console::rec().back_end == console::back_headless) {
        frac = double(console::rec().virtual_ms) / 1000.0; // the virtual clock runs on the fixed one
    } else if (!machine::st().clock_fixed) {
        struct timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        frac = ts.tv_nsec / 1e9;
    }
    // 1573040 ticks a day: 1193180 / 65536 per second.
    uint32_t tick = uint32_t((secs + frac) * 1193180.0 / 65536.0) % 0x1800B0;
    data().ticks = tick;
    return tick;
}

// The classic functions skip the keys only the enhanced keyboard has.
static bool classic_next(uint16_t &key, bool wait, bool remove)
{
    // Each round only looks at the next key. A key with no classic form is removed even when the
    // caller is just peeking, or it would block the keys behind it.
    for (;;) {
        uint16_t k;
        if (!console::keyboard_next(k, wait, false)) return false;
        uint16_t c = keys::classic_key(k);
        if (c) {
            if (remove) console::keyboard_next(k, false, true);
            key = c;
            return true;
        }
        console::keyboard_next(k, false, true); // dropped
    }
}

uint16_t read_key()
{
    uint16_t key;
    // When the input has ended the low byte is 1Ah, Ctrl-Z.
    return classic_next(key, true, true) ? key : 0x2C1A;
}

bool peek_key(uint16_t &key) { return classic_next(key, false, false); }

bool key_ready()
{
    uint16_t key;
    // The end of input counts as ready, so a program that polls before reading goes on to read the
    // Ctrl-Z instead of polling forever.
    return peek_key(key) || console::keyboard_ended();
}

uint16_t read_key_enhanced()
{
    uint16_t key;
    return console::keyboard_next(key, true, true) ? key : 0x2C1A;
}

bool peek_key_enhanced(uint16_t &key) { return console::keyboard_next(key, false, false); }

constexpr uint16_t zero_flag = 0x40;

bool keyboard_service(dos::regs &r)
{
    auto answer_peek = [&](bool found, uint16_t key) {
        if (found) {
            r.ax = key;
            r.flags &= uint16_t(~zero_flag);
        } else {
            r.flags |= zero_flag;
        }
    };
    uint16_t key = 0;
    switch (r.ax >> 8) {
    case 0x00: r.ax = read_key(); return true;
    case 0x10: {
        // For example 47F0h is returned as 4700h, but 00F0h stays, as its high byte is zero.
        key = read_key_enhanced();
        // A character F0h stands for a key without one.
        r.ax = (key & 0xFF) == 0xF0 && (key >> 8) ? uint16_t(key & 0xFF00) : key;
        return true;
    }
    case 0x01: answer_peek(peek_key(key), key); return true;
    case 0x11: answer_peek(peek_key_enhanced(key), key); return true;
    case 0x02: r.ax = uint16_t((r.ax & 0xFF00) | data().shift_flags); return true;
    case 0x12: r.ax = data().shift_flags; return true; // a terminal reports no key held alone
    case 0x05: r.ax = uint16_t((r.ax & 0xFF00) | (console::keyboard_push(r.cx) ? 0 : 1)); return true;
    default: return false;
    }
}

void idle_release() { console::keyboard_idle(15); }

int64_t milliseconds() { return console::now_ms(); }
void delay_ms(unsigned ms) { console::sleep_ms(ms); }
void present() { console::present(); }

bool mouse_service(dos::regs &r);

namespace {
// Holds nest: each owns one raw_input, a release destroys the newest, and a release with none held
// does nothing.
std::vector<std::unique_ptr<console::raw_input>> raw_holds;
}

void hold_raw_keys() { raw_holds.push_back(std::make_unique<console::raw_input>()); }

void release_raw_keys()
{
    if (!raw_holds.empty()) raw_holds.pop_back();
}

} // namespace bios
