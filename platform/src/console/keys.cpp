// The key decoder: xterm and tmux sequences (CSI and SS3 with modifier
// parameters, keypad application mode, modifyOtherKeys and CSI u), Alt as an
// ESC prefix, UTF-8 to the code page, and SGR mouse reports.
#include "keys.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "glyphs.h"
#include "talmora/bios_data.h"

namespace keys {

namespace {

// US layout: the scan code of each printable ASCII character (20h-7Eh).
const uint8_t ascii_scan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35, // ' '-'/'
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, // '0'-'?'
    0x03, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // '@'-'O'
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x07, 0x0C, // 'P'-'_'
    0x29, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // '`'-'o'
    0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0x1A, 0x2B, 0x1B, 0x29,       // 'p'-'~'
};

// Shifted and plain characters share a key, so 'a' and 'A' both give 1Eh. Outside 20h-7Eh the
// result is 0.
uint8_t scan_of(uint8_t c) { return c >= 0x20 && c < 0x7F ? ascii_scan[c - 0x20] : 0; }

constexpr unsigned mod_shift = 1, mod_alt = 2, mod_ctrl = 4;

// A modifier parameter (1 + bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta as Alt).
unsigned modifiers(unsigned param)
{
    // 0 (absent) and 1 both mean no modifier; returning here also keeps the subtraction below from
    // wrapping.
    if (param < 2) return 0;
    unsigned m = param - 1;
    // Parameter 5 leaves 4, Ctrl; parameter 9 leaves 8, which becomes Alt. Higher bits are
    // dropped.
    return (m & 7) | (m & 8 ? mod_alt : 0);
}

// The grey block: normal, Ctrl and Alt scan codes.
struct grey_key {
    uint8_t normal, ctrl, alt;
};
const grey_key grey_home = {0x47, 0x77, 0x97}, grey_up = {0x48, 0x8D, 0x98}, grey_pgup = {0x49, 0x84, 0x99},
               grey_left = {0x4B, 0x73, 0x9B}, grey_right = {0x4D, 0x74, 0x9D}, grey_end = {0x4F, 0x75, 0x9F},
               grey_down = {0x50, 0x91, 0xA0}, grey_pgdn = {0x51, 0x76, 0xA1}, grey_ins = {0x52, 0x92, 0xA2},
               grey_del = {0x53, 0x93, 0xA3};

// Alt wins over Ctrl and gives a zero low byte; the other forms carry E0h, by which classic_key
// knows a grey key. Left is 4BE0h, Ctrl+Left 73E0h, Alt+Left 9B00h. Shift does not alter the code
// and shows only in the shift flags.
uint16_t grey(const grey_key &g, unsigned mods)
{
    if (mods & mod_alt) return uint16_t(g.alt << 8);
    if (mods & mod_ctrl) return uint16_t(g.ctrl << 8 | 0xE0);
    return uint16_t(g.normal << 8 | 0xE0);
}

// F1-F12.
uint16_t function_key(unsigned n, unsigned mods)
{
    if (n < 1 || n > 12) return 0;
    static const uint8_t f11[4] = {0x85, 0x87, 0x89, 0x8B}, f12[4] = {0x86, 0x88, 0x8A, 0x8C};
    // One row for each state, with Alt before Ctrl before Shift when several are held.
    unsigned row = mods & mod_alt ? 3 : mods & mod_ctrl ? 2 : mods & mod_shift ? 1 : 0;
    if (n == 11) return uint16_t(f11[row] << 8);
    if (n == 12) return uint16_t(f12[row] << 8);
    static const uint8_t base[4] = {0x3B, 0x54, 0x5E, 0x68};
    // F1 to F10 run on from the row's base: Ctrl+F3 is 5Eh + 2, so 6000h. F11 and F12 do not
    // continue that run and have their own tables.
    return uint16_t((base[row] + n - 1) << 8);
}

// A character with modifiers, as CSI u and modifyOtherKeys report it.
uint16_t key_of_char(uint32_t cp, unsigned mods)
{
    // Keys named by a control code come first, so they stay apart from Ctrl with a letter: code
    // point 9 is Tab, 0F09h, while 'i' with Ctrl gives 1709h below.
    switch (cp) {
    case 13: return mods & mod_alt ? 0x1C00 : mods & mod_ctrl ? 0x1C0A : 0x1C0D;
    case 9: return mods & mod_alt ? 0xA500 : mods & mod_ctrl ? 0x9400 : mods & mod_shift ? 0x0F00 : 0x0F09;
    case 27: return mods & mod_alt ? 0x0100 : 0x011B;
    case 8:
    case 127: return mods & mod_alt ? 0x0E00 : mods & mod_ctrl ? 0x0E7F : 0x0E08;
    case ' ': return 0x3920;
    default: break;
    }
    // Outside ASCII there is no scan code and the modifiers do not change the code. A character
    // the active code page lacks gives 0, no key.
    if (cp >= 0x80) {
        int b = console::byte_of_code_point(cp);
        return b < 0 ? 0 : uint16_t(b);
    }
    uint8_t c = uint8_t(cp);
    // Only letters are raised here; any other shifted character must arrive as the character it
    // produces.
    if ((mods & mod_shift) && c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
    uint8_t scan = scan_of(c);
    if (mods & mod_alt) {
        // The digit row has its own Alt codes, counted from 78h: Alt+3 is 7A00h. Other characters
        // keep their scan code with a zero low byte, so Alt+a is 1E00h.
        if (c >= '1' && c <= '9') return uint16_t((0x78 + c - '1') << 8);
        if (c == '0') return 0x8100;
        if (c == '-') return 0x8200;
        if (c == '=') return 0x8300;
        return uint16_t(scan << 8);
    }
    if (mods & mod_ctrl) {
        // The low five bits make the control character, the same for either case: 'c' is 63h, so
        // Ctrl+C is 2E03h.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return uint16_t(scan << 8 | (c & 0x1F));
        switch (c) {
        case '2':
        case '@': return 0x0300;
        case '6':
        case '^': return 0x071E;
        case '-':
        case '_': return 0x0C1F;
        case '[': return 0x1A1B;
        case ']': return 0x1B1D;
        case '\\': return 0x2B1C;
        default: break;
        }
    }
    // Ctrl with a character that has no control code ends here as the plain key: Ctrl+1 is 0231h.
    return key_of_byte(c);
}

// The key for a byte that came after an ESC prefix: ESC x is Alt+x, 2D00h.
uint16_t alt_key(uint8_t c)
{
    if (c == 0x7F || c == 0x08) return 0x0E00;
    if (c == '\r') return 0x1C00;
    if (c == '\t') return 0xA500;
    if (c < 0x20) return 0; // Alt with a control character: nothing the BIOS knows
    return key_of_char(c, mod_alt);
}

// Every decoded key passes through here. Code 0 is the shared sign for no key, so the functions
// that build codes can return it for whatever they do not know.
void emit_key(std::vector<event> &out, uint16_t code, unsigned mods = 0)
{
    if (!code) return;
    event e;
    e.kind = event::key;
    e.code = code;
    e.shift = shift_flags_of(mods);
    out.push_back(e);
}

// A plain byte below 20h other than Tab, Enter and Esc is typed with Ctrl.
unsigned byte_modifiers(uint8_t c) { return c != 0 && c < 0x20 && c != '\t' && c != '\r' && c != 0x1B ? mod_ctrl : 0; }

// Parameters of a CSI or SS3 sequence: numbers split at ';'.
struct params {
    unsigned v[8] = {};
    unsigned count = 0;
    char prefix = 0; // '<', '>', '?' or 0
    // An empty or zero parameter counts as missing and takes the default.
    unsigned get(unsigned i, unsigned dflt) const { return i < count && v[i] ? v[i] : dflt; }
};

// Takes the bytes between the introducer and the final byte. Any byte after the prefix makes the
// count at least 1, so ";5" yields two parameters, 0 and 5.
params parse(const uint8_t *p, size_t n)
{
    params r;
    size_t i = 0;
    if (n && (p[0] == '<' || p[0] == '>' || p[0] == '?' || p[0] == '=')) r.prefix = char(p[i++]);
    if (i < n) r.count = 1;
    for (; i < n; i++) {
        if (p[i] == ';' || p[i] == ':') {
            // The count stops at the size of v, which keeps the index below inside the array.
            if (r.count < 8) r.count++;
        } else if (p[i] >= '0' && p[i] <= '9' && r.count <= 8) {
            unsigned &x = r.v[r.count - 1];
            // No digit is added once the value reaches 100000, so it stays below a million and
            // cannot overflow.
            if (x < 100000) x = x * 10 + (p[i] - '0');
        }
    }
    return r;
}

uint16_t key_of_final(uint8_t final, const params &p, bool ss3)
{
    // The modifier is the second parameter: CSI 1;5C has 5, Ctrl, and gives Ctrl+Right, 74E0h. The
    // finals in this first switch mean the same after CSI and SS3.
    unsigned mods = modifiers(p.count >= 2 ? p.v[1] : 0);
    switch (final) {
    case 'A': return grey(grey_up, mods);
    case 'B': return grey(grey_down, mods);
    case 'C': return grey(grey_right, mods);
    case 'D': return grey(grey_left, mods);
    case 'H': return grey(grey_home, mods);
    case 'F': return grey(grey_end, mods);
    case 'E': return mods & mod_ctrl ? 0x8F00 : 0x4C00; // keypad 5
    case 'P': return function_key(1, mods);
    case 'Q': return function_key(2, mods);
    case 'R': return function_key(3, mods);
    case 'S': return function_key(4, mods);
    case 'Z': return 0x0F00; // Shift+Tab
    default: break;
    }
    if (ss3) {
        // The keypad in application mode.
        switch (final) {
        // For these four keys Ctrl is tested before Alt; keypad Enter tests Alt first.
        case 'j': return mods & mod_ctrl ? 0x9600 : mods & mod_alt ? 0x3700 : 0x372A;
        case 'k': return mods & mod_ctrl ? 0x9000 : mods & mod_alt ? 0x4E00 : 0x4E2B;
        case 'm': return mods & mod_ctrl ? 0x8E00 : mods & mod_alt ? 0x4A00 : 0x4A2D;
        case 'o': return mods & mod_ctrl ? 0x9500 : mods & mod_alt ? 0xA400 : 0xE02F;
        case 'M': return mods & mod_alt ? 0xA600 : mods & mod_ctrl ? 0xE00A : 0xE00D;
        case 'n': return 0x532E;
        case 'X': return 0x0D3D;
        default: break;
        }
        if (final >= 'p' && final <= 'y') {
            static const uint8_t digit_scan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
            // The finals 'p' to 'y' stand for 0 to 9: 'u' is 5, with scan code 4Ch and character
            // 35h, so 4C35h.
            return uint16_t(digit_scan[final - 'p'] << 8 | ('0' + final - 'p'));
        }
        return 0;
    }
    // Character first, then modifier: CSI 97;5u is Ctrl+A, 1E01h.
    if (final == 'u') return key_of_char(p.get(0, 0), modifiers(p.get(1, 1)));
    if (final != '~') return 0;
    unsigned n = p.get(0, 0);
    // Here the modifier is second and the character third: CSI 27;5;97~ gives the same 1E01h.
    if (n == 27) return key_of_char(p.get(2, 0), modifiers(p.get(1, 1))); // modifyOtherKeys
    switch (n) {
    case 1:
    case 7: return grey(grey_home, mods);
    case 2: return grey(grey_ins, mods);
    case 3: return grey(grey_del, mods);
    case 4:
    case 8: return grey(grey_end, mods);
    case 5: return grey(grey_pgup, mods);
    case 6: return grey(grey_pgdn, mods);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return function_key(n - 10, mods);
    case 17:
    case 18:
    case 19:
    case 20:
    // The numbering skips 16 and 22, so the offset grows by one after each gap: 20 is F9 here, and
    // 23 is F11 below.
    case 21: return function_key(n - 11, mods);
    case 23:
    case 24: return function_key(n - 12, mods);
    default: return 0;
    }
}

// The modifiers a finished sequence was sent with.
unsigned sequence_modifiers(uint8_t final, const params &p, bool ss3)
{
    // Back tab needs no parameter to say that Shift was held. The tests below must look for the
    // modifiers where key_of_final does, or the flags would not match the code.
    if (!ss3 && final == 'Z') return mod_shift; // back tab
    if (!ss3 && final == 'u') return modifiers(p.get(1, 1));
    if (!ss3 && final == '~' && p.get(0, 0) == 27) return modifiers(p.get(1, 1));
    return modifiers(p.count >= 2 ? p.v[1] : 0);
}

void finish_sequence(decoder &d, std::vector<event> &out)
{
    // feed calls this with at least three bytes stored: ESC, the introducer and the final byte.
    // The parameter length n - 3 is therefore never negative.
    const bool ss3 = d.seq[1] == 'O';
    const uint8_t final = d.seq[d.n - 1];
    params p = parse(d.seq + 2, d.n - 3);
    // The parameters are copied out by now, so the decoder can be emptied once for all the returns
    // below.
    d.n = 0;
    if (!ss3 && p.prefix == '<' && (final == 'M' || final == 'm')) {
        unsigned b = p.get(0, 0);
        if (b & 64) return; // the wheel
        event e;
        e.kind = event::mouse;
        e.motion = (b & 32) != 0;
        e.button = uint8_t(b & 3);
        // Button 3 means none is held. CSI <35;10;5M is 32 + 3: motion without a button, at column
        // 9, row 4, and not a press.
        e.press = final == 'M' && e.button != 3 && !e.motion;
        if (final == 'm') e.press = false;
        e.column = uint16_t(p.get(1, 1) - 1);
        e.row = uint16_t(p.get(2, 1) - 1);
        out.push_back(e);
        return;
    }
    // F3 with a modifier has the same form: CSI 1;2R is Shift+F3 unless a report was asked for.
    // Clearing the flag lets one request take one report.
    if (!ss3 && final == 'R' && p.count == 2 && !p.prefix && d.report_due) {
        d.report_due = false;
        event e;
        e.kind = event::cursor_report;
        e.row = uint16_t(p.get(0, 1) - 1);
        e.column = uint16_t(p.get(1, 1) - 1);
        out.push_back(e);
        return;
    }
    if (!ss3 && p.count == 0 && final == 'O') {
        event e;
        e.kind = event::focus_out;
        out.push_back(e);
        return;
    }
    if (p.prefix && final != 'u') return; // replies and reports the keyboard does not make
    emit_key(out, key_of_final(final, p, ss3), sequence_modifiers(final, p, ss3));
}

} // namespace

// Also serves input from a file or pipe, which skips the decoder. Enter, line feed and Tab are
// listed before the Ctrl+letter rule, which would make them Ctrl+M, Ctrl+J and Ctrl+I.
uint16_t key_of_byte(uint8_t c)
{
    switch (c) {
    case 0x0D: return 0x1C0D;
    case 0x0A: return 0x1C0A;
    case 0x1B: return 0x011B;
    case 0x7F: return 0x0E08; // terminals send DEL for Backspace
    case 0x09: return 0x0F09;
    case 0x00: return 0x0300;
    case 0x1C: return 0x2B1C;
    case 0x1D: return 0x1B1D;
    case 0x1E: return 0x071E;
    case 0x1F: return 0x0C1F;
    default: break;
    }
    // Byte 3 is looked up as 'c' and gives 2E03h. Byte 08h becomes Ctrl+H, 2308h, not Backspace.
    if (c >= 1 && c <= 26) return uint16_t(scan_of(uint8_t('a' + c - 1)) << 8 | c); // Ctrl+letter
    if (c >= 0x80) return c;
    return uint16_t(scan_of(c) << 8 | c);
}

// Between calls the decoder holds part of a UTF-8 character (utf8_left), part of an escape
// sequence (n), or nothing, never both at once.
void feed(decoder &d, uint8_t c, std::vector<event> &out)
{
    if (d.utf8_left) {
        if ((c & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: C3h leaves 3, then A9h makes 3 * 64 + 29h, the
            // code point E9h.
            d.code_point = d.code_point << 6 | (c & 0x3F);
            if (--d.utf8_left == 0) emit_key(out, key_of_char(d.code_point, 0));
            return;
        }
        d.utf8_left = 0; // broken: dropped, and this byte starts afresh
    }
    if (d.n == 0) {
        if (c == 0x1B) {
            d.seq[0] = c;
            d.n = 1;
        } else if (c >= 0xC0 && c < 0xF8) {
            d.utf8_left = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
            d.code_point = c & (c >= 0xF0 ? 0x07 : c >= 0xE0 ? 0x0F : 0x1F);
        } else if (c < 0x80) {
            emit_key(out, key_of_byte(c), byte_modifiers(c));
        }
        // A continuation byte without a lead byte, or one from F8h up, matches no branch above and
        // is dropped.
        return;
    }
    if (d.n == 1) {
        if (c == '[' || c == 'O') {
            d.seq[d.n++] = c;
        } else if (c == 0x1B) {
            // n stays 1, as the second ESC is already stored: ESC ESC [ A gives Esc, then Up.
            emit_key(out, 0x011B); // Esc, and another ESC begins
        } else {
            d.n = 0;
            if (c < 0x80) emit_key(out, alt_key(c), mod_alt);
        }
        return;
    }
    if (d.n >= sizeof d.seq) {
        d.n = 0; // too long to be a key: dropped whole
        return;
    }
    d.seq[d.n++] = c;
    const bool ss3 = d.seq[1] == 'O';
    // Bytes 40h-7Eh end a sequence; parameter bytes lie below that range and are only collected.
    if (c >= 0x40 && c <= 0x7E && !(ss3 && d.n == 2)) {
        if (!ss3 && d.n == 3 && c == 'M') return; // an old-style mouse report: three bytes follow
        finish_sequence(d, out);
        return;
    }
    if (!ss3 && d.n == 6 && d.seq[2] == 'M') d.n = 0; // the old-style report, skipped
    if (c < 0x20 || c > 0x7E) d.n = 0;                // a control byte breaks the sequence
}

// Settles what is pending when nothing more comes. ESC [ alone was Alt+[, 1A00h; a longer
// unfinished sequence or a partial UTF-8 character is dropped without a key.
void timeout(decoder &d, std::vector<event> &out)
{
    if (d.n == 1) emit_key(out, 0x011B);
    if (d.n == 2) emit_key(out, alt_key(d.seq[1]), mod_alt);
    d.n = 0;
    d.utf8_left = 0;
}

// How long the caller should wait for the next byte before it calls timeout; -1 when nothing is
// pending.
int wait_ms(const decoder &d)
{
    if (d.n == 1) return 30; // a lone ESC: the Esc key, unless the rest follows at once
    if (d.n > 1 || d.utf8_left) return 300;
    return -1;
}

uint16_t key_of_sequence(const uint8_t *seq, size_t n)
{
    decoder d;
    std::vector<event> out;
    for (size_t i = 0; i < n; i++) feed(d, seq[i], out);
    if (wait_ms(d) >= 0) timeout(d, out);
    // The bytes must make exactly one key: ESC O P gives F1, 3B00h, while two keys or a mouse
    // report give 0.
    return out.size() == 1 && out[0].kind == event::key ? out[0].code : 0;
}

uint8_t shift_flags_of(unsigned mods)
{
    // The modifiers do not tell left from right, so Shift is reported as the left key.
    return uint8_t((mods & mod_shift ? bios::shift_left : 0) | (mods & mod_ctrl ? bios::shift_ctrl : 0)
                   | (mods & mod_alt ? bios::shift_alt : 0));
}

uint16_t key_of_name(const std::string &name, uint8_t *shift)
{
    unsigned mods = 0;
    std::string rest = name;
    for (;;) {
        size_t plus = rest.find('+');
        // A plus at the end is the key itself, so "Ctrl++" leaves "+" with Ctrl.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string m = rest.substr(0, plus);
        if (m == "Shift")
            mods |= mod_shift;
        else if (m == "Ctrl")
            mods |= mod_ctrl;
        else if (m == "Alt")
            mods |= mod_alt;
        else
            return 0;
        rest = rest.substr(plus + 1);
    }
    // Written before the key name is checked, so it may be set although 0 is returned.
    if (shift) *shift = shift_flags_of(mods);
    static const struct {
        const char *name;
        const grey_key *g;
    } greys[] = {{"Home", &grey_home},   {"Up", &grey_up},   {"PgUp", &grey_pgup}, {"Left", &grey_left},
                 {"Right", &grey_right}, {"End", &grey_end}, {"Down", &grey_down}, {"PgDn", &grey_pgdn},
                 {"Ins", &grey_ins},     {"Del", &grey_del}};
    for (const auto &g : greys)
        if (rest == g.name) return grey(*g.g, mods);
    if (rest.size() >= 2 && rest[0] == 'F' && rest[1] >= '1' && rest[1] <= '9')
        return function_key(unsigned(std::atoi(rest.c_str() + 1)), mods);
    if (rest == "Enter") return key_of_char(13, mods);
    if (rest == "Tab") return key_of_char(9, mods);
    if (rest == "Esc") return key_of_char(27, mods);
    if (rest == "BS") return key_of_char(127, mods);
    if (rest == "Space") return key_of_char(' ', mods);
    if (rest.size() == 1) return key_of_char(uint8_t(rest[0]), mods);
    // Four hexadecimal digits are a raw key code, as in 48E0. This comes after the names and takes
    // no modifiers, since the code already includes their effect.
    if (rest.size() == 4 && !mods) {
        char *end;
        unsigned long v = std::strtoul(rest.c_str(), &end, 16);
        if (*end == 0) return uint16_t(v);
    }
    return 0;
}

// Turns an enhanced code into its classic form, or 0 for a key the classic functions do not know.
uint16_t classic_key(uint16_t key)
{
    uint8_t scan = uint8_t(key >> 8), c = uint8_t(key);
    // The keypad's Enter and slash must be handled first, because their high byte E0h would fail
    // the range test below: E00Dh becomes 1C0Dh.
    if (key == 0xE00D || key == 0xE00A) return uint16_t(0x1C00 | c);
    if (key == 0xE02F) return 0x352F;
    if (scan > 0x84 || c == 0xF0) return 0;
    // The scan code must be nonzero, or the character E0h, stored as 00E0h, would be taken for a
    // grey key. Up, 48E0h, becomes 4800h.
    if (c == 0xE0 && scan) {
        // Grey keys the classic functions know: those with a keypad twin.
        if (scan == 0x8D || scan == 0x91 || scan == 0x92 || scan == 0x93) return 0;
        return uint16_t(scan << 8);
    }
    // Alt and Ctrl combinations the classic keyboard did not have.
    switch (key) {
    case 0x0100:
    case 0x0E00:
    case 0x1C00:
    case 0x9400:
    case 0xA500:
    case 0x4C00:
    case 0x8F00:
    case 0x3700:
    case 0x4A00:
    case 0x4E00: return 0;
    default: return key;
    }
}

} // namespace keys
