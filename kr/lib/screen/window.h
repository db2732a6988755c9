// Window operations over the window records of screen.h: show, hide, the
// shadow, moves by one cell, dragging with the mouse, hit tests and the
// record forms that keep a screen_window's flags up to date.
//
// A window is closed (no buffer), open (the buffer holds its picture) or
// visible (the screen holds its picture, the buffer what lies below). Every
// exchange hides the mouse pointer. A window opens, moves and drags only
// where the whole window fits on the screen, and shadow cells off the
// screen are never drawn.
#pragma once
#include <cstdint>

#include "screen.h"

// The attribute of shadow cells: dark grey on black over the characters.
constexpr uint8_t shadow_attribute = 0x08;

// True when the whole rectangle lies on the screen.
bool window_fits(window_rect r);
// The rectangle moved (as little as it takes) so that it fits on the
// screen; its size is kept (cut to the screen's when larger).
window_rect window_fit(window_rect r);

// 1, or 0 when the window is not open. A visible window is left alone.
int window_show(bios::cell *buffer, uint16_t flags, window_rect r);
// 1 when the window is open, else 0. A hidden window is left alone.
int window_hide(bios::cell *buffer, uint16_t flags, window_rect r);
// Hides the window and shows it again at (x, y) (when it fits there);
// the caller's rectangle gets the new position.
void window_move(window_rect &r, bios::cell *buffer, uint16_t flags, unsigned x, unsigned y);
// The 1-based row of (column, row) inside the rectangle, 0 outside.
unsigned window_hit(window_rect r, unsigned column, unsigned row);

// The shadow of a visible window: the attributes under it are kept in the
// buffer's shadow bytes (behind its cols x rows cells).
void shadow_show(bios::cell *buffer, window_rect r);
void shadow_hide(bios::cell *buffer, window_rect r);

// Record forms.
int window_show_record(screen_window &w); // 1 and sets the visible flag
int window_hide_record(screen_window &w); // 1 and clears the visible flag

// A shown window moved one cell; returns the new rectangle (the old one
// when the move would leave the screen or go onto row 0).
window_rect window_move_up(uint16_t flags, bios::cell *buffer, window_rect r);
window_rect window_move_down(uint16_t flags, bios::cell *buffer, window_rect r);
window_rect window_move_left(uint16_t flags, bios::cell *buffer, window_rect r);
window_rect window_move_right(uint16_t flags, bios::cell *buffer, window_rect r);
// Moves a shown window with the mouse while exactly the left button is
// held, keeping the pointer's place in the window; the new rectangle goes
// into r.
void window_drag(uint16_t flags, bios::cell *buffer, window_rect &r);

// Text into a window buffer of `stride` cells a row with the window-text
// hotkey rules (window_puts of screen.h works on a cell_buffer).
template <class... A>
unsigned window_printf(const cell_buffer &b, unsigned x, unsigned y, unsigned max, const char *format, const A &...args)
{
    format_message(format, args...);
    return window_puts(shared_text_buffer, b, x, y, max);
}
