// The BIOS as the programs see it: the screen geometry and the cursor in
// the BIOS data area (segment 0040h), the timer tick count, and keys.
#pragma once
#include <cstddef>
#include <cstdint>

namespace bios {

uint16_t columns(); // 40:4Ah
uint8_t rows();     // 40:84h + 1 (25 when the byte is 0)

// The cursor of page 0 (40:50h), which DOS console output moves as a
// teletype would: column 0-based, row 0-based.
uint8_t cursor_column();
uint8_t cursor_row();
void set_cursor(uint8_t row, uint8_t column); // int 10h AH=02h, page 0

// Console output passed through the teletype model: characters land in the
// text screen at B800h at the cursor; CR, LF, BS, TAB and wrapping at the
// right edge move it; the screen scrolls at the bottom.
void note_console_output(const uint8_t *bytes, size_t n);

// int 10h AH=06h (up) and 07h (down): the window from row top, column left
// to row bottom, column right (inclusive) moves by lines (0: cleared), new
// lines in attribute attr. A whole screen cleared clears the terminal too.
void scroll_window(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right, uint8_t lines, uint8_t attr, bool up);

// int 1Ah AH=00h: ticks since midnight of the machine's clock, refreshed at 40:6Ch.
uint32_t ticks();

// int 16h AH=00h: waits for a key; scan code high, character low. Keys come
// from standard input: a terminal is read raw for the time of the read, its
// escape sequences (xterm, tmux) decoded; at the end of input every read
// gives Ctrl-Z (2C1Ah).
uint16_t read_key();
// int 16h AH=01h: true when a key is waiting.
bool key_ready();
// The same, giving the waiting key without taking it.
bool peek_key(uint16_t &key);

} // namespace bios
