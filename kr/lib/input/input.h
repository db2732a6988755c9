// Keyboard, mouse, timer, speaker and clipboard: every device polled, none
// hooked. Key codes are 16-bit, scan code high and character low; FFFFh
// stands for a pressed mouse button.
#pragma once
#include "key_codes.h"
#include <cstdint>

// The idle hook: 0 go on waiting, non-zero stop (the reader then gives Esc).
using idle_routine = int (*)();
int null_handler();
extern idle_routine idle_hook;

// Keyboard
extern uint16_t key_service; // read and check functions: 0001h (00h/01h) or 1011h (10h/11h)
int init_key_service();      // initialiser, priority 7
uint16_t key_check();        // the waiting key, taken, or 0
uint16_t key_poll_idle();    // key_check; without a key and with the idle option, int 2Fh 1680h
int key_check_escape();      // non-zero when the waiting key was Esc; another key is dropped
uint16_t read_input_event(); // a key, FFFFh for a held button, or Esc when the idle hook says stop
void idle_pause();           // the idle hook, then 8 ms
// A key, or 0 when a mouse button was pressed (the caller looks at the mouse).
uint16_t key_wait();

// Mouse (all 0 and nothing done without one)
int init_pointer_device(); // initialiser, priority 10
unsigned get_mouse_buttons();
unsigned get_mouse_column();
unsigned get_mouse_row();
// The buttons, with the pointer's cell, from one look at the driver.
unsigned get_mouse_state(unsigned &column, unsigned &row);
// Presses of the left button since the last call, and where the last one
// was: a press released again before a poll saw it still counts.
unsigned get_mouse_presses(unsigned &column, unsigned &row);
void show_mouse();
void hide_mouse();
void hide_mouse_push();
void show_mouse_pop();
void enable_mouse(int on);
void wait_mouse_release();
// Waits while a button is held and the pointer stays in the row between
// column and column + width; 1 when the button was let go there, 0 when the pointer left.
int hold_mouse_in_rect(unsigned column, unsigned row, unsigned width);
bool mouse_present();

// Timer and speaker
extern uint32_t counts_per_ms; // 1,193 or 2,386
int init_delay_calibration();  // initialiser, priority 9
void delay_ms(unsigned ms);
void beep(unsigned tone, unsigned ms); // only with the beep option

// Clipboard
int init_clipboard_link();                                  // initialiser, priority 12
unsigned clipboard_copy(const char *text, unsigned length); // length, or 0 when nothing was stored
const char *clipboard_paste();                              // a NUL-ended text, or null
void clipboard_free();
