// Date, time and number texts by the country record.
#include "country_formats.h"

#include <cstdio>

#include "messages.h"
#include "talmora/dos.h"

// Builds display texts from the cached country record, which nls_ensure() loads on first use.
// date_text() and time_text() read the DOS clock and pass the fields on to format_date() and
// format_time(); weekday names and the am/pm suffix come from the message texts. Field values are
// printed as given, without a range check.
std::string format_date(unsigned year, unsigned month, unsigned day)
{
    const country_info &c = nls_ensure();
    char buf[64];
    const char *s = c.date_separator;
    if (c.date_order == 1)
        std::snprintf(buf, sizeof buf, "%02u%s%02u%s%02u", day, s, month, s, year);
    else if (c.date_order == 2)
        std::snprintf(buf, sizeof buf, "%02u%s%02u%s%02u", year, s, month, s, day);
    else
        std::snprintf(buf, sizeof buf, "%.2u%s%.2u%s%02u", month, s, day, s, year);
    return buf;
}

std::string format_time(unsigned flags, unsigned hour, unsigned minute, int second, unsigned hundredths)
{
    const country_info &c = nls_ensure();
    bool clock_24_hours = c.time_format != 0;
    bool pm = hour >= 12;
    // Hours 0 and 12 both show as 12, and 13 shows as 1. pm is taken before this line because the
    // converted hour no longer tells morning from afternoon.
    if (!clock_24_hours) hour = hour == 0 || hour == 12 ? 12 : hour % 12;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%2u%s%02u", hour, c.time_separator, minute);
    if (second >= 0) n += std::snprintf(buf + n, sizeof buf - size_t(n), "%s%02u", c.time_separator, unsigned(second));
    if (hundredths) std::snprintf(buf + n, sizeof buf - size_t(n), "%s%02u", c.decimal, hundredths);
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

std::string format_number(uint32_t value)
{
    char sep = nls_ensure().thousands[0];
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: 1234567 has 6 left at
        // i = 1 and 3 at i = 4. An empty separator text turns grouping off.
        if (i && sep && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

std::string date_text()
{
    uint16_t year;
    uint8_t month, day, weekday;
    dos::get_date(year, month, day, weekday);
    std::string name;
    // The remainder keeps the message number within 142 to 148, with Sunday, day 0, at 142.
    message_text(142 + weekday % 7, name);
    return name + ' ' + format_date(year, month, day);
}

std::string time_text()
{
    uint8_t hour, minute, second, hundredths;
    dos::get_time(hour, minute, second, hundredths);
    return format_time(0, hour, minute, second, hundredths);
}
