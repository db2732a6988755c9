// DOS packed dates and times as texts, and back.
#include "text.h"

namespace {

// The numbers of a date or time text: digits, separated by runs of anything
// else; separators[i] is the first character behind number i.
struct fields {
    uint32_t number[3] = {};
    char separator[3] = {};
    int count = 0;
};

fields read_fields(const char *text)
{
    fields f;
    const char *p = text;
    while (f.count < 3 && *p >= '0' && *p <= '9') {
        uint32_t v = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            if (v < 100000) v = v * 10 + uint32_t(*p - '0');
        f.number[f.count] = v;
        f.separator[f.count++] = *p;
        while (*p && !(*p >= '0' && *p <= '9')) ++p;
    }
    return f;
}

} // namespace

char *date_to_text(uint16_t date, char *buffer)
{
    const unsigned year = 1980 + (date >> 9);
    char *p = write_two_digits(date & 31, buffer);
    *p++ = '.';
    p = write_two_digits(date >> 5 & 15, p);
    *p++ = '.';
    p = write_two_digits(year / 100, p);
    p = write_two_digits(year % 100, p);
    *p = 0;
    return buffer;
}

char *time_to_text(uint16_t time, char *buffer)
{
    char *p = write_two_digits(time >> 11, buffer);
    *p++ = ':';
    p = write_two_digits(time >> 5 & 63, p);
    *p++ = ':';
    p = write_two_digits((time & 31) * 2, p);
    *p = 0;
    return buffer;
}

uint16_t text_to_date(const char *text)
{
    const fields f = read_fields(text);
    if (f.count < 3) return 0;
    const bool month_first = f.separator[1] == '/';
    const uint32_t day = f.number[month_first ? 1 : 0];
    const uint32_t month = f.number[month_first ? 0 : 1];
    uint32_t year = f.number[2];
    if (year <= 1900) year += year < 80 ? 2000 : 1900; // above 1900: the full year
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 1980 || year > 2107) return 0;
    return uint16_t((year - 1980) << 9 | month << 5 | day);
}

uint16_t text_to_time(const char *text)
{
    const fields f = read_fields(text);
    if (f.count < 2 || !f.separator[1]) return 0; // no second separator
    const uint32_t hours = f.number[0], minutes = f.number[1], seconds = f.count > 2 ? f.number[2] : 0;
    if (hours > 23 || minutes > 59 || seconds > 59) return 0;
    return uint16_t(hours << 11 | minutes << 5 | seconds / 2);
}
