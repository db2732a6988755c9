// The tolerant date and time parsers of DATE and TIME, and the days of the
// months. Values are checked at their full width before they are narrowed,
// so an over-long group is an error rather than a date modulo 256.
#pragma once
#include <cstdint>

struct date_record {
    uint8_t day;
    uint8_t month;
    uint16_t year;
    uint8_t weekday; // 0 = Sunday
};

struct time_record {
    uint8_t hour, minute, second, hundredths;
};

// Days per month, common and leap years, indexed by month 1-12 (0 unused).
extern const uint8_t month_days[2][13];
bool is_leap_year(unsigned year);

// Blanks, then up to max groups of digits with one ASCII punctuation
// character between them (not consumed behind the last group), then blanks:
// the position reached, or nullptr when a group has more than five digits.
// values gets count numbers.
const char *parse_number_groups(const char *text, unsigned max, unsigned &count, uint32_t *values);

enum : int {
    parse_ok = 0,
    parse_only_hour = 1, // TIME: an hour alone
    parse_empty = 9,     // DATE: nothing usable; TIME: no group
    parse_bad_text = 10, // TIME: no number or characters left over
    parse_invalid = 11,  // out of range
};

// By the date order (0 MDY, 1 DMY, 2 YMD) and the groups typed; missing
// parts from today (DOS 2Ah). 0, 9 or 11.
int parse_date(const char *text, unsigned date_order, date_record &out);
// Hour, minute, second, hundredths with an optional am/pm mark ("A" or "P",
// then "M" or ".M."). 0, 1, 9, 10 or 11.
int parse_time(const char *text, time_record &out);
