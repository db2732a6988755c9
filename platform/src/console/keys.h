// Terminal input to BIOS key codes (scan code high, character low) and
// mouse reports: a decoder fed byte by byte, so a sequence may arrive in
// several reads. Internal.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keys {

// The BIOS key of one plain byte (US layout scan codes).
uint16_t key_of_byte(uint8_t c);

struct event {
    enum kind_t : uint8_t { key, mouse, focus_out, cursor_report } kind = key;
    uint16_t code = 0; // key
    // mouse: button 0 left, 1 middle, 2 right; 3 none (a release or plain motion)
    uint8_t button = 3;
    bool press = false, motion = false;
    uint16_t column = 0, row = 0; // cells from 0 (mouse, cursor_report)
    // key: the modifiers it was sent with, as the BIOS shift flags hold them
    // (bios::shift_left, shift_ctrl, shift_alt); a terminal reports no other.
    uint8_t shift = 0;
};

struct decoder {
    uint8_t seq[40];
    size_t n = 0;      // bytes of an escape sequence so far (ESC included)
    int utf8_left = 0; // continuation bytes still to come
    uint32_t code_point = 0;
    // A cursor position report (CSI row;col R) is awaited: it is not taken
    // for a modified F3, which has the same form.
    bool report_due = false;
};

// One byte of input; finished keys and reports are appended to out.
void feed(decoder &d, uint8_t byte, std::vector<event> &out);
// Nothing more came within wait_ms(d): a lone ESC is the Esc key, ESC and
// '[' or 'O' is Alt with that key, anything begun and broken is dropped.
void timeout(decoder &d, std::vector<event> &out);
// How long to wait for the rest of what has begun; -1 when nothing has.
int wait_ms(const decoder &d);

// The key of a whole sequence (tests and tables): 0 when it gives no key.
uint16_t key_of_sequence(const uint8_t *seq, size_t n);

// A key by name, as key scripts give it: Enter, Esc, Tab, BS, Space, Up,
// Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1-F12 or one
// character, after Shift+, Ctrl+ and Alt+; or four hex digits. 0: unknown.
// shift, when given, gets the modifiers as BIOS shift flags.
uint16_t key_of_name(const std::string &name, uint8_t *shift = nullptr);

// The BIOS shift flags (bits 0-3) of a modifier parameter's bits (1 Shift, 2 Alt, 4 Ctrl).
uint8_t shift_flags_of(unsigned mods);

// Keys from the enhanced functions as the 00h/01h functions give them: grey
// keys lose their E0h, the enhanced-only keys are dropped (0).
uint16_t classic_key(uint16_t key);

} // namespace keys
