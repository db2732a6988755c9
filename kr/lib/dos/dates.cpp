// Dates from the machine's clock in DOS's packed forms, and sizes in units.
#include <cstdio>

#include "dos_layer.h"
#include "talmora/dos.h"
#include "text.h"

namespace {

// Reads the DOS clock and packs date and time into the 16-bit words that directory entries use,
// date in the high half of the combined value. The year, month and day getters each ask DOS afresh
// through one helper. Separately, a byte count is written out in full and scaled to units.
uint16_t packed_date(uint16_t year, uint8_t month, uint8_t day)
{
    // 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639 (586Fh).
    return uint16_t((year - 1980) * 512 + month * 32 + day);
}

} // namespace

uint32_t current_dos_datetime()
{
    uint16_t year;
    uint8_t month, day, weekday, hour, minute, second, hundredths;
    dos::get_date(year, month, day, weekday);
    dos::get_time(hour, minute, second, hundredths);
    const uint16_t time = uint16_t(hour * 2048 + minute * 32 + second / 2);
    return uint32_t(packed_date(year, month, day)) << 16 | time;
}

uint16_t current_dos_date() { return uint16_t(current_dos_datetime() >> 16); }

namespace {

void today(uint16_t &year, uint8_t &month, uint8_t &day)
{
    uint8_t weekday;
    dos::get_date(year, month, day, weekday);
}

} // namespace

int current_year()
{
    uint16_t y;
    uint8_t m, d;
    today(y, m, d);
    return y;
}

int current_month()
{
    uint16_t y;
    uint8_t m, d;
    today(y, m, d);
    return m;
}

int current_day()
{
    uint16_t y;
    uint8_t m, d;
    today(y, m, d);
    return d;
}

size_units size_in_units(uint64_t size, char (&text)[size_text_bytes])
{
    const char *grouped = format_grouped_number(size);
    std::snprintf(text, sizeof text, "%s", grouped);
    // Only an empty size has unit 0; 1 to 1023 bytes give value 0 with unit 1.
    if (size == 0) return {0, 0};
    size_units r{size / 1024, 1};
    while (r.value >= 10000) {
        r.value /= 1024;
        ++r.unit;
    }
    return r;
}
