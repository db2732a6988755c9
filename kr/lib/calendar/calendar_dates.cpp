// The calendar's arithmetic: the Gregorian rule carried back to year 0 (a
// leap year, beginning on a Saturday), and the steps its keys take between
// dates. Years run from 0 to 3000 and wrap around.
#include "calendar.h"

namespace {

// Works out month lengths, first weekdays and the date each calendar key leads to. The day steps
// stay within the month where they can and otherwise hand over to the month steps, which in turn
// wrap the year. The week steps fall back on the day steps near a month's edge.
constexpr uint8_t month_lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr unsigned saturday = 5;

// Leap years among 0 ... year - 1.
unsigned leap_years_before(unsigned year)
{
    // Year 0 has to leave early, as year - 1 would wrap to a huge unsigned number. The 1 added
    // below counts year 0 itself.
    if (year == 0) return 0;
    const unsigned y = year - 1;
    return 1 + y / 4 - y / 100 + y / 400;
}

uint16_t next_year(uint16_t year) { return year >= calendar_last_year ? 0 : uint16_t(year + 1); }
uint16_t previous_year(uint16_t year)
{
    return year == 0 || year > calendar_last_year ? calendar_last_year : uint16_t(year - 1);
}

} // namespace

bool calendar_leap_year(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

unsigned calendar_month_days(unsigned year, unsigned month)
{
    // Keeps a month outside 1-12 from indexing past the table.
    if (month < 1 || month > 12) return 0;
    return month == 2 && calendar_leap_year(year) ? 29 : month_lengths[month - 1];
}

unsigned calendar_first_weekday(unsigned year, unsigned month)
{
    // A common year moves the weekday on by one and a leap year by two. January 2024: 5 + 2024 +
    // 491 = 2520, which 7 divides, so it began on a Monday.
    unsigned days = saturday + year + leap_years_before(year);
    for (unsigned m = 1; m < month && m <= 12; m++) days += calendar_month_days(year, m);
    return days % 7;
}

void calendar_next_day(calendar_date &d)
{
    if (d.day < calendar_month_days(d.year, d.month)) {
        d.day++;
        return;
    }
    calendar_next_month(d);
}

void calendar_previous_day(calendar_date &d)
{
    if (d.day > 1) {
        d.day--;
        return;
    }
    calendar_previous_month(d);
    // The length is taken after the month has changed: from March 1, 2024 this gives February 29.
    d.day = uint8_t(calendar_month_days(d.year, d.month));
}

void calendar_next_month(calendar_date &d)
{
    // Starting at day 1 keeps a 31 from being carried into a shorter month.
    d.day = 1;
    if (d.month >= 12) {
        d.month = 1;
        d.year = next_year(d.year);
    } else {
        d.month++;
    }
}

void calendar_previous_month(calendar_date &d)
{
    d.day = 1;
    if (d.month <= 1) {
        d.month = 12;
        d.year = previous_year(d.year);
    } else {
        d.month--;
    }
}

void calendar_next_year(calendar_date &d) { d = calendar_date{next_year(d.year), 1, 1}; }
void calendar_previous_year(calendar_date &d) { d = calendar_date{previous_year(d.year), 1, 1}; }

void calendar_week_back(calendar_date &d)
{
    if (d.day <= 7)
        calendar_previous_day(d);
    else
        d.day = uint8_t(d.day - 7);
}

void calendar_week_on(calendar_date &d)
{
    // Near the end the step is a single day, not a week: January 27 goes to 28, while January 24
    // goes to 31.
    if (d.day + 7u > calendar_month_days(d.year, d.month))
        calendar_next_day(d);
    else
        d.day = uint8_t(d.day + 7);
}
