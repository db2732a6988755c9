// The console's record in the shared machine, and the console pieces the
// rest of the machine calls. Internal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "talmora/bios_data.h"
#include "talmora/machine.h"

namespace dos {
struct regs;
}

namespace console {

// The exit status of a headless run whose key script is used up or wrong.
constexpr int script_error_status = 99;

enum back_end_kind : uint8_t { back_terminal = 0, back_headless = 1 };

struct mouse_record {
    uint8_t reset;     // int 33h 00h was called
    int8_t hide_count; // 0: pointer shown; negative: hidden
    uint8_t buttons;   // bit 0 left, 1 right, 2 middle
    uint16_t x, y;     // virtual pixels (cell * 8)
    uint16_t min_x, max_x, min_y, max_y;
    uint16_t presses[3], releases[3];
    uint16_t press_x[3], press_y[3], release_x[3], release_y[3];
    int64_t pressed_ms;           // clock when a button last went down, for the lost-release guard
    int16_t mickeys_x, mickeys_y; // motion since the last 0Bh (one mickey a pixel)
};

struct record {
    uint8_t back_end;  // back_end_kind
    uint8_t colours16; // send the 16 ANSI colours instead of true colour
    uint8_t intensity; // int 10h 1003h BL=0: attribute bit 7 is a bright background
    uint8_t palette[16];
    uint8_t overscan;
    uint8_t attr_flipflop; // port 3C0h: 0 expects an index, 1 a value
    uint8_t attr_index;
    uint8_t scan_lines;   // int 10h 12h BL=30h: 0 200, 1 350, 2 400 lines
    uint8_t speaker;      // port 61h bits 0-1
    uint8_t pit_mode2;    // port 43h: channel 2 awaits 0 low, 1 high byte
    uint16_t pit_count2;  // channel 2 count (tone)
    int64_t virtual_ms;   // headless: the machine's own clock, in ms
    uint32_t script_next; // headless: the next event of the key script
    uint32_t empty_polls; // headless: polls in a row that found nothing
    int32_t alt_pid;      // the program that holds the alternate screen (0: none)
    uint8_t saved_tty_valid;
    uint8_t saved_tty[64]; // the terminal's modes before anyone changed them
    char script[512];      // headless: the key script
    char dump[512];        // headless: where dumps and the speaker log go (empty: standard error)
    char clipboard[512];   // the host file behind int 2Fh 17xxh (empty: no clipboard)
    uint8_t clipboard_open;
    mouse_record mouse;
};
static_assert(sizeof(record) <= machine::console_area_size);

record &rec();

// The text screen (video memory at the segment the CRTC port names).
bios::cell *screen();
unsigned screen_columns();
unsigned screen_rows();

// A fresh machine's record (the standard palette, the terminal back end).
void init_record();
int read_settings(); // the TALMORA_CONSOLE... settings of a fresh machine; -1 (printed) on a bad value
void init_process(); // this program's side: the presenter, the restore at exit
bool top_program();  // this program made the machine

// The terminal presenter (presenter.cpp).
void presenter_start();                      // standard output is a terminal: present on it
bool terminal_out();                         // the presenter draws on the real terminal
void draw_in_place();                        // BIOS changes onto the terminal's own screen
void terminal_move_cursor();                 // the BIOS cursor onto the terminal's own screen
void present();                              // sends what changed in video memory
void sync_cells(unsigned first, unsigned n); // those cells are on the terminal as they are in video memory
void sync_all();
void terminal_write(int fd, const char *bytes, size_t n); // teletype text for the terminal on fd
void terminal_cursor();                                   // the terminal cursor to the BIOS cursor, with its shape
void terminal_clear();                                    // the whole screen cleared
void presenter_mouse();                                   // a full-screen program uses the mouse: reports on
void palette_repaint();                                   // every colour may have moved
void terminal_bell();
void restore_terminal(); // every way out
void after_child();      // a child program ended (perhaps killed)

// The teletype (teletype.cpp): the model follows the bytes; text gets what the terminal is sent.
void teletype(const uint8_t *bytes, size_t n, std::string *text, bool lf_adds_cr);
size_t console_write(int fd, const uint8_t *bytes, size_t n);

// Headless (headless.cpp).
void headless_dump(const char *why);
void headless_log(const char *line);
[[noreturn]] void headless_exhausted();

// Ports 40h-43h and 61h (timer.cpp).
uint8_t timer_port_in(uint16_t port);
void timer_port_out(uint16_t port, uint8_t value);

// int 2Fh 17xxh (clipboard.cpp).
bool clipboard_service(dos::regs &r);

// The machine's millisecond clock: monotonic host time, or the virtual clock headless.
int64_t now_ms();
void sleep_ms(unsigned ms);

} // namespace console
