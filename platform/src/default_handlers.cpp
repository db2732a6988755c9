// What the machine answers for an interrupt whose vector is still its own
// (the IRET every vector of a fresh machine leads to): the BIOS services
// the programs read, and "nothing installed" on the multiplex interrupt.
#include <unistd.h>

#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/memory.h"
#include "talmora/xms.h"

namespace machine {

using mem::make_far;

constexpr uint16_t zero_flag = 0x40;

static uint8_t hi(uint16_t v) { return uint8_t(v >> 8); }
static uint8_t lo(uint16_t v) { return uint8_t(v); }
static void set_lo(uint16_t &v, uint8_t b) { v = uint16_t((v & 0xFF00) | b); }

static bool video(dos::regs &r)
{
    uint8_t page = hi(r.bx) & 7;
    switch (hi(r.ax)) {
    case 0x01: mem::poke16(make_far(0x40, 0x60), r.cx); return true;
    case 0x02: mem::poke16(make_far(0x40, uint16_t(0x50 + 2 * page)), r.dx); return true;
    case 0x03:
        r.dx = mem::peek16(make_far(0x40, uint16_t(0x50 + 2 * page)));
        r.cx = mem::peek16(make_far(0x40, 0x60));
        return true;
    case 0x06:
    case 0x07:
        bios::scroll_window(hi(r.cx), lo(r.cx), hi(r.dx), lo(r.dx), lo(r.ax), hi(r.bx), hi(r.ax) == 0x06);
        return true;
    case 0x0F:
        r.ax = uint16_t(uint8_t(bios::columns()) << 8 | mem::peek8(make_far(0x40, 0x49)));
        r.bx = uint16_t(mem::peek8(make_far(0x40, 0x62)) << 8 | lo(r.bx));
        return true;
    default: return false;
    }
}

static bool keyboard(dos::regs &r)
{
    switch (hi(r.ax)) {
    case 0x00:
    case 0x10: r.ax = bios::read_key(); return true;
    case 0x01:
    case 0x11: {
        uint16_t key;
        if (bios::peek_key(key)) {
            r.ax = key;
            r.flags &= uint16_t(~zero_flag);
        } else {
            r.flags |= zero_flag;
        }
        return true;
    }
    case 0x02:
    case 0x12: set_lo(r.ax, mem::peek8(make_far(0x40, 0x17))); return true;
    default: return false;
    }
}

static bool multiplex(dos::regs &r)
{
    switch (r.ax) {
    case 0x4300: set_lo(r.ax, xms::installed() ? 0x80 : 0); return true;
    case 0x4310: // the entry point: the xms:: calls stand for it
        if (!xms::installed()) return false;
        r.es = bios_seg;
        r.bx = xms_entry_off;
        return true;
    case 0x1680: // time slice released: the host gets the processor for a moment
        usleep(10000);
        set_lo(r.ax, 0);
        return true;
    case 0xAE00: // no resident program takes the command
    case 0xB700: // no APPEND
        set_lo(r.ax, 0);
        return true;
    case 0x1700: // no clipboard: AX stays
        return true;
    default: return false;
    }
}

bool default_interrupt(uint8_t n, dos::regs &r)
{
    switch (n) {
    case 0x10: return video(r);
    case 0x12: r.ax = mem::peek16(make_far(0x40, 0x13)); return true;
    case 0x16: return keyboard(r);
    case 0x1A:
        if (hi(r.ax) != 0) return false;
        {
            uint32_t t = bios::ticks();
            r.cx = uint16_t(t >> 16);
            r.dx = uint16_t(t);
            set_lo(r.ax, mem::peek8(make_far(0x40, 0x70)));
            mem::poke8(make_far(0x40, 0x70), 0);
        }
        return true;
    case 0x2F: return multiplex(r);
    default: return false;
    }
}

} // namespace machine
