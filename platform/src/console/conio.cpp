// DOS character services (02h, 09h, 07h, 08h, 0Bh, 0Ah) over handles 0 and
// 1, as DOS does: they follow redirection. 02h, 09h, 08h, 0Ah and 0Bh check
// for Ctrl-C.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console_state.h"
#include "keyboard.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace machine {
void raise_break();
}

namespace dos {

namespace {
bool line_ended_by_cr = false; // a LF right after a CR-ended line belongs to it
int pending_scan = -1;         // the scan code of an extended key, for the next read
}

// Keys come from the keyboard (a terminal, or the headless script), not from a file or pipe.
static bool keyboard_input() { return console::rec().back_end == console::back_headless || isatty(0); }

static void out_bytes(const uint8_t *p, size_t n)
{
    while (n) {
        uint16_t chunk = uint16_t(n > 0xFFFF ? 0xFFFF : n), done = 0;
        if (dos::write(1, p, chunk, done) != 0 || done == 0) return; // the console device moves the cursor itself
        p += done;
        n -= done;
    }
}

// One byte from handle 0; false at its end.
static bool in_byte(uint8_t &c)
{
    uint16_t got = 0;
    machine::poll_break();
    return dos::read(0, &c, 1, got) == 0 && got == 1;
}

void put_char(uint8_t c)
{
    machine::poll_break();
    out_bytes(&c, 1);
}

void put_string(const char *dollar_ended)
{
    machine::poll_break();
    const char *end = std::strchr(dollar_ended, '$');
    size_t n = end ? size_t(end - dollar_ended) : std::strlen(dollar_ended);
    out_bytes(reinterpret_cast<const uint8_t *>(dollar_ended), n);
}

// The end of input reads as Ctrl-Z, as DOS gives it from a file. A terminal
// is read key by key, raw; an extended key comes as 00h, then its scan code.
uint8_t read_char_raw()
{
    if (pending_scan >= 0) {
        uint8_t scan = uint8_t(pending_scan);
        pending_scan = -1;
        return scan;
    }
    if (!keyboard_input()) {
        uint8_t c;
        return in_byte(c) ? c : 0x1A;
    }
    uint16_t key;
    if (!console::keyboard_next(key, true, true)) return 0x1A;
    uint8_t c = uint8_t(key);
    if (c == 0 || c == 0xE0) {
        pending_scan = key >> 8;
        return 0;
    }
    return c;
}

uint8_t read_char_no_echo()
{
    machine::poll_break();
    uint8_t c = read_char_raw();
    if (c == 0x03) machine::raise_break();
    return c;
}

uint8_t read_char_echo()
{
    uint8_t c = read_char_no_echo();
    if (c) out_bytes(&c, 1);
    return c;
}

// A file or pipe at its end has nothing waiting.
bool direct_console_input(uint8_t &c)
{
    if (pending_scan < 0) {
        if (!keyboard_input()) {
            struct pollfd p = {0, POLLIN, 0};
            if (poll(&p, 1, 0) != 1 || !(p.revents & (POLLIN | POLLHUP))) return false;
            return in_byte(c);
        }
        uint16_t key;
        if (!console::keyboard_next(key, false, false)) return false;
    }
    c = read_char_raw();
    return true;
}

void direct_console_output(uint8_t c) { out_bytes(&c, 1); }

void flush_input()
{
    pending_scan = -1;
    console::keyboard_flush();
}

bool char_ready()
{
    machine::poll_break();
    if (pending_scan >= 0) return true;
    if (keyboard_input()) {
        uint16_t key;
        return console::keyboard_next(key, false, false);
    }
    struct pollfd p = {0, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

static void out_text(const char *text) { out_bytes(reinterpret_cast<const uint8_t *>(text), std::strlen(text)); }

namespace {
std::string line_template; // the last line typed at the terminal, for F1 and F3
}

// 0Ah at a terminal: DOS's own line editing in raw mode. Characters echo
// (control characters as ^X); BS takes one back; F1 or Right copies one
// character of the last line, F3 the rest; Esc drops the line ("\" and a new
// line); Ctrl-C runs int 23h and starts the line again; Enter ends it.
static void terminal_line(uint8_t *buf)
{
    const unsigned cap = buf[0];
    console::raw_input raw;
    std::string line;
    auto add = [&](uint8_t c) {
        if (cap == 0 || line.size() + 1 >= cap) {
            out_text("\a");
            return false;
        }
        line += char(c);
        if (c < 0x20) {
            const char shown[3] = {'^', char(c + 0x40), 0};
            out_text(shown);
        } else {
            out_bytes(&c, 1);
        }
        return true;
    };
    for (;;) {
        uint16_t key;
        if (!console::keyboard_next(key, true, true)) break;
        uint8_t c = uint8_t(key), scan = uint8_t(key >> 8);
        if (c == '\r' || c == '\n') break; // LF: Enter typed ahead while the terminal was still in line mode
        if (c == 0x03) {
            machine::raise_break();
            line.clear();
            continue;
        }
        if (c == 0x1B) {
            out_text("\\\r\n");
            line.clear();
            continue;
        }
        if (c == 0x08) {
            if (!line.empty()) {
                out_text(uint8_t(line.back()) < 0x20 ? "\b\b  \b\b" : "\b \b");
                line.pop_back();
            }
            continue;
        }
        if (c == 0 && (scan == 0x3B || scan == 0x4D)) { // F1, Right
            if (line.size() < line_template.size()) add(uint8_t(line_template[line.size()]));
            continue;
        }
        if (c == 0 && scan == 0x3D) { // F3
            while (line.size() < line_template.size() && add(uint8_t(line_template[line.size()]))) {}
            continue;
        }
        if (c == 0 || c == 0xE0) continue; // other extended keys do nothing here
        add(c);
    }
    line_template = line;
    std::memcpy(buf + 2, line.data(), line.size());
    if (cap) buf[2 + line.size()] = '\r';
    buf[1] = uint8_t(line.size());
    // DOS echoes only the CR; at a terminal the line ends as the terminal's
    // own line mode ends it, on a new line, which is what its user expects.
    out_text("\r\n");
}

void buffered_input(uint8_t *buf)
{
    machine::poll_break();
    if (keyboard_input()) {
        terminal_line(buf);
        return;
    }
    // A file or pipe: its lines end in CR, LF or CR LF; DOS echoes what it reads.
    const unsigned cap = buf[0];
    unsigned n = 0;
    for (;;) {
        uint8_t c;
        if (!in_byte(c)) {
            line_ended_by_cr = false;
            break;
        }
        if (c == '\n' && line_ended_by_cr && n == 0) {
            line_ended_by_cr = false;
            continue;
        }
        line_ended_by_cr = c == '\r';
        if (c == '\r' || c == '\n') break;
        if (c == 0x03) {
            machine::raise_break();
            n = 0; // the call restarts with an empty line
            continue;
        }
        if (c == 0x08 || c == 0x7F) {
            if (n) {
                n--;
                out_text("\b \b");
            }
            continue;
        }
        if (cap == 0 || n + 1 >= cap) {
            out_text("\a");
            continue;
        }
        buf[2 + n++] = c;
        out_bytes(&c, 1);
    }
    if (cap) buf[2 + n] = '\r';
    buf[1] = uint8_t(n);
    out_text("\r");
}

} // namespace dos
