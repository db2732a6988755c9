// Terminal keys as the BIOS reports them. The terminal is switched to raw
// mode only while a key is read, so a program that ends in between leaves
// it as it was.
#include "keys.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "talmora/machine.h"

namespace keys {

// Scan codes of the letters a-z and of the digits 0-9 on the main block.
static const uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
static const uint8_t digit_scan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

uint16_t key_of_byte(uint8_t c)
{
    switch (c) {
    case 0x0D: return 0x1C0D;
    case 0x0A: return 0x1C0A;
    case 0x1B: return 0x011B;
    case 0x08:
    case 0x7F: return 0x0E08; // terminals send DEL for Backspace
    case 0x09: return 0x0F09;
    case ' ': return 0x3920;
    default: break;
    }
    if (c >= 'a' && c <= 'z') return uint16_t(letter_scan[c - 'a'] << 8 | c);
    if (c >= 'A' && c <= 'Z') return uint16_t(letter_scan[c - 'A'] << 8 | c);
    if (c >= 1 && c <= 26) // Ctrl+letter
        return uint16_t(letter_scan[c - 1] << 8 | c);
    if (c >= '0' && c <= '9') return uint16_t(digit_scan[c - '0'] << 8 | c);
    return c;
}

namespace {
struct sequence {
    const char *text; // after ESC
    uint16_t key;
};
// xterm and tmux forms; the keypad's application mode sends the SS3 (ESC O) forms.
const sequence sequences[] = {
    {"[A", 0x4800},    {"[B", 0x5000},    {"[C", 0x4D00},    {"[D", 0x4B00},    {"OA", 0x4800},    {"OB", 0x5000},
    {"OC", 0x4D00},    {"OD", 0x4B00},    {"[H", 0x4700},    {"[F", 0x4F00},    {"OH", 0x4700},    {"OF", 0x4F00},
    {"[1~", 0x4700},   {"[4~", 0x4F00},   {"[7~", 0x4700},   {"[8~", 0x4F00},   {"[2~", 0x5200},   {"[3~", 0x5300},
    {"[5~", 0x4900},   {"[6~", 0x5100},   {"OP", 0x3B00},    {"OQ", 0x3C00},    {"OR", 0x3D00},    {"OS", 0x3E00},
    {"[11~", 0x3B00},  {"[12~", 0x3C00},  {"[13~", 0x3D00},  {"[14~", 0x3E00},  {"[15~", 0x3F00},  {"[17~", 0x4000},
    {"[18~", 0x4100},  {"[19~", 0x4200},  {"[20~", 0x4300},  {"[21~", 0x4400},  {"[23~", 0x8500},  {"[24~", 0x8600},
    {"[1;5A", 0x8D00}, {"[1;5B", 0x9100}, {"[1;5C", 0x7400}, {"[1;5D", 0x7300}, {"[1;5H", 0x7700}, {"[1;5F", 0x7500},
    {"[5;5~", 0x8400}, {"[6;5~", 0x7600}, {"[Z", 0x0F00}, // Shift+Tab
};
}

uint16_t key_of_sequence(const uint8_t *seq, size_t n)
{
    if (n < 2 || seq[0] != 0x1B) return 0;
    std::string rest(reinterpret_cast<const char *>(seq + 1), n - 1);
    for (const sequence &s : sequences)
        if (rest == s.text) return s.key;
    // Alt+letter and Alt+digit arrive as ESC and the key.
    if (n == 2) {
        uint8_t c = seq[1];
        if (c >= 'a' && c <= 'z') return uint16_t(letter_scan[c - 'a'] << 8);
        if (c >= 'A' && c <= 'Z') return uint16_t(letter_scan[c - 'A'] << 8);
        if (c >= '1' && c <= '9') return uint16_t((0x78 + c - '1') << 8);
        if (c == '0') return 0x8100;
    }
    return 0;
}

static_assert(sizeof(struct termios) <= sizeof(raw_terminal::saved));

namespace {
// While the terminal is raw, a fatal signal puts it back before the program dies.
const int fatal_signals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};
struct termios cooked;
volatile sig_atomic_t raw_depth = 0;
struct sigaction previous[sizeof fatal_signals / sizeof fatal_signals[0]];

void restore_and_die(int sig)
{
    tcsetattr(0, TCSANOW, &cooked);
    signal(sig, SIG_DFL);
    raise(sig);
}
}

raw_terminal::raw_terminal()
{
    struct termios t;
    if (!isatty(0) || tcgetattr(0, &t) != 0) return;
    std::memcpy(saved, &t, sizeof t);
    if (raw_depth == 0) {
        cooked = t;
        struct sigaction sa = {};
        sa.sa_handler = restore_and_die;
        sigemptyset(&sa.sa_mask);
        for (size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; i++)
            sigaction(fatal_signals[i], &sa, &previous[i]);
    }
    raw_depth = raw_depth + 1;
    t.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    t.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &t);
    active = true;
}

raw_terminal::~raw_terminal()
{
    if (!active) return;
    struct termios t;
    std::memcpy(&t, saved, sizeof t);
    tcsetattr(0, TCSANOW, &t);
    raw_depth = raw_depth - 1;
    if (raw_depth == 0)
        for (size_t i = 0; i < sizeof fatal_signals / sizeof fatal_signals[0]; i++)
            sigaction(fatal_signals[i], &previous[i], nullptr);
}

namespace {
int pushed_back = -1; // a byte read ahead that begins the next key
}

// One byte; waits at most ms milliseconds when ms >= 0.
static int next_byte(int ms)
{
    if (pushed_back >= 0) {
        int c = pushed_back;
        pushed_back = -1;
        return c;
    }
    for (;;) {
        if (ms >= 0) {
            struct pollfd p = {0, POLLIN, 0};
            int r = poll(&p, 1, ms);
            if (r == 0) return -1;
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
        }
        uint8_t c;
        ssize_t n = ::read(0, &c, 1);
        if (n == 1) return c;
        if (n < 0 && errno == EINTR) {
            machine::poll_break();
            continue;
        }
        return -2; // end of input
    }
}

bool byte_waiting() { return pushed_back >= 0; }
void drop_waiting() { pushed_back = -1; }

bool read_key(uint16_t &key)
{
    raw_terminal raw;
    int c = next_byte(-1);
    if (c < 0) return false;
    if (c != 0x1B || !raw.active) {
        key = key_of_byte(uint8_t(c));
        return true;
    }
    // An escape sequence follows at once; a lone ESC is the Esc key.
    uint8_t seq[16] = {0x1B};
    size_t n = 1;
    while (n < sizeof seq) {
        int d = next_byte(30);
        if (d < 0) break;
        if (d == 0x1B) {
            pushed_back = d; // Esc, then another key
            break;
        }
        seq[n++] = uint8_t(d);
        bool csi = seq[1] == '[', ss3 = seq[1] == 'O';
        if (n == 2 && !csi && !ss3) break;                      // ESC and one key: Alt
        if (n >= 3 && (ss3 || (d >= 0x40 && d <= 0x7E))) break; // the final byte
    }
    key = n == 1 ? 0x011B : key_of_sequence(seq, n);
    if (!key) key = 0x011B; // an unknown sequence reads as Esc rather than as stray characters
    return true;
}

} // namespace keys
