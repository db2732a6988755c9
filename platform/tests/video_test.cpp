// int 10h: what each function does to the BIOS data area and video memory.
#include <gtest/gtest.h>

#include "console_state.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"

namespace {

dos::regs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    EXPECT_TRUE(machine::call_interrupt(0x10, r)) << std::hex << ax;
    return r;
}

bios::cell cell_at(unsigned row, unsigned col) { return console::screen()[row * console::screen_columns() + col]; }

TEST(video, cursor_page_and_characters_at_the_cursor)
{
    machine::reset_local(machine::layout_settings{});
    bios::data_area &d = bios::data();
    video(0x0200, 0x0000, 0, 0x0305); // row 3, column 5
    EXPECT_EQ(unsigned(d.cursor[0]), 0x0305u);
    EXPECT_EQ(bios::cursor_row(), 3);
    dos::regs r = video(0x0300);
    EXPECT_EQ(r.dx, 0x0305);
    EXPECT_EQ(r.cx, bios::cursor_underline);
    video(0x0100, 0, 0x2000);
    EXPECT_EQ(unsigned(d.cursor_shape), bios::cursor_hidden);
    video(0x0941, 0x001E, 3); // three 'A' in yellow on blue, the cursor stays
    EXPECT_EQ(cell_at(3, 5).ch, 'A');
    EXPECT_EQ(cell_at(3, 7).attr, 0x1E);
    EXPECT_EQ(cell_at(3, 8).ch, ' ');
    EXPECT_EQ(unsigned(d.cursor[0]), 0x0305u);
    video(0x0A42, 0, 1); // character only
    EXPECT_EQ(cell_at(3, 5).ch, 'B');
    EXPECT_EQ(cell_at(3, 5).attr, 0x1E);
    EXPECT_EQ(video(0x0800).ax, 0x1E42);
    video(0x0E43); // teletype: written and moved on
    EXPECT_EQ(cell_at(3, 5).ch, 'C');
    EXPECT_EQ(unsigned(d.cursor[0]), 0x0306u);
    r = video(0x0F00);
    EXPECT_EQ(r.ax, 0x5003);
    EXPECT_EQ(r.bx >> 8, 0);
    video(0x0501);
    EXPECT_EQ(unsigned(d.active_page), 1u);
    EXPECT_EQ(video(0x0F00).bx >> 8, 1);
}

TEST(video, modes_fonts_and_the_adapter)
{
    machine::reset_local(machine::layout_settings{});
    bios::data_area &d = bios::data();
    video(0x0E41);
    video(0x0083); // mode 3 keeping video memory
    EXPECT_EQ(cell_at(0, 0).ch, 'A');
    EXPECT_EQ(d.ega_control & bios::ega_kept_memory, bios::ega_kept_memory);
    EXPECT_EQ(video(0x0F00).ax & 0xFF, 0x83);
    EXPECT_EQ(unsigned(d.cursor[0]), 0u); // the cursor goes home
    video(0x0003);
    EXPECT_EQ(cell_at(0, 0).ch, ' ');
    EXPECT_EQ(d.ega_control & bios::ega_kept_memory, 0);
    // 50 lines: 400 scan lines, a mode set, the 8x8 font.
    EXPECT_EQ(video(0x1202, 0x0030).ax & 0xFF, 0x12);
    video(0x0003);
    EXPECT_EQ(bios::rows(), 25);
    video(0x1112, 0x0000);
    EXPECT_EQ(bios::rows(), 50);
    EXPECT_EQ(unsigned(d.last_row), 49u);
    EXPECT_EQ(unsigned(d.char_height), 8u);
    dos::regs r = video(0x1130, 0x0000);
    EXPECT_EQ(r.cx, 8);
    EXPECT_EQ(r.dx & 0xFF, 49);
    // 43 lines on 350.
    video(0x1201, 0x0030);
    video(0x0003);
    video(0x1112);
    EXPECT_EQ(bios::rows(), 43);
    // EGA/VGA present, colour; a VGA with a colour display.
    r = video(0x1200, 0x0010);
    EXPECT_EQ(r.bx, 0x0003);
    r = video(0x1A00);
    EXPECT_EQ(r.ax & 0xFF, 0x1A);
    EXPECT_EQ(r.bx, 0x0008);
    // Mode 7: monochrome at B000h.
    video(0x0007);
    EXPECT_EQ(unsigned(d.crtc_port), bios::crtc_mono);
    EXPECT_EQ(bios::screen_seg(d), bios::mono_text_seg);
    EXPECT_EQ(video(0x1200, 0x0010).bx >> 8, 1);
}

TEST(video, palette_registers_and_blink)
{
    machine::reset_local(machine::layout_settings{});
    console::record &c = console::rec();
    EXPECT_EQ(c.palette[6], 0x14);
    video(0x1000, 0x2A01); // register 1 := 2Ah
    EXPECT_EQ(c.palette[1], 0x2A);
    EXPECT_EQ(video(0x1007, 0x0001).bx >> 8, 0x2A);
    // The attribute controller's ports: index, then value, after 3DAh reset the flip-flop.
    bios::port_in(0x3DA);
    bios::port_out(0x3C0, 0x05);
    bios::port_out(0x3C0, 0x3F);
    EXPECT_EQ(c.palette[5], 0x3F);
    bios::port_in(0x3DA);
    bios::port_out(0x3C0, 0x20); // video on again: an index, no value
    EXPECT_EQ(c.attr_flipflop, 1);
    video(0x1003, 0x0000);
    EXPECT_EQ(c.intensity, 1);
    video(0x1003, 0x0001);
    EXPECT_EQ(c.intensity, 0);
    video(0x0003);
    EXPECT_EQ(c.palette[1], 0x01); // a mode set loads the standard registers
}

} // namespace
