// The console: geometry from the BIOS data area, the cursor, the user's
// screen kept aside, 25 and 50 lines and the palette registers.
#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

// Runs the text screen through BIOS interrupt 0x10 and the palette ports, with console_state as
// the shared record of the geometry and the user's screen. console_init comes first: it saves the
// cursor that console_exit restores and the rows that show_user_screen swaps in. The geometry is a
// copy of the BIOS data, so it has to be read again after a mode change before screen_buffer is
// right. The palette functions also need setup to be in place.
console_record console_state{80, 24, bios::colour_text_seg, 0, {}, {}};

namespace {

dos::regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0)
{
    dos::regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    machine::call_interrupt(0x10, r);
    return r;
}

// Doubles as a mark: cursor_save returns 0 when it reads this shape.
constexpr uint16_t hidden_shape = 0x0F00;

} // namespace

cell_buffer screen_buffer()
{
    const unsigned cols = console_state.columns, rows = console_state.last_row + 1u;
    uint8_t *p = mem::at(mem::make_far(console_state.screen_segment, 0), size_t(cols) * rows * 2);
    // Without an address the buffer gets no columns and no rows, so the clipped cell operations
    // write nothing.
    return cell_buffer{reinterpret_cast<bios::cell *>(p), p ? cols : 0, p ? rows : 0};
}

void console_read_geometry()
{
    const bios::data_area &d = bios::data();
    // A monochrome port such as 0x3B4 matches; 0x3D4 does not, and then the segment stays as it
    // was.
    if ((d.crtc_port & 0x0FF0) == 0x03B0) console_state.screen_segment = bios::mono_text_seg;
    console_state.columns = uint8_t(d.columns);
    console_state.last_row = d.last_row;
}

void console_reinit()
{
    console_read_geometry();
    palette_set_registers(setup->palette.registers);
}

void cursor_normal() { int10(0x0100, 0, bios::cursor_underline); }
void cursor_off() { int10(0x0103, 0, hidden_shape); }
// The row goes in the high byte: column 10 of row 3 is sent as 0x030A.
void cursor_goto(unsigned x, unsigned y) { int10(0x0200, 0, 0, uint16_t((y & 0xFF) << 8 | (x & 0xFF))); }
unsigned cursor_row() { return int10(0x0300).dx >> 8; }

void cursor_position(unsigned &x, unsigned &y)
{
    dos::regs r = int10(0x0300);
    x = r.dx & 0xFF;
    y = r.dx >> 8;
}

int cursor_save(cursor_record &c)
{
    dos::regs r = int10(0x0300);
    c.position = r.dx;
    c.shape = r.cx;
    return c.shape != hidden_shape;
}

void cursor_restore(const cursor_record &c)
{
    int10(0x0100, 0, c.shape);
    int10(0x0200, 0, 0, c.position);
}

bios::cell *screen_save_rows(unsigned rows)
{
    const window_rect r{0, 0, console_state.columns, uint8_t(rows)};
    return window_open(r, fill_none, 0, nullptr, nullptr);
}

void console_init()
{
    console_state.keep_memory = uint8_t((int10(0x1200, 0x0010).bx >> 8) != 0xFF ? 0x80 : 0);
    // Function 0x0F returns the active page in BH; any page but 0 is left for page 0, which the
    // cursor calls here use.
    if ((int10(0x0F00).bx >> 8) != 0) int10(0x0500);
    // Needed before the save below, which takes its width and row count from this geometry.
    console_read_geometry();
    cursor_save(console_state.user_cursor);
    screen_window &u = console_state.user_screen;
    u = screen_window{};
    u.buffer = screen_save_rows(console_state.last_row + 1u);
    u.flags = u.buffer ? window_open_flag : 0;
    u.rect = window_rect{0, 0, console_state.columns, uint8_t(console_state.last_row + 1)};
    key_check();
}

void console_exit()
{
    hide_mouse();
    cursor_restore(console_state.user_cursor);
    if (setup->system_options & option_restore_palette) palette_set_standard();
}

void palette_set_register(uint8_t reg, uint8_t value)
{
    if (!(setup->system_options & option_palette_registers)) return;
    if (bios::data().crtc_port != bios::crtc_colour) return;
    // One program, no interrupt handler touches the attribute controller:
    // the sequence needs no guard here.
    bios::port_in(0x3DA);
    // The read of 0x3DA makes port 0x3C0 expect an index next; the write after it is then taken as
    // the value.
    bios::port_out(0x3C0, reg);
    bios::port_out(0x3C0, value);
    bios::port_in(0x3DA);
    // Bit 5 gives the palette back to the display, which stays blank without it.
    bios::port_out(0x3C0, 0x20);
}

void palette_set_registers(const uint8_t *table)
{
    for (uint8_t i = 0; i < 16; i++) palette_set_register(i, table[i]);
}

void palette_set_standard()
{
    for (uint8_t i = 0; i < 8; i++) palette_set_register(i, i);
    for (uint8_t i = 8; i < 16; i++) palette_set_register(i, uint8_t(0x38 + i - 8));
    // Has to follow the first loop, which puts 6 here; 0x14 is the standard brown.
    palette_set_register(6, 0x14);
}

void set_screen_lines(unsigned last_row)
{
    if (last_row == console_state.last_row && console_state.columns == 80) return;
    hide_mouse_push();
    bios::cell *saved = nullptr;
    window_rect saved_rect{0, 0, console_state.columns,
                           uint8_t(console_state.last_row + 1u < 50 ? console_state.last_row + 1u : 50)};
    // Saved only when the mode change below will clear the screen.
    if (!console_state.keep_memory) saved = screen_save_rows(saved_rect.rows);
    cursor_record c;
    cursor_save(c);
    const uint8_t mode =
        console_state.screen_segment == bios::mono_text_seg ? bios::mode_mono_text : bios::mode_colour_text;
    // Bit 7 of a mode number tells the BIOS not to clear video memory: mode 3 with 0x80 goes out
    // as 0x83.
    int10(uint16_t(mode | console_state.keep_memory));
    cursor_restore(c);
    if (!console_state.keep_memory) {
        console_reinit();
        // The saved rows go back as far as the new screen holds them.
        if (saved) window_close(saved, window_open_flag | window_visible, saved_rect);
    }
    if (last_row == 49) {
        int10(0x1202, 0x0030);
        // Loads the 8 by 8 font: 400 scan lines divided by 8 make 50 rows.
        int10(0x1112, 0x0000);
    }
    if (setup->system_options & option_palette_registers) palette_set_registers(setup->palette.registers);
    show_mouse_pop();
    // The row count may have changed with the font, so the geometry is read once more.
    console_reinit();
}

int show_user_screen()
{
    cursor_record c;
    cursor_save(c);
    const unsigned previous = console_state.last_row;
    screen_window &u = console_state.user_screen;
    // rows is a count and the argument a last row, so 25 rows ask for 24, which is also the
    // fallback when none were recorded.
    set_screen_lines(u.rect.rows ? u.rect.rows - 1u : 24u);
    cursor_off();
    // The buffer keeps the width it was saved with; the exchange clips.
    window_exchange(u.buffer, u.rect);
    while (!key_poll_idle()) {}
    set_screen_lines(previous);
    // Undoes the first exchange, so the buffer holds the user's screen again for the next call.
    window_exchange(u.buffer, u.rect);
    cursor_restore(c);
    return 0;
}
