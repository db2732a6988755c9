// DOS date and time (2Ah-2Dh) on the machine's virtual clock: setting them
// moves the machine's offset, never the host clock.
#include <sys/time.h>

#include <ctime>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace dos {

// Keeps DOS date and time as local time worked out from the machine's clock. Each setter takes the
// present time, replaces only its own fields and stores the result as a new offset in the machine
// state, so setting the date keeps the time of day. A value out of range returns FFh and leaves
// the clock as it was.
static struct tm now_tm()
{
    time_t t = time_t(machine::clock_now());
    struct tm out = {};
    localtime_r(&t, &out);
    return out;
}

static bool leap(unsigned y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

static unsigned days_in(unsigned y, unsigned m)
{
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Moves the machine's clock so that it now shows t.
static void set_clock_to(struct tm t)
{
    // The flag copied from the present time may not hold for the new date; -1 makes mktime work
    // out summer time again.
    t.tm_isdst = -1;
    time_t want = mktime(&t);
    // The old offset comes off first, so repeated settings don't add up: clock 1000, offset 200
    // and target 5000 give base 800 and offset 4200.
    long long base = machine::clock_now() - machine::st().clock_offset;
    machine::st().clock_offset = (long long)want - base;
}

void get_date(uint16_t &year, uint8_t &month, uint8_t &day, uint8_t &weekday)
{
    struct tm t = now_tm();
    year = uint16_t(t.tm_year + 1900);
    month = uint8_t(t.tm_mon + 1);
    day = uint8_t(t.tm_mday);
    weekday = uint8_t(t.tm_wday);
}

uint8_t set_date(uint16_t year, uint8_t month, uint8_t day)
{
    // The month is checked before days_in uses it as an array index. 29 February passes for 2000
    // but not for 2023.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 || day > days_in(year, month)) return 0xFF;
    struct tm t = now_tm();
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    set_clock_to(t);
    return 0;
}

void get_time(uint8_t &hour, uint8_t &minute, uint8_t &second, uint8_t &hundredths)
{
    struct tm t = now_tm();
    hour = uint8_t(t.tm_hour);
    minute = uint8_t(t.tm_min);
    second = uint8_t(t.tm_sec);
    hundredths = 0;
    if (!machine::st().clock_fixed) {
        struct timeval tv;
        gettimeofday(&tv, nullptr);
        hundredths = uint8_t(tv.tv_usec / 10000);
    }
}

uint8_t set_time(uint8_t hour, uint8_t minute, uint8_t second, uint8_t hundredths)
{
    if (hour > 23 || minute > 59 || second > 59 || hundredths > 99) return 0xFF;
    struct tm t = now_tm();
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    set_clock_to(t);
    return 0;
}

} // namespace dos
