// Date and time texts and the file-name characters of the country in use.
#include "country_formats.h"

#include <cstdio>
#include <cstring>

#include "messages.h"
#include "talmora/dos.h"

namespace {

// What DOS 6505h gives for its default country: every character from 01h
// to FFh is allowed except the range 00h-20h and the list.
constexpr unsigned highest_excluded = 0x20;
constexpr char illegal_chars[] = ".\"/\\[]:|<>+=;,";

constexpr unsigned date_order = 0; // month-day-year
constexpr char date_separator[] = "-";
constexpr char time_separator[] = ":";
constexpr char decimal_separator[] = ".";
constexpr bool clock_24_hours = false;

} // namespace

int nls_valid_filename_char(unsigned char c)
{
    if (c <= highest_excluded) return 0;
    return c && std::strchr(illegal_chars, c) ? 0 : 1;
}

std::string format_date(unsigned year, unsigned month, unsigned day)
{
    char buf[40];
    const char *s = date_separator;
    if (date_order == 1)
        std::snprintf(buf, sizeof buf, "%02u%s%02u%s%02u", day, s, month, s, year);
    else if (date_order == 2)
        std::snprintf(buf, sizeof buf, "%02u%s%02u%s%02u", year, s, month, s, day);
    else
        std::snprintf(buf, sizeof buf, "%.2u%s%.2u%s%02u", month, s, day, s, year);
    return buf;
}

std::string format_time(unsigned flags, unsigned hour, unsigned minute, int second, unsigned hundredths)
{
    bool pm = hour >= 12;
    if (!clock_24_hours) hour = hour == 0 || hour == 12 ? 12 : hour % 12;
    char buf[48];
    int n = std::snprintf(buf, sizeof buf, "%2u%s%02u", hour, time_separator, minute);
    if (second >= 0) n += std::snprintf(buf + n, sizeof buf - size_t(n), "%s%02u", time_separator, unsigned(second));
    if (hundredths) std::snprintf(buf + n, sizeof buf - size_t(n), "%s%02u", decimal_separator, hundredths);
    std::string text = buf;
    if (!clock_24_hours) {
        std::string suffix;
        message_text(pm ? 110 : 111, suffix);
        if (flags & 1) {
            size_t first = suffix.find_first_not_of(' ');
            suffix = first == std::string::npos ? "" : suffix.substr(first, 1);
        }
        text += suffix;
    }
    return text;
}

std::string date_text()
{
    uint16_t year;
    uint8_t month, day, weekday;
    dos::get_date(year, month, day, weekday);
    std::string name;
    message_text(142 + weekday % 7, name);
    return name + ' ' + format_date(year, month, day);
}

std::string time_text()
{
    uint8_t hour, minute, second, hundredths;
    dos::get_time(hour, minute, second, hundredths);
    return format_time(0, hour, minute, second, hundredths);
}
