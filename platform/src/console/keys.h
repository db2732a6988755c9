// Keys from the terminal: bytes and escape sequences to BIOS key codes
// (scan code high, character low). Internal.
#pragma once
#include <cstddef>
#include <cstdint>

namespace keys {

// The BIOS key of one plain byte.
uint16_t key_of_byte(uint8_t c);

// The BIOS key of a whole escape sequence (ESC included), 0 when unknown.
uint16_t key_of_sequence(const uint8_t *seq, size_t n);

// Reads one key from standard input; when it is a terminal, in raw mode for
// the time of the read, with escape sequences decoded. False at the end of input.
bool read_key(uint16_t &key);

// Raw input on the terminal (when standard input is one) for the life of
// the object: for a whole line, so keys typed between reads are not echoed.
struct raw_terminal {
    bool active = false;
    unsigned char saved[64];
    raw_terminal();
    ~raw_terminal();
    raw_terminal(const raw_terminal &) = delete;
    raw_terminal &operator=(const raw_terminal &) = delete;
};

// True when a byte of the next key has been read ahead already.
bool byte_waiting();
void drop_waiting();

} // namespace keys
