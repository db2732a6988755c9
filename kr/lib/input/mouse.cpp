// The mouse through its driver (int 33h): cells from the driver's pixels,
// the pointer shown and hidden only on a change, and a stack of eight
// hide/show levels for the screen writes.
#include "input.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/vector_table.h"

namespace {

constexpr uint8_t iret_opcode = 0xCF;

bool driver = false;  // a driver answered the reset
bool present = false; // and mouse use is on
bool shown = false;
uint8_t visibility = 0; // one bit a level, pushed from the low end

dos::regs int33(uint16_t ax)
{
    dos::regs r;
    r.ax = ax;
    machine::call_interrupt(0x33, r);
    return r;
}

} // namespace

bool mouse_present() { return present; }

int init_pointer_device()
{
    mem::far_ptr v = ivt::unpack(mem::peek32(ivt::entry(0x33)));
    driver = !(v.seg == 0 && v.off == 0) && mem::peek8(v) != iret_opcode && int33(0x0000).ax != 0;
    present = driver;
    shown = false;
    return 0;
}

unsigned get_mouse_buttons()
{
    if (!present) return 0;
    dos::regs r;
    r.ax = 0x0006;
    r.bx = 0;
    machine::call_interrupt(0x33, r);
    return r.ax & 7;
}

unsigned get_mouse_column() { return present ? int33(0x0003).cx / 8u : 0; }
unsigned get_mouse_row() { return present ? int33(0x0003).dx / 8u : 0; }

unsigned get_mouse_state(unsigned &column, unsigned &row)
{
    column = row = 0;
    if (!present) return 0;
    const dos::regs r = int33(0x0003);
    column = r.cx / 8u;
    row = r.dx / 8u;
    return r.bx & 7;
}

unsigned get_mouse_presses(unsigned &column, unsigned &row)
{
    column = row = 0;
    if (!present) return 0;
    dos::regs r;
    r.ax = 0x0005;
    r.bx = 0; // the left button
    machine::call_interrupt(0x33, r);
    column = r.cx / 8u;
    row = r.dx / 8u;
    return r.bx;
}

void show_mouse()
{
    if (!present || shown) return;
    int33(0x0001);
    shown = true;
}

void hide_mouse()
{
    if (!present || !shown) return;
    int33(0x0002);
    shown = false;
}

void hide_mouse_push()
{
    visibility = uint8_t(visibility << 1 | (shown ? 1 : 0));
    hide_mouse();
}

void show_mouse_pop()
{
    bool was_shown = visibility & 1;
    visibility >>= 1;
    if (was_shown) show_mouse();
}

void enable_mouse(int on)
{
    hide_mouse_push();
    present = on && driver;
    show_mouse_pop();
}

void wait_mouse_release()
{
    while (get_mouse_buttons()) {}
}

int hold_mouse_in_rect(unsigned column, unsigned row, unsigned width)
{
    for (;;) {
        dos::regs r = int33(0x0003);
        unsigned c = r.cx / 8u, y = r.dx / 8u;
        bool inside = present && y == row && c >= column && c < column + width;
        if (!inside) return 0;
        if (!(r.bx & 7)) return 1;
    }
}
