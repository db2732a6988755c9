// int 33h over the terminal's mouse reports: positions as pixels x 8, press
// and release counts, ranges, the pointer's hide counter, and the guard
// against a release the terminal lost.
#include <gtest/gtest.h>

#include "console_state.h"
#include "keyboard.h"
#include "machine_state.h"
#include "talmora/dos.h"

namespace {

dos::regs mouse(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    EXPECT_TRUE(machine::call_interrupt(0x33, r)) << std::hex << ax;
    return r;
}

void report(bool press, uint8_t button, uint16_t col, uint16_t row, bool motion = false)
{
    keys::event e;
    e.kind = keys::event::mouse;
    e.press = press;
    e.button = button;
    e.column = col;
    e.row = row;
    e.motion = motion;
    console::keyboard_feed_events({e});
}

TEST(mouse, reports_become_the_drivers_state)
{
    machine::reset_local(machine::layout_settings{});
    dos::regs r = mouse(0x0000);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, 3);
    report(true, 0, 10, 5);
    report(true, 2, 10, 5); // SGR's right button is the driver's bit 1
    r = mouse(0x0003);
    EXPECT_EQ(r.bx, 3);
    EXPECT_EQ(r.cx, 80);
    EXPECT_EQ(r.dx, 40);
    report(false, 0, 12, 6);
    r = mouse(0x0005, 0); // presses of the left button, then counted again from 0
    EXPECT_EQ(r.ax, 2);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 80);
    EXPECT_EQ(mouse(0x0005, 0).bx, 0);
    r = mouse(0x0006, 0);
    EXPECT_EQ(r.bx, 1);
    EXPECT_EQ(r.cx, 96);
    EXPECT_EQ(r.dx, 48);
    // Ranges clamp reports and set positions; min and max are swapped when given the wrong way round.
    mouse(0x0007, 0, 400, 80);
    EXPECT_EQ(mouse(0x0003).cx, 96);
    report(false, 3, 70, 1, true);
    EXPECT_EQ(mouse(0x0003).cx, 400);
    mouse(0x0004, 0, 8, 8);
    EXPECT_EQ(mouse(0x0003).cx, 80);
    // Motion counters: what the reports moved since the last 0Bh.
    mouse(0x000B);
    report(false, 3, 12, 3, true);
    r = mouse(0x000B);
    EXPECT_EQ(int16_t(r.cx), 96 - 80);
    EXPECT_EQ(int16_t(r.dx), 24 - 8);
    EXPECT_EQ(mouse(0x000B).cx, 0);
    // The hide counter: shown at 0, never above.
    console::record &c = console::rec();
    EXPECT_EQ(c.mouse.hide_count, -1);
    mouse(0x0001);
    mouse(0x0001);
    EXPECT_EQ(c.mouse.hide_count, 0);
    mouse(0x0002);
    mouse(0x0002);
    EXPECT_EQ(c.mouse.hide_count, -2);
}

TEST(mouse, a_lost_release_does_not_keep_a_button_down)
{
    machine::reset_local(machine::layout_settings{});
    mouse(0x0000);
    report(true, 0, 1, 1);
    keys::event focus;
    focus.kind = keys::event::focus_out;
    console::keyboard_feed_events({focus});
    EXPECT_EQ(mouse(0x0003).bx, 0);
    EXPECT_EQ(mouse(0x0006, 0).bx, 1); // counted as a release
    // A key long after the last report lets the button go; one at once does not.
    report(true, 0, 1, 1);
    keys::event key;
    key.code = 0x1E61;
    console::keyboard_feed_events({key});
    EXPECT_EQ(mouse(0x0003).bx, 1);
    console::rec().mouse.pressed_ms -= 5000;
    console::keyboard_feed_events({key});
    EXPECT_EQ(mouse(0x0003).bx, 0);
    console::keyboard_flush();
}

} // namespace
