// Keys through DOS 07h, the speaker through the timer chip, characters to
// standard output and the cursor through the BIOS.
#include "console_keys.h"

#include <cstring>

#include "loop_state.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

int console_read_char() { return dos::read_char_raw(); }

int read_key()
{
    int c = console_read_char();
    if (c == 0) return key_extended + console_read_char();
    if (c == key_ctrl_c) ctrl_c_count = 1;
    return c;
}

void shell_beep2()
{
    constexpr unsigned pit_hz = 1193182, tone_hz = 900;
    constexpr uint16_t divisor = pit_hz / tone_hz;
    crt::fflush(crt::c_stdout);
    bios::port_out(0x43, 0xB6); // channel 2, low then high byte, square wave
    bios::port_out(0x42, uint8_t(divisor));
    bios::port_out(0x42, uint8_t(divisor >> 8));
    uint8_t gate = bios::port_in(0x61);
    bios::port_out(0x61, uint8_t(gate | 3));
    bios::delay_ms(200);
    bios::port_out(0x61, uint8_t(gate & ~3));
    bios::delay_ms(100);
}

void out_char(char c)
{
    crt::fputc(c, crt::c_stdout);
    crt::fflush(crt::c_stdout);
}

void out_space() { out_char(' '); }

void out_text(const char *text)
{
    crt::fwrite(text, 1, std::strlen(text), crt::c_stdout);
    crt::fflush(crt::c_stdout);
}

void out_text_space(const char *text)
{
    out_text(text);
    out_space();
}

int screen_column()
{
    const bios::data_area &d = bios::data();
    return (d.cursor[d.active_page & 7] & 0xFF) + 1;
}

int screen_row()
{
    const bios::data_area &d = bios::data();
    return (d.cursor[d.active_page & 7] >> 8) + 1;
}

int screen_columns() { return bios::data().columns ? bios::data().columns : 80; }

int screen_last_row() { return bios::data().last_row ? bios::data().last_row + 1 : 25; }

void screen_goto(int column, int row)
{
    crt::fflush(crt::c_stdout);
    if (column < 1) column = 1;
    if (row < 1) row = 1; // a line taller than the screen: its start has scrolled away
    bios::set_cursor(uint8_t(row - 1), uint8_t(column - 1));
}

void set_cursor_shape(int overwrite)
{
    bool mono = bios::data().video_mode == bios::mode_mono_text;
    dos::regs r;
    r.ax = 0x0100;
    r.cx = overwrite ? (mono ? 0x010C : 0x0107) : (mono ? 0x0B0C : 0x0607);
    machine::call_interrupt(0x10, r);
}

bool is_blank_or_tab(int c) { return c == ' ' || c == '\t'; }

void clear_input_line(char *buffer, size_t size, int start_column, int &start_row)
{
    size_t length = strnlen(buffer, size);
    screen_goto(start_column, start_row);
    for (size_t i = 0; i < length; i++) crt::fputc(' ', crt::c_stdout);
    crt::fflush(crt::c_stdout);
    // Where the blanks should have left the cursor against where it is: the rows the screen scrolled.
    int columns = screen_columns();
    int expected = start_row + int((start_column - 1 + length) / columns);
    if (expected > screen_row()) start_row -= expected - screen_row();
    std::memset(buffer, 0, size);
    screen_goto(start_column, start_row);
}
