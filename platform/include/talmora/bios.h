// The BIOS as the programs see it: the screen geometry and the cursor in
// the BIOS data area (segment 0040h, described in bios_data.h), the text
// screen, the timer tick count, keys, the mouse driver, the timer and the
// speaker.
#pragma once
#include <cstddef>
#include <cstdint>

namespace dos {
struct regs;
}

namespace bios {

uint16_t columns(); // 40:4Ah
uint8_t rows();     // 40:84h + 1 (25 when the byte is 0)

// The cursor of the active page (40:50h + 2 * page), which DOS console
// output moves as a teletype would: column and row 0-based.
uint8_t cursor_column();
uint8_t cursor_row();
void set_cursor(uint8_t row, uint8_t column); // int 10h AH=02h on the active page

// Console output passed through the teletype model only: characters land
// in the text screen at the cursor; CR, LF, BS, TAB and wrapping at the
// right edge move it; the screen scrolls at the bottom.
void note_console_output(const uint8_t *bytes, size_t n);

// DOS console output to the CON device on host descriptor fd: the model
// follows it and the terminal gets the same text, control bytes other than
// BEL, BS, TAB, LF and CR drawn as their glyphs. Returns the bytes taken.
size_t console_write(int fd, const uint8_t *bytes, size_t n);

// int 10h AH=06h (up) and 07h (down): the window from row top, column left
// to row bottom, column right (inclusive) moves by lines (0: cleared), new
// lines in attribute attr.
void scroll_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t lines, uint8_t attr, bool up);

// int 1Ah AH=00h: ticks since midnight of the machine's clock, refreshed at 40:6Ch.
uint32_t ticks();

// int 16h AH=00h: waits for a key; scan code high, character low. Keys come
// from standard input (a terminal read raw, its escape sequences decoded) or
// the headless key script; at the end of input every read gives Ctrl-Z (2C1Ah).
uint16_t read_key();
// int 16h AH=01h: true when a key is waiting.
bool key_ready();
// The same, giving the waiting key without taking it.
bool peek_key(uint16_t &key);
// int 16h AH=10h and 11h: the enhanced keyboard's codes (grey keys with E0h, F11, F12, ...).
uint16_t read_key_enhanced();
bool peek_key_enhanced(uint16_t &key);

// While held, a terminal stays in raw mode between key reads too, so a key
// typed while the program works between two reads (a line editor echoing)
// never meets the terminal's line discipline, which would echo it and turn
// Enter into a line feed. Holds nest; each hold is released once.
void hold_raw_keys();
void release_raw_keys();

// The machine's BIOS services for interrupts still at their default vector
// (int 10h, int 16h, int 33h): false for a function they do not know.
bool video_service(dos::regs &r);
bool keyboard_service(dos::regs &r);
bool mouse_service(dos::regs &r);
// int 2Fh 1700h-1709h: the clipboard over the TALMORA_CLIPBOARD file (unset: AX stays, nothing installed).
bool clipboard_service(dos::regs &r);
// int 2Fh 1680h: gives the time slice back, waiting in poll for input.
void idle_release();

// I/O ports the programs reach: 3C0h/3DAh (attribute controller: the 16
// palette registers), 40h-43h (timer), 61h (speaker).
uint8_t port_in(uint16_t port);
void port_out(uint16_t port, uint8_t value);

// Milliseconds since an arbitrary start, of the machine's clock (virtual headless).
int64_t milliseconds();
// Waits ms milliseconds without busy waiting (the screen is brought up to date first).
void delay_ms(unsigned ms);

// Sends what changed in video memory to the terminal (the programs' flush point).
void present();

// The machine's side of the console (called by the machine itself): a
// fresh machine's record and its TALMORA_CONSOLE... settings (-1, printed,
// on a bad value), each program's start (the terminal restored at every way
// out), after a child program ended, and DOS's "^C" echo of a break (only
// the line end when the terminal showed "^C" itself).
void init_console_record();
int read_console_settings();
void start_console();
void after_child();
void echo_break(bool terminal_showed_it);

} // namespace bios
