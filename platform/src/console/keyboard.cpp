// The keyboard: keys decoded from standard input (a terminal read raw for
// the time of each read; a file or pipe byte by byte, never read ahead, as
// DOS reads share its position) or from the headless key script, queued as
// the enhanced BIOS stores them. The end of input is reported, never waited on.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>

#include "console_state.h"
#include "keyboard.h"
#include "keys.h"
#include "mouse.h"

namespace console {

namespace {

// A decoded key not yet taken, with the modifiers it was sent with; a key
// stored through int 16h 05h carries none and leaves the shift flags alone.
struct queued_key {
    uint16_t code;
    uint8_t shift;
    bool sent_with_modifiers;
};
std::deque<queued_key> queue;
keys::decoder dec;
bool input_ended = false;

constexpr size_t queue_limit = 64;

void take(const std::vector<keys::event> &events)
{
    for (const keys::event &e : events) {
        if (e.kind == keys::event::key) {
            mouse_key_seen();
            if (queue.size() < queue_limit) queue.push_back({e.code, e.shift, true});
        } else if (e.kind == keys::event::mouse) {
            mouse_report(e);
        } else if (e.kind == keys::event::cursor_report) {
            bios::data_area &d = bios::data();
            unsigned row = e.row < screen_rows() ? e.row : screen_rows() - 1;
            unsigned col = e.column < screen_columns() ? e.column : screen_columns() - 1;
            d.cursor[d.active_page & 7] = uint16_t(row << 8 | col);
        } else {
            mouse_focus_lost();
        }
    }
}

// One byte from standard input within ms (-1: wait); -1 nothing came, -2 the end.
int next_byte(int ms)
{
    for (;;) {
        if (ms >= 0 || isatty(0)) {
            // A terminal is waited on in poll, which a resize interrupts, so the screen is drawn again.
            struct pollfd p = {0, POLLIN, 0};
            int r = poll(&p, 1, ms);
            if (r == 0) return -1;
            if (r < 0) {
                if (errno == EINTR) {
                    machine::poll_break();
                    present(); // a resized terminal is drawn again while the program waits
                    continue;
                }
                return -2;
            }
        }
        uint8_t c;
        ssize_t n = ::read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) {
            machine::poll_break();
            present();
            continue;
        }
        if (n < 0 && errno == EAGAIN) return -1;
        return -2;
    }
}

// Reads what standard input has (waiting when wait is set) until a key is queued.
void fill(bool wait)
{
    if (input_ended) return;
    const bool tty = isatty(0);
    raw_input raw;
    std::vector<keys::event> events;
    while (queue.empty()) {
        int pending = keys::wait_ms(dec);
        int c = next_byte(pending >= 0 ? pending : wait ? -1 : 0);
        if (c == -2) {
            keys::timeout(dec, events);
            take(events);
            input_ended = true;
            return;
        }
        if (c == -1) {
            if (pending < 0) return; // nothing there and no waiting
            keys::timeout(dec, events);
        } else if (tty) {
            keys::feed(dec, uint8_t(c), events);
        } else {
            // A file or pipe tells nothing of the keys held.
            mouse_key_seen();
            if (queue.size() < queue_limit) queue.push_back({keys::key_of_byte(uint8_t(c)), 0, false});
        }
        take(events);
        events.clear();
        if (!tty && !queue.empty()) return;
    }
}

volatile sig_atomic_t raw_depth = 0; // raw_input objects alive

unsigned empty_polls = 0; // polls in a row that found nothing
int64_t polls_since = 0;  // when the last hundred of them began

// A program that polls in a tight loop (keys, the mouse) is given a
// moment's wait for input once a hundred empty polls come within 10 ms, so
// it does not take the processor; a loop that polls now and then (between
// blocks of a download) never waits. The user sees nothing of it.
void quiet_poll()
{
    if (!queue.empty() || input_ended) {
        empty_polls = 0;
        return;
    }
    if (empty_polls++ == 0) polls_since = now_ms();
    if (empty_polls < 100) return;
    empty_polls = 0;
    if (now_ms() - polls_since >= 10) return;
    struct pollfd p = {0, POLLIN, 0};
    poll(&p, 1, 1);
}

} // namespace

raw_input::raw_input()
{
    struct termios t;
    if (rec().back_end != back_terminal || !isatty(0) || tcgetattr(0, &t) != 0) return;
    if (!(t.c_lflag & ICANON) && !(t.c_lflag & ECHO)) return; // raw already (a full-screen program)
    static_assert(sizeof t <= sizeof saved);
    std::memcpy(saved, &t, sizeof t);
    save_terminal_modes();
    t.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    t.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &t);
    active = true;
    raw_depth = raw_depth + 1;
}

raw_input::~raw_input()
{
    if (!active) return;
    struct termios t;
    std::memcpy(&t, saved, sizeof t);
    tcsetattr(0, TCSANOW, &t);
    raw_depth = raw_depth - 1;
}

bool input_raw() { return raw_depth > 0; }

void keyboard_feed_events(const std::vector<keys::event> &events) { take(events); }

// The next key, waiting for it when wait is set: false when none (or the input ended).
bool keyboard_next(uint16_t &key, bool wait, bool remove)
{
    if (rec().back_end == back_headless) {
        // A poll takes one event of the script, so a program sees each mouse
        // state and each wait; a waiting read takes them until a key comes.
        while (queue.empty()) {
            int got = headless_pump();
            if (got < 0 && (wait || ++rec().empty_polls > 1000000)) headless_exhausted();
            if (!wait) break;
        }
        if (queue.empty()) return false;
    } else {
        if (queue.empty()) {
            present(); // every empty poll is a flush point: a full-screen program's drawing shows
            fill(wait);
            if (!wait) quiet_poll();
        }
        if (queue.empty()) return false;
    }
    const queued_key &k = queue.front();
    key = k.code;
    // The shift flags say what was held as the key came, so a program that
    // reads them after the key (Shift with an arrow) sees its modifiers.
    if (k.sent_with_modifiers) {
        constexpr uint8_t held = bios::shift_right | bios::shift_left | bios::shift_ctrl | bios::shift_alt;
        bios::data_area &d = bios::data();
        d.shift_flags = uint8_t((d.shift_flags & ~held) | (k.shift & held));
    }
    if (remove) queue.pop_front();
    return true;
}

bool keyboard_push(uint16_t key)
{
    if (queue.size() >= queue_limit) return false;
    queue.push_back({key, 0, false});
    return true;
}

void keyboard_flush()
{
    queue.clear();
    dec = keys::decoder{};
    if (rec().back_end == back_terminal && isatty(0)) tcflush(0, TCIFLUSH);
}

void keyboard_sync_cursor()
{
    if (!isatty(0) || !isatty(1)) return;
    raw_input raw;
    if (!raw.active) return;
    dec.report_due = true;
    static const char ask[] = "\x1b[6n";
    if (::write(1, ask, sizeof ask - 1) != ssize_t(sizeof ask - 1)) return;
    // Keys typed meanwhile are kept; a report that comes too late is still not taken for a key.
    const int64_t until = now_ms() + 1000;
    std::vector<keys::event> events;
    while (dec.report_due && !input_ended) {
        int64_t left = until - now_ms();
        if (left <= 0) break;
        int pending = keys::wait_ms(dec);
        int c = next_byte(pending >= 0 && pending < left ? pending : int(left));
        if (c == -2) {
            input_ended = true;
        } else if (c == -1) {
            if (pending >= 0) keys::timeout(dec, events);
        } else {
            keys::feed(dec, uint8_t(c), events);
        }
        take(events);
        events.clear();
    }
}

void keyboard_poll()
{
    if (rec().back_end == back_headless) {
        if (queue.empty()) headless_pump();
        return;
    }
    if (queue.empty()) {
        present();
        fill(false);
        quiet_poll();
    }
}

bool keyboard_ended() { return queue.empty() && input_ended; }

// Idle release: blocks in poll until input comes or the time passes.
void keyboard_idle(unsigned ms)
{
    if (rec().back_end == back_headless) {
        rec().virtual_ms += ms;
        if (queue.empty() && headless_used_up() && ++rec().empty_polls > 1000) headless_exhausted();
        return;
    }
    present();
    if (!queue.empty() || input_ended) return;
    struct pollfd p = {0, POLLIN, 0};
    poll(&p, 1, int(ms));
}

} // namespace console
