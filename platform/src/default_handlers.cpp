// What the machine answers for an interrupt whose vector is still its own
// (the IRET every vector of a fresh machine leads to): the BIOS services
// the programs read, and "nothing installed" on the multiplex interrupt.
#include "fs.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/memory.h"
#include "talmora/xms.h"

namespace machine {

using mem::make_far;

static uint8_t hi(uint16_t v) { return uint8_t(v >> 8); }
static void set_lo(uint16_t &v, uint8_t b) { v = uint16_t((v & 0xFF00) | b); }

static bool multiplex(dos::regs &r)
{
    if (hi(r.ax) == 0x17) return bios::clipboard_service(r);
    switch (r.ax) {
    case 0x4300: set_lo(r.ax, xms::installed() ? 0x80 : 0); return true;
    case 0x4310: // the entry point: the xms:: calls stand for it
        if (!xms::installed()) return false;
        r.es = bios_seg;
        r.bx = xms_entry_off;
        return true;
    case 0x1680: // time slice released: waits a moment for input
        bios::idle_release();
        set_lo(r.ax, 0);
        return true;
    case 0xAE00: // no resident program takes the command
    case 0xB700: // no APPEND
        set_lo(r.ax, 0);
        return true;
    default: return false;
    }
}

bool default_interrupt(uint8_t n, dos::regs &r)
{
    switch (n) {
    case 0x10: return bios::video_service(r);
    case 0x12: r.ax = bios::data().memory_kb; return true;
    case 0x13: // disk services: only the disk type, to tell which floppy drives exist
        if (hi(r.ax) != 0x15) return false;
        r.ax = uint16_t(fs::bios_disk_type(uint8_t(r.dx)) << 8 | (r.ax & 0xFF));
        r.flags &= uint16_t(~1u);
        return true;
    case 0x16: return bios::keyboard_service(r);
    case 0x33: return bios::mouse_service(r);
    case 0x1A:
        if (hi(r.ax) != 0) return false;
        {
            uint32_t t = bios::ticks();
            r.cx = uint16_t(t >> 16);
            r.dx = uint16_t(t);
            set_lo(r.ax, bios::data().midnight);
            bios::data().midnight = 0;
        }
        return true;
    case 0x2F: return multiplex(r);
    default: return false;
    }
}

} // namespace machine
