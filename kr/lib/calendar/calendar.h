// The calendar: a month at a time in a dialog of its own with a one-row
// month box below it, moved through the days with its own key loop.
#pragma once
#include <cstdint>

struct calendar_date {
    uint16_t year; // 0-3000
    uint8_t month; // 1-12
    uint8_t day;   // 1-31
    bool operator==(const calendar_date &) const = default;
};
constexpr uint16_t calendar_last_year = 3000;

// ---- dates -----------------------------------------------------------------------
bool calendar_leap_year(unsigned year); // year 0 is one
unsigned calendar_month_days(unsigned year, unsigned month);
unsigned calendar_first_weekday(unsigned year, unsigned month); // 0 Monday ... 6 Sunday
// The steps of the calendar's keys; years wrap from 3000 to 0 and back.
void calendar_next_day(calendar_date &d);       // Right
void calendar_previous_day(calendar_date &d);   // Left
void calendar_week_back(calendar_date &d);      // Up: as Left on days 1-7
void calendar_week_on(calendar_date &d);        // Down: as Right past the month's end
void calendar_next_month(calendar_date &d);     // PgDn: the first of the next month
void calendar_previous_month(calendar_date &d); // PgUp: the first of the previous month
void calendar_next_year(calendar_date &d);      // Ctrl+PgDn: January 1 of the next year
void calendar_previous_year(calendar_date &d);  // Ctrl+PgUp: January 1 of the previous year

// ---- the dialog --------------------------------------------------------------------
struct dialog_object;

// The calendar's state while it runs.
struct calendar_state {
    dialog_object *dialog, *month_box;
    uint8_t x, y;       // the dialog's column and row
    calendar_date date; // the chosen day
    uint8_t first_weekday, days;
    uint16_t drawn_year; // the month last drawn (FFFFh: none yet)
    uint8_t drawn_month;
    uint8_t done;
    int result;
};
extern calendar_state calendar;

// Runs the calendar from today's date: 1 when a date was chosen with Enter
// (date gets it), else 0 (Esc, Alt+X, a click outside, or no memory for
// the calendar); date gets the day shown last either way.
int calendar_dialog(calendar_date &date);
// Writes the chosen month into the shown calendar and month box: the month
// box and the week rows afresh when the month changed, then the days.
void calendar_draw();
