// DOS console output as a teletype: the screen model and the BIOS cursor
// follow every byte, and the terminal gets the same text, so its own
// scrollback keeps working. BEL, BS, TAB, LF and CR act; every other byte
// is drawn as its glyph and never reaches the terminal as a control byte.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console_state.h"
#include "glyphs.h"
#include "talmora/bios.h"

namespace console {

namespace {

// The whole screen one line up in the model, the new line blank.
void model_scroll(bios::cell *s, unsigned cols, unsigned rows)
{
    std::memmove(s, s + cols, sizeof(bios::cell) * cols * (rows - 1));
    for (unsigned c = 0; c < cols; c++) s[size_t(rows - 1) * cols + c] = bios::cell{' ', bios::attr_normal};
}

} // namespace

// Runs the bytes through the model; text, when given, gets what the
// terminal must be sent to show the same (lf_adds_cr: the terminal turns
// LF into CR LF).
void teletype(const uint8_t *bytes, size_t n, std::string *text, bool lf_adds_cr)
{
    bios::data_area &d = bios::data();
    bios::cell *s = screen();
    const unsigned cols = screen_columns(), rows = screen_rows();
    uint16_t &pos = d.cursor[d.active_page & 7];
    unsigned col = pos & 0xFF, row = pos >> 8;
    if (col >= cols) col = cols - 1;
    if (row >= rows) row = rows - 1;
    auto new_line = [&] {
        if (++row >= rows) {
            model_scroll(s, cols, rows);
            row = rows - 1;
        }
    };
    auto put = [&](uint8_t ch) {
        s[size_t(row) * cols + col].ch = ch; // a teletype keeps the cell's attribute
        if (text) {
            char utf8[4], *p = utf8;
            put_utf8(p, glyph(ch));
            text->append(utf8, size_t(p - utf8));
        }
        if (++col >= cols) {
            // The model wraps at once; the terminal would wait for the next
            // character, so it is moved on explicitly and stays in step.
            col = 0;
            new_line();
            if (text) *text += "\r\n";
        }
    };
    for (size_t i = 0; i < n; i++) {
        uint8_t c = bytes[i];
        switch (c) {
        case '\r':
            col = 0;
            if (text) *text += '\r';
            break;
        case '\n':
            new_line();
            if (text) {
                *text += '\n';
                if (lf_adds_cr && col) *text += "\x1b[" + std::to_string(col) + 'C';
            }
            break;
        case '\b':
            if (col) {
                col--;
                if (text) *text += '\b';
            }
            break;
        case '\a':
            if (text) *text += '\a';
            if (rec().back_end == back_headless) headless_log("beep");
            break;
        case '\t':
            do put(' ');
            while (col % 8);
            break;
        default: put(c); break;
        }
    }
    pos = uint16_t(row << 8 | col);
}

size_t console_write(int fd, const uint8_t *bytes, size_t n)
{
    const record &r = rec();
    if (r.back_end == back_headless) {
        teletype(bytes, n, nullptr, false);
        return n;
    }
    struct termios t;
    if (!isatty(fd) || tcgetattr(fd, &t) != 0) {
        // Some other character device: the bytes as they are.
        size_t done = 0;
        while (done < n) {
            ssize_t w = ::write(fd, bytes + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) break;
            done += size_t(w);
        }
        teletype(bytes, done, nullptr, false);
        return done;
    }
    std::string text;
    text.reserve(n + 16);
    teletype(bytes, n, &text, (t.c_oflag & OPOST) && (t.c_oflag & ONLCR));
    terminal_write(fd, text.data(), text.size());
    return n;
}

} // namespace console

namespace bios {

void note_console_output(const uint8_t *bytes, size_t n) { console::teletype(bytes, n, nullptr, false); }

size_t console_write(int fd, const uint8_t *bytes, size_t n) { return console::console_write(fd, bytes, n); }

} // namespace bios
