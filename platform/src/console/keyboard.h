// The key queue between the input sources and the BIOS and DOS services. Internal.
#pragma once
#include <cstdint>
#include <vector>

#include "keys.h"

namespace console {

// The next key (enhanced form), waiting when wait is set; remove takes it.
// False when there is none, or the input has ended.
bool keyboard_next(uint16_t &key, bool wait, bool remove);
bool keyboard_push(uint16_t key); // int 16h 05h; false when the buffer is full
void keyboard_flush();            // type-ahead dropped
bool keyboard_ended();            // standard input has ended and nothing is queued
void keyboard_idle(unsigned ms);
void keyboard_poll();
// Asks the terminal where its cursor is (DSR) and puts the BIOS cursor there.
void keyboard_sync_cursor(); // takes in what input there is, without waiting  // int 2Fh 1680h: waits for input at most ms
void keyboard_feed_events(const std::vector<keys::event> &events);

// Raw input on the terminal (when standard input is one) for the life of
// the object: for a whole line, so keys typed between reads are not echoed.
struct raw_input {
    bool active = false;
    unsigned char saved[64];
    raw_input();
    ~raw_input();
    raw_input(const raw_input &) = delete;
    raw_input &operator=(const raw_input &) = delete;
};

bool input_raw(); // a raw_input is alive: the terminal's modes are ours

// Headless: applies the script's next event; 1 one was applied, 0 none
// ready now, -1 the script is used up.
int headless_pump();
bool headless_used_up(); // no event is left

// The terminal's modes are kept before a first change (console_state).
void save_terminal_modes();

} // namespace console
