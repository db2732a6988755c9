// DOS character services (02h, 09h, 07h, 08h, 0Bh, 0Ah) over handles 0 and
// 1, as DOS does: they follow redirection. 02h, 09h, 08h, 0Ah and 0Bh check
// for Ctrl-C.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "keys.h"
#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace machine {
void raise_break();
}

namespace dos {

namespace {
bool line_ended_by_cr = false;   // a LF right after a CR-ended line belongs to it
int pending_scan = -1;           // the scan code of an extended key, for the next read
}

// Handle 0 is a terminal in line mode, which has edited and echoed the line itself.
static bool terminal_echoes() {
    struct termios t;
    return isatty(0) && tcgetattr(0, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

static void out_bytes(const uint8_t *p, size_t n) {
    while (n) {
        uint16_t chunk = uint16_t(n > 0xFFFF ? 0xFFFF : n), done = 0;
        if (dos::write(1, p, chunk, done) != 0 || done == 0)
            return;     // the console device moves the cursor itself
        p += done;
        n -= done;
    }
}

// One byte from handle 0; false at its end.
static bool in_byte(uint8_t &c) {
    uint16_t got = 0;
    machine::poll_break();
    return dos::read(0, &c, 1, got) == 0 && got == 1;
}

void put_char(uint8_t c) {
    machine::poll_break();
    out_bytes(&c, 1);
}

void put_string(const char *dollar_ended) {
    machine::poll_break();
    const char *end = std::strchr(dollar_ended, '$');
    size_t n = end ? size_t(end - dollar_ended) : std::strlen(dollar_ended);
    out_bytes(reinterpret_cast<const uint8_t *>(dollar_ended), n);
}

// The end of input reads as Ctrl-Z, as DOS gives it from a file. A terminal
// is read key by key, raw; an extended key comes as 00h, then its scan code.
uint8_t read_char_raw() {
    if (pending_scan >= 0) {
        uint8_t scan = uint8_t(pending_scan);
        pending_scan = -1;
        return scan;
    }
    if (!isatty(0)) {
        uint8_t c;
        return in_byte(c) ? c : 0x1A;
    }
    uint16_t key;
    if (!keys::read_key(key))
        return 0x1A;
    uint8_t c = uint8_t(key);
    if (c == 0 || c == 0xE0) {
        pending_scan = key >> 8;
        return 0;
    }
    return c;
}

uint8_t read_char_no_echo() {
    machine::poll_break();
    uint8_t c = read_char_raw();
    if (c == 0x03)
        machine::raise_break();
    return c;
}

uint8_t read_char_echo() {
    uint8_t c = read_char_no_echo();
    if (c)
        out_bytes(&c, 1);
    return c;
}

// A file or pipe at its end has nothing waiting.
bool direct_console_input(uint8_t &c) {
    if (pending_scan < 0 && !keys::byte_waiting()) {
        struct pollfd p = {0, POLLIN, 0};
        if (poll(&p, 1, 0) != 1 || !(p.revents & (POLLIN | POLLHUP)))
            return false;
        if (!isatty(0))
            return in_byte(c);
    }
    c = read_char_raw();
    return true;
}

void direct_console_output(uint8_t c) { out_bytes(&c, 1); }

void flush_input() {
    pending_scan = -1;
    keys::drop_waiting();
    if (isatty(0))
        tcflush(0, TCIFLUSH);
}

bool char_ready() {
    machine::poll_break();
    if (pending_scan >= 0 || keys::byte_waiting())
        return true;
    struct pollfd p = {0, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

void buffered_input(uint8_t *buf) {
    machine::poll_break();
    const unsigned cap = buf[0];
    unsigned n = 0;
    const bool echo = !terminal_echoes();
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
        if (c == '\r' || c == '\n')
            break;
        if (c == 0x03) {
            machine::raise_break();
            n = 0;      // the call restarts with an empty line
            continue;
        }
        if (c == 0x08 || c == 0x7F) {
            if (n) {
                n--;
                if (echo)
                    out_bytes(reinterpret_cast<const uint8_t *>("\b \b"), 3);
            }
            continue;
        }
        if (cap == 0 || n + 1 >= cap) {
            if (echo)
                out_bytes(reinterpret_cast<const uint8_t *>("\a"), 1);
            continue;
        }
        buf[2 + n++] = c;
        if (echo)
            out_bytes(&c, 1);
    }
    if (cap)
        buf[2 + n] = '\r';
    buf[1] = uint8_t(n);
    if (echo)
        out_bytes(reinterpret_cast<const uint8_t *>("\r"), 1);
}

}  // namespace dos
