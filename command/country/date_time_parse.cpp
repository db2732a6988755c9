// Date and time parsers.
#include "date_time_parse.h"

#include "country_case.h"
#include "talmora/dos.h"

// Turns typed dates and times into records. parse_number_groups() splits the text into numbers;
// parse_date() and parse_time() then assign them to fields and check the ranges. Both write to out
// only when they return parse_ok, so a failed parse leaves the caller's record as it was. Missing
// date parts come from today's date, missing seconds and hundredths are 0.
const uint8_t month_days[2][13] = {
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

bool is_leap_year(unsigned year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_punct(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x21 && u <= 0x2F) || (u >= 0x3A && u <= 0x40) || (u >= 0x5B && u <= 0x60) || (u >= 0x7B && u <= 0x7E);
}
char upper(char c) { return char(nls_upcase_char(static_cast<unsigned char>(c))); }

const char *skip_blanks(const char *p)
{
    while (is_blank(*p)) ++p;
    return p;
}

} // namespace

const char *parse_number_groups(const char *text, unsigned max, unsigned &count, uint32_t *values)
{
    const char *p = skip_blanks(text);
    count = 0;
    while (count < max && is_digit(*p)) {
        uint32_t v = 0;
        while (is_digit(*p)) {
            // Tested before the multiplication, so v ends at 99999 at most and cannot overflow.
            // Leading zeros do not count towards the limit: 000012 is read as 12.
            if (v > 9999) return nullptr;
            v = v * 10 + uint32_t(*p++ - '0');
        }
        values[count++] = v;
        // The separator behind the last allowed group stays in the text, so with max 3 the final
        // dash of 1-2-3- is left for the caller to find.
        if (count == max || !is_punct(*p)) break;
        ++p; // a separator, consumed even when no group follows
    }
    return skip_blanks(p);
}

int parse_date(const char *text, unsigned date_order, date_record &out)
{
    uint32_t g[3] = {};
    unsigned n = 0;
    const char *end = parse_number_groups(text, 3, n, g);
    if (!end || *end || n == 0) return parse_empty;
    uint16_t today_year;
    uint8_t today_month, today_day, weekday;
    dos::get_date(today_year, today_month, today_day, weekday);
    uint32_t year = today_year, month = today_month, day = today_day;
    // A lone number is the day in every date order: 5 means the 5th of the current month.
    if (n == 1) {
        day = g[0];
    } else if (n == 2) {
        // Year-month-day shares the other branch with month-day-year, since both put the month
        // before the day.
        if (date_order == 1) {
            day = g[0];
            month = g[1];
        } else {
            month = g[0];
            day = g[1];
        }
    } else if (date_order == 1) {
        day = g[0];
        month = g[1];
        year = g[2];
    } else if (date_order == 2) {
        year = g[0];
        month = g[1];
        day = g[2];
    } else {
        month = g[0];
        day = g[1];
        year = g[2];
    }
    // 26 becomes 2026 and 85 becomes 1985. Values from 100 to 199 count from 1900 as well, so 126
    // is also 2026.
    if (year < 80)
        year += 2000;
    else if (year < 200)
        year += 1900;
    // The month tests must stand before the table lookup, as they keep its index within 1 to 12.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > month_days[is_leap_year(year)][month])
        return parse_invalid;
    out.day = uint8_t(day);
    out.month = uint8_t(month);
    out.year = uint16_t(year);
    out.weekday = 0;
    return parse_ok;
}

int parse_time(const char *text, time_record &out)
{
    uint32_t g[4] = {};
    unsigned n = 0;
    const char *p = parse_number_groups(text, 4, n, g);
    if (!p) return parse_bad_text;
    char mark = 0;
    char c = upper(*p);
    // A mark needs a number before it. When no M follows the letter, p stays on it and the text is
    // refused as left over.
    if (n && (c == 'A' || c == 'P')) {
        if (upper(p[1]) == 'M') {
            mark = c;
            p += 2;
        } else if (p[1] == '.' && upper(p[2]) == 'M' && p[3] == '.') {
            mark = c;
            p += 4;
        }
        p = skip_blanks(p);
    }
    if (*p) return parse_bad_text;
    if (n == 0) return parse_empty;
    if (n == 1) return parse_only_hour;
    uint32_t hour = g[0];
    // 12 am becomes 0, 12 pm stays 12 and 1 pm becomes 13. 13 pm becomes 25, which the range check
    // refuses.
    if (mark == 'A' && hour == 12) hour = 0;
    if (mark == 'P' && hour != 12) hour += 12;
    if (hour > 23 || g[1] > 59 || g[2] > 59 || g[3] > 99) return parse_invalid;
    out.hour = uint8_t(hour);
    out.minute = uint8_t(g[1]);
    out.second = uint8_t(g[2]);
    out.hundredths = uint8_t(g[3]);
    return parse_ok;
}
