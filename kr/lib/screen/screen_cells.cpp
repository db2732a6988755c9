// The cell operations on the live screen, each with the mouse pointer
// hidden around it; the clock, the date and the message bar.
#include <cstring>

#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "talmora/dos.h"

namespace {

// Gives access to the live screen by coordinates: an address goes through rect_address over
// screen_buffer(), and cells outside the screen come back null and are skipped. The guard object
// pairs hide_mouse_push with show_mouse_pop on every way out of a scope. The clock and the date
// are polled; each remembers the last value drawn and writes to row 0 only when it changes. The
// message bar is built in the caller's buffer and exchanged with the last row, so that buffer
// holds the covered row until the bar is hidden.
struct pointer_hidden {
    pointer_hidden() { hide_mouse_push(); }
    ~pointer_hidden() { show_mouse_pop(); }
};

// No second matches 0xFF, so the first call always draws the clock.
uint8_t last_second = 0xFF, last_day;

// Two decimal digits; a blank for a leading zero when asked.
void two_digits(char *out, unsigned value, bool blank_zero)
{
    // The % 10 keeps the tens digit in range: 7 gives "07", or " 7" with blank_zero, and 123 gives
    // "23".
    out[0] = char('0' + value / 10 % 10);
    out[1] = char('0' + value % 10);
    if (blank_zero && out[0] == '0') out[0] = ' ';
}

// Writes characters only, so row 0 keeps its colours; positions past the edge are dropped.
void put_row0(unsigned x, const char *text, unsigned n)
{
    const cell_buffer s = screen_buffer();
    pointer_hidden h;
    for (unsigned i = 0; i < n; i++)
        if (bios::cell *c = rect_address(x + i, 0, s)) c->ch = uint8_t(text[i]);
}

} // namespace

// Hides no pointer: a caller that reads or writes through the address holds the guard itself, as
// screen_get_cell does.
bios::cell *screen_cell_address(unsigned x, unsigned y) { return rect_address(x, y, screen_buffer()); }

uint16_t screen_get_cell(unsigned x, unsigned y)
{
    pointer_hidden h;
    const bios::cell *c = screen_cell_address(x, y);
    // Attribute high, character low: 'A' (0x41) with attribute 0x1F reads as 0x1F41. Outside the
    // screen the result is 0, the same as a cell with both bytes zero.
    return c ? uint16_t(c->attr << 8 | c->ch) : 0;
}

uint8_t screen_get_char(unsigned x, unsigned y) { return uint8_t(screen_get_cell(x, y)); }
uint8_t screen_get_attribute(unsigned x, unsigned y) { return uint8_t(screen_get_cell(x, y) >> 8); }

void screen_fill(unsigned x, unsigned y, unsigned n, uint16_t cell)
{
    pointer_hidden h;
    cells_fill(screen_buffer(), x, y, n, cell);
}

void screen_fill_at(unsigned x, unsigned y, unsigned n, uint8_t character) { screen_fill(x, y, n, character); }

void screen_set_attributes(unsigned x, unsigned y, unsigned n, uint8_t attribute)
{
    pointer_hidden h;
    cells_set_attribute(screen_buffer(), x, y, n, attribute);
}

void screen_set_foreground(unsigned x, unsigned y, unsigned n, uint8_t colour)
{
    pointer_hidden h;
    cells_set_foreground(screen_buffer(), x, y, n, colour);
}

unsigned screen_put_string(unsigned x, unsigned y, uint8_t attribute, unsigned max, const char *text)
{
    pointer_hidden h;
    // The final 0 is the hotkey attribute, so '&' colours nothing here.
    return put_string_hotkey(screen_buffer(), x, y, text, max, attribute, 0);
}

unsigned screen_put_fitted(unsigned x, unsigned y, unsigned width, const char *text)
{
    char fitted[256];
    // The cap at 255 leaves the last byte of fitted for the terminator. The text is fitted before
    // the pointer is hidden, which keeps the hidden time short.
    unsigned n = fit_path_text(text, width < 255 ? width : 255, fitted, sizeof fitted);
    pointer_hidden h;
    const cell_buffer s = screen_buffer();
    for (unsigned i = 0; i < n; i++)
        if (bios::cell *c = rect_address(x + i, y, s)) c->ch = uint8_t(fitted[i]);
    // The fitted length, counted even where cells fell off the screen.
    return n;
}

void screen_put_at(unsigned x, unsigned y, unsigned width, const char *text)
{
    pointer_hidden h;
    cells_put_fitted(screen_buffer(), x, y, width, text);
}

void screen_draw_frame(unsigned x, unsigned y, unsigned cols, unsigned rows, uint16_t style)
{
    pointer_hidden h;
    cells_draw_frame(screen_buffer(), x, y, cols, rows, style);
}

void reset_clock_date()
{
    // No real second is 0xFF and no day is 0, so the next update draws both again.
    last_second = 0xFF;
    last_day = 0;
}

void update_clock()
{
    const uint16_t options = setup->system_options;
    if (!(options & option_time)) return;
    uint8_t hour, minute, second, hundredths;
    dos::get_time(hour, minute, second, hundredths);
    // The second is compared even when only hours and minutes are shown, so a clock that was
    // overwritten comes back at the next change of second.
    if (second == last_second) return;
    last_second = second;
    char text[8];
    two_digits(text, hour, true);
    text[2] = ':';
    two_digits(text + 3, minute, false);
    unsigned n = 5;
    if (options & option_seconds) {
        text[5] = ':';
        two_digits(text + 6, second, false);
        n = 8;
    }
    // Right-aligned on row 0: with 80 columns "hh:mm" starts at 75 and "hh:mm:ss" at 72.
    put_row0(console_state.columns - n, text, n);
}

void update_date()
{
    const uint16_t options = setup->system_options;
    if (!(options & option_date)) return;
    uint16_t year;
    uint8_t month, day, weekday;
    dos::get_date(year, month, day, weekday);
    if (day == last_day) return;
    last_day = day;
    // Leaves one column between date and clock. With 80 columns the short date takes 66 to 73
    // before a clock at 75; with seconds it takes 63 to 70 before a clock at 72.
    int x = int(console_state.columns) - 14 - ((options & option_seconds) ? 3 : 0);
    char text[10];
    unsigned n;
    if (options & option_iso_date) {
        // The date's own century, not a fixed "20".
        two_digits(text, year / 100u, false);
        two_digits(text + 2, year % 100u, false);
        text[4] = '-';
        two_digits(text + 5, month, false);
        text[7] = '-';
        two_digits(text + 8, day, false);
        // The ISO form is two characters longer, so it starts two columns earlier and ends in the
        // same column.
        x -= 2;
        n = 10;
    } else {
        two_digits(text, day, true);
        text[2] = '.';
        two_digits(text + 3, month, false);
        text[5] = '.';
        two_digits(text + 6, year % 100u, false);
        n = 8;
    }
    if (x >= 0) put_row0(unsigned(x), text, n);
}

bool message_bar_shown;

cell_buffer message_bar_cells(bios::cell *buffer) { return cell_buffer{buffer, 80, 1}; }

// The exchange undoes itself, so show and hide share this call; the same buffer must go to both.
void message_bar_swap(bios::cell *buffer) { window_exchange(buffer, window_rect{0, console_state.last_row, 80, 1}); }

void message_bar_show(const char *text, bios::cell *buffer)
{
    // A bar still up goes down first; otherwise filling the buffer would destroy the saved row it
    // holds.
    if (message_bar_shown) message_bar_hide(buffer);
    const cell_buffer b = message_bar_cells(buffer);
    cells_fill(b, 0, 0, 80, uint16_t(colour(3, 12) << 8 | ' '));
    // Set before the text, so a text that reaches cell 18 covers it.
    b.cells[18].ch = 0xB3;
    // Cell 0 stays blank: the text has the 79 cells behind it.
    window_puts(text, b, 1, 0, 79);
    message_bar_swap(buffer);
    message_bar_shown = true;
}

void message_bar_hide(bios::cell *buffer)
{
    message_bar_swap(buffer);
    // Toggled to follow the exchange: a call with no bar up puts the buffer on the screen, and the
    // flag then says shown.
    message_bar_shown = !message_bar_shown;
}
