// The calendar dialog: a month in a window of its own with the month box
// below it, run by its own loop over the dialog key reader. The date
// starts at today's, which the machine's clock gives.
#include <cstring>

#include "calendar.h"
#include "dialog.h"
#include "dos_layer.h"
#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "tpl_calendar.h"
#include "tpl_calendar_month.h"
#include "window.h"

// Runs the month calendar and keeps its whole state in this one record. After calendar_dialog has
// loaded and shown both windows, its loop passes each event to calendar_key, which changes the
// date, moves the windows or sets done. Then calendar_draw brings the screen in line with the
// date. The other functions use the dialog pointers unchecked, so they may run only while both
// windows are loaded.
calendar_state calendar;

namespace {

const char *const month_names[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Offsets from the calendar's left edge, Monday first, in the order that calendar_first_weekday
// numbers the days.
constexpr uint8_t weekday_columns[7] = {1, 5, 9, 13, 17, 21, 25};
// Six rows are needed at most: 31 days starting on a Sunday take 6 + 31 = 37 places, more than
// five rows hold.
constexpr unsigned first_week_row = 3, week_rows = 6;
constexpr unsigned box_dx = 3, box_dy = 10; // the month box from the calendar's top-left cell
constexpr unsigned background_dialog = 2, foreground_day = 9, foreground_chosen = 14;
constexpr uint8_t today_foreground = 0x04;

calendar_date today()
{
    const uint16_t d = current_dos_date();
    // A DOS date packs years since 1980 in the top 7 bits, then 4 bits of month and 5 of day:
    // 5A21h is 45, 1, 1, or January 1, 2025.
    return calendar_date{uint16_t(1980 + (d >> 9)), uint8_t((d >> 5) & 0x0F), uint8_t(d & 0x1F)};
}

// Only the position comes from r, so the same function serves to test a place before moving there.
window_rect box_rect_for(window_rect r)
{
    return window_rect{uint8_t(r.x + box_dx), uint8_t(r.y + box_dy), calendar.month_box->rect.cols,
                       calendar.month_box->rect.rows};
}

// Puts the month box back under the calendar after the calendar moved; the
// calendar goes back up a row when the box would leave the screen.
void box_follow()
{
    dialog_object &c = *calendar.dialog;
    if (!window_fits(box_rect_for(c.rect))) c.rect = window_move_up(c.flags, dialog_buffer(c), c.rect);
    // Worked out again after the possible move up, so that the box lines up with where the
    // calendar ended.
    calendar.month_box->rect = box_rect_for(c.rect);
    window_show_record(*calendar.month_box);
    calendar.x = c.rect.x;
    calendar.y = c.rect.y;
}

void move_by_key(uint16_t key)
{
    dialog_object &c = *calendar.dialog;
    // The move is tried on a copy first; if the box wouldn't fit, nothing has been hidden or
    // changed yet.
    window_rect r = c.rect;
    switch (key) {
    case key_alt_up: r.y = uint8_t(r.y - 1); break;
    case key_alt_down: r.y = uint8_t(r.y + 1); break;
    case key_alt_left: r.x = uint8_t(r.x - 1); break;
    default: r.x = uint8_t(r.x + 1); break;
    }
    if (!window_fits(box_rect_for(r))) return; // the box must stay on the screen too
    // Hidden while its rect still tells where it stands, because box_follow overwrites that rect.
    window_hide_record(*calendar.month_box);
    bios::cell *buffer = dialog_buffer(c);
    switch (key) {
    case key_alt_up: c.rect = window_move_up(c.flags, buffer, c.rect); break;
    case key_alt_down: c.rect = window_move_down(c.flags, buffer, c.rect); break;
    case key_alt_left: c.rect = window_move_left(c.flags, buffer, c.rect); break;
    default: c.rect = window_move_right(c.flags, buffer, c.rect); break;
    }
    box_follow();
}

void mouse_press()
{
    dialog_object &c = *calendar.dialog;
    if (!window_hit(c.rect, get_mouse_column(), get_mouse_row())) {
        calendar.done = 1;
        calendar.result = 0;
        wait_mouse_release(); // the click closes the calendar and goes no further
        return;
    }
    window_hide_record(*calendar.month_box);
    window_drag(c.flags, dialog_buffer(c), c.rect);
    box_follow();
}

// Changes state only; the loop redraws afterwards. Leaving by Esc keeps the date reached, and only
// result tells it from Enter.
void calendar_key(uint16_t key)
{
    calendar_date &d = calendar.date;
    switch (key) {
    case key_mouse: mouse_press(); break;
    case key_esc:
    case key_alt_x: calendar.done = 1, calendar.result = 0; break;
    case key_enter:
    case key_pad_enter: calendar.done = 1, calendar.result = 1; break;
    case key_home: d = today(); break;
    case key_right: calendar_next_day(d); break;
    case key_left: calendar_previous_day(d); break;
    case key_up: calendar_week_back(d); break;
    case key_down: calendar_week_on(d); break;
    case key_pgup: calendar_previous_month(d); break;
    case key_pgdn: calendar_next_month(d); break;
    case key_ctrl_pgup: calendar_previous_year(d); break;
    case key_ctrl_pgdn: calendar_next_year(d); break;
    case key_alt_up:
    case key_alt_down:
    case key_alt_left:
    case key_alt_right: move_by_key(key); break;
    default: break; // other keys do nothing
    }
}

} // namespace

void calendar_draw()
{
    const dialog_object &c = *calendar.dialog;
    const calendar_date &d = calendar.date;
    const uint8_t day_colour = colour(background_dialog, foreground_day);
    // Week rows are cleared only for a new month, which may use fewer rows than the last. Within a
    // month every day is written again in its colour, and that also removes the old highlight.
    if (d.year != calendar.drawn_year || d.month != calendar.drawn_month) {
        calendar.drawn_year = d.year;
        calendar.drawn_month = d.month;
        calendar.first_weekday = uint8_t(calendar_first_weekday(d.year, d.month));
        calendar.days = uint8_t(calendar_month_days(d.year, d.month));
        const window_rect &b = calendar.month_box->rect;
        screen_fill_at(b.x, b.y, b.cols, ' ');
        screen_printf(b.x, b.y, 0, b.cols, "%s %d", month_names[d.month - 1], d.year);
        for (unsigned row = 0; row < week_rows; row++)
            screen_fill(c.rect.x, c.rect.y + first_week_row + row, c.rect.cols, uint16_t(day_colour << 8 | ' '));
    }
    // Read at each drawing, so the mark for today follows the clock past midnight.
    const calendar_date now = today();
    unsigned column = calendar.first_weekday, row = first_week_row;
    for (unsigned day = 1; day <= calendar.days; day++) {
        const unsigned x = c.rect.x + weekday_columns[column], y = c.rect.y + row;
        screen_printf(x, y, day == d.day ? colour(background_dialog, foreground_chosen) : day_colour, 2, "%2d", day);
        // Applied after the number is written, so today keeps its own foreground even when it is
        // the chosen day.
        if (day == now.day && d.month == now.month && d.year == now.year)
            screen_set_attributes(x, y, 2, uint8_t(today_foreground | setup->palette.background[background_dialog]));
        // After Sunday the next day starts a new row: when the 1st is a Sunday it stands at offset
        // 25, and the 2nd at offset 1 one row down.
        if (++column == 7) {
            column = 0;
            row++;
        }
    }
}

int calendar_dialog(calendar_date &date)
{
    calendar.dialog = dialog_load(tpl_calendar);
    if (!calendar.dialog) return 0;
    calendar.month_box = dialog_load(tpl_calendar_month);
    // Both windows or none: the first is released if the second can't load, and the caller's date
    // stays untouched.
    if (!calendar.month_box) {
        dialog_close(calendar.dialog);
        calendar.dialog = nullptr;
        return 0;
    }
    dialog_object &c = *calendar.dialog;
    calendar.month_box->rect = box_rect_for(c.rect);
    calendar.x = c.rect.x;
    calendar.y = c.rect.y;
    window_show_record(c);
    window_show_record(*calendar.month_box);
    calendar.date = today();
    // No date reaches year FFFFh, so the first drawing always writes the month's name and clears
    // the week rows.
    calendar.drawn_year = 0xFFFF;
    calendar.drawn_month = 0;
    calendar.done = 0;
    calendar.result = 0;
    calendar_draw();
    // A button still held from before the calendar opened must not be taken for a click outside
    // it.
    wait_mouse_release();
    while (!calendar.done) {
        calendar_key(read_input_event());
        // Skipped once done is set, as the windows are about to close.
        if (!calendar.done) calendar_draw();
    }
    dialog_close(calendar.month_box);
    dialog_close(calendar.dialog);
    calendar.month_box = calendar.dialog = nullptr;
    date = calendar.date;
    return calendar.result;
}
