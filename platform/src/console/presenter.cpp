// The terminal presenter: video memory on the real terminal. While only DOS
// console output and the BIOS draw, the terminal's own screen is used (its
// scrollback keeps working) and every change is sent as it happens. When a
// program writes video memory itself, it is a full-screen program: the
// terminal switches to its alternate screen and raw mode, and each flush
// point sends the cells that changed. The terminal is put back at exit, on
// fatal signals, and by the parent when a child died without doing so.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>

#include "console_state.h"
#include "glyphs.h"
#include "keyboard.h"
#include "render.h"

namespace console {

namespace {

int out_fd = -1;            // the terminal, or -1
bool full_screen = false;   // this process holds the alternate screen
bool shape_changed = false; // the cursor shape was sent (reset at exit)
term_view view;             // what the terminal shows
volatile sig_atomic_t resized = 0;
uint16_t sent_shape = 0xFFFF;
int sent_visible = -1;

void send_to(int fd, const char *p, size_t n)
{
    while (n) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return; // the terminal has gone
        p += w;
        n -= size_t(w);
    }
}
void send(const char *p, size_t n) { send_to(out_fd, p, n); }
void send(const std::string &s) { send(s.data(), s.size()); }

render_options options()
{
    render_options o;
    o.palette = rec().palette;
    o.colours16 = rec().colours16;
    o.intensity = rec().intensity;
    return o;
}

const char enter_full[] = "\x1b[?1049h\x1b[H\x1b[2J\x1b=\x1b[>4;1m";
const char leave_full[] =
    "\x1b[>4m\x1b>\x1b[?1004l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l";
const char mouse_on[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1004h";
bool mouse_sent = false;

void save_tty_modes()
{
    record &r = rec();
    struct termios t;
    if (r.saved_tty_valid || tcgetattr(0, &t) != 0) return;
    static_assert(sizeof t <= sizeof r.saved_tty);
    std::memcpy(r.saved_tty, &t, sizeof t);
    r.saved_tty_valid = 1;
}

void put_back_tty()
{
    record &r = rec();
    if (!r.saved_tty_valid || !isatty(0)) return;
    struct termios t;
    std::memcpy(&t, r.saved_tty, sizeof t);
    tcsetattr(0, TCSANOW, &t);
}

void raw_tty()
{
    struct termios t;
    if (!isatty(0) || tcgetattr(0, &t) != 0) return;
    t.c_lflag &= tcflag_t(~(ICANON | ECHO | ISIG | IEXTEN));
    t.c_iflag &= tcflag_t(~(IXON | ICRNL | INLCR));
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &t);
}

void terminal_size(unsigned &cols, unsigned &rows)
{
    struct winsize ws = {};
    if (ioctl(out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col && ws.ws_row) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    } else {
        cols = screen_columns();
        rows = screen_rows();
    }
}

void on_resize(int) { resized = 1; }

const int fatal_signals[] = {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL};

void restore_and_die(int sig)
{
    restore_terminal();
    signal(sig, SIG_DFL);
    raise(sig);
}

void enter_full_screen()
{
    save_tty_modes();
    raw_tty();
    full_screen = true;
    rec().alt_pid = getpid();
    send(enter_full, sizeof enter_full - 1);
    mouse_sent = false;
    if (rec().mouse.reset) presenter_mouse();
    unsigned cols, rows;
    terminal_size(cols, rows);
    view.reset(cols, rows);
    // The alternate screen starts blank in the default colours.
    view.attr = -1;
    sent_shape = 0xFFFF;
    sent_visible = -1;
}

bool screen_differs()
{
    const bios::cell *s = screen();
    const unsigned cols = screen_columns(), rows = screen_rows();
    const unsigned w = cols < view.columns ? cols : view.columns, h = rows < view.rows ? rows : view.rows;
    for (unsigned r = 0; r < h; r++)
        for (unsigned c = 0; c < w; c++) {
            size_t i = size_t(r) * view.columns + c;
            const bios::cell &a = s[size_t(r) * cols + c];
            if (!view.known[i] || view.cells[i].ch != a.ch || view.cells[i].attr != a.attr) return true;
        }
    return false;
}

} // namespace

void save_terminal_modes() { save_tty_modes(); }

void presenter_mouse()
{
    if (out_fd < 0 || !full_screen || mouse_sent) return;
    send(mouse_on, sizeof mouse_on - 1);
    mouse_sent = true;
}

bool terminal_out() { return out_fd >= 0; }

void presenter_start()
{
    if (rec().back_end != back_terminal) return;
    if (isatty(0) && !isatty(1)) {
        // Keys from the terminal only: its modes are put back on every way out.
        struct sigaction sa = {};
        sa.sa_handler = restore_and_die;
        sigemptyset(&sa.sa_mask);
        for (int sig : fatal_signals) {
            struct sigaction old;
            sigaction(sig, nullptr, &old);
            if (old.sa_handler == SIG_DFL) sigaction(sig, &sa, nullptr);
        }
        return;
    }
    if (!isatty(1)) return;
    out_fd = 1;
    unsigned cols, rows;
    terminal_size(cols, rows);
    view.reset(cols, rows);
    // The terminal's own screen shows the machine's screen as far as the
    // presenter is concerned: only what changes from here on is sent.
    const bios::cell *s = screen();
    const unsigned sc = screen_columns(), sr = screen_rows();
    for (unsigned r = 0; r < sr && r < rows; r++)
        for (unsigned c = 0; c < sc && c < cols; c++) {
            view.cells[size_t(r) * cols + c] = s[size_t(r) * sc + c];
            view.known[size_t(r) * cols + c] = 1;
        }
    struct sigaction sa = {};
    sa.sa_handler = on_resize;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART; // the key reads wait in poll, which returns on it all the same
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = restore_and_die;
    sa.sa_flags = 0;
    for (int sig : fatal_signals) {
        struct sigaction old;
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_DFL) sigaction(sig, &sa, nullptr);
    }
    std::atexit(restore_terminal);
    if (top_program()) keyboard_sync_cursor(); // the machine's cursor starts where the terminal's is
}

void present()
{
    if (out_fd < 0) return;
    if (!full_screen) {
        if (!screen_differs()) return;
        enter_full_screen();
    }
    // A new screen geometry (25 and 50 lines) leaves no rows of the old one behind.
    static unsigned drawn_columns, drawn_rows;
    if (screen_columns() != drawn_columns || screen_rows() != drawn_rows) {
        drawn_columns = screen_columns();
        drawn_rows = screen_rows();
        resized = 1;
    }
    if (resized) {
        resized = 0;
        unsigned cols, rows;
        terminal_size(cols, rows);
        view.reset(cols, rows);
        send("\x1b[0m\x1b[H\x1b[2J");
    }
    std::string out;
    render(screen(), screen_columns(), screen_rows(), view, options(), out);
    send(out);
    terminal_cursor();
}

void draw_in_place()
{
    if (out_fd < 0) return;
    if (full_screen) {
        present();
        return;
    }
    render_options o = options();
    o.plain_normal = true;
    std::string out;
    if (render(screen(), screen_columns(), screen_rows(), view, o, out) == 0) return;
    if (view.attr != bios::attr_normal) out += "\x1b[0m";
    view.attr = bios::attr_normal;
    send(out);
    terminal_move_cursor();
}

void sync_cells(unsigned first, unsigned n)
{
    if (out_fd < 0 || full_screen) return;
    const bios::cell *s = screen();
    const unsigned sc = screen_columns();
    for (unsigned i = first; i < first + n; i++) {
        unsigned r = i / sc, c = i % sc;
        if (r >= view.rows || c >= view.columns) continue;
        view.cells[size_t(r) * view.columns + c] = s[i];
        view.known[size_t(r) * view.columns + c] = 1;
    }
}

void sync_all() { sync_cells(0, screen_columns() * screen_rows()); }

void terminal_write(int fd, const char *bytes, size_t n)
{
    if (out_fd < 0) {
        send_to(fd, bytes, n);
        return;
    }
    if (full_screen) return; // the next flush draws it
    send_to(fd, bytes, n);
    sync_all();
}

void terminal_cursor()
{
    if (out_fd < 0) return;
    const bios::data_area &d = bios::data();
    uint16_t pos = d.cursor[d.active_page & 7], shape = d.cursor_shape;
    bool visible = !(shape & (uint16_t(bios::cursor_off_bit) << 8)) && (shape >> 8) <= (shape & 0xFF) + 0u;
    std::string out;
    if (full_screen) {
        unsigned row = pos >> 8, col = pos & 0xFF;
        out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
        view.row = int(row);
        view.col = int(col);
    }
    if (int(visible) != sent_visible) {
        out += visible ? "\x1b[?25h" : "\x1b[?25l";
        if (!visible) shape_changed = true; // shown again at the end
        sent_visible = visible;
    }
    if (visible && shape != sent_shape) {
        // A cursor that fills most of the cell is a block, else an underline.
        unsigned start = (shape >> 8) & 0x1F, end = shape & 0x1F;
        bool block = end >= start && end - start >= 3;
        out += block ? "\x1b[2 q" : "\x1b[4 q";
        if (sent_shape != 0xFFFF || shape != bios::cursor_underline) shape_changed = true;
        sent_shape = shape;
    }
    send(out);
}

void terminal_move_cursor()
{
    if (out_fd < 0 || full_screen) return;
    const bios::data_area &d = bios::data();
    uint16_t pos = d.cursor[d.active_page & 7];
    std::string out = "\x1b[" + std::to_string((pos >> 8) + 1) + ';' + std::to_string((pos & 0xFF) + 1) + 'H';
    send(out);
}

void terminal_clear()
{
    if (out_fd < 0 || full_screen) return;
    send("\x1b[H\x1b[2J");
    sync_all();
}

void palette_repaint()
{
    if (out_fd < 0) return;
    std::fill(view.known.begin(), view.known.end(), 0);
    view.attr = -1;
    if (full_screen) present();
}

void terminal_bell()
{
    if (out_fd >= 0)
        send("\a", 1);
    else if (isatty(2))
        send_to(2, "\a", 1);
}

void restore_terminal()
{
    if (out_fd < 0) {
        if (input_raw()) put_back_tty();
        return;
    }
    if (full_screen) {
        send(leave_full, sizeof leave_full - 1);
        full_screen = false;
        if (rec().alt_pid == getpid()) rec().alt_pid = 0;
        put_back_tty();
    } else if (shape_changed) {
        send("\x1b[0 q\x1b[?25h");
    }
    shape_changed = false;
    if (input_raw()) put_back_tty(); // ended inside a key read
}

void after_child()
{
    record &r = rec();
    if (r.alt_pid && r.alt_pid != getpid() && kill(r.alt_pid, 0) != 0) {
        // The child died holding the alternate screen.
        if (isatty(1)) {
            int fd = out_fd;
            out_fd = 1;
            send(leave_full, sizeof leave_full - 1);
            out_fd = fd;
        }
        r.alt_pid = 0;
        put_back_tty();
    } else if (r.saved_tty_valid && isatty(0)) {
        struct termios t;
        if (tcgetattr(0, &t) == 0 && !(t.c_lflag & ICANON)) put_back_tty(); // killed during a raw read
    }
    if (out_fd >= 0 && !full_screen) {
        // What the child drew is what the terminal shows now; a host program
        // may have written past the machine, so the cursor is asked for.
        sync_all();
        keyboard_sync_cursor();
    }
}

} // namespace console
