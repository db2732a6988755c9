// The virtual clock: DATE and TIME move the machine's offset only, and
// refuse what DOS refuses.
#include <gtest/gtest.h>

#include <ctime>

#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// Sets the DOS date and time on a machine clock held at 28 February 2024, 23:59:30, and checks
// what reads back. As the clock is fixed, no time passes between setting a value and reading it,
// so exact comparisons hold. The tests cover the calendar limits, the independence of date and
// time, and the BIOS tick count derived from the time.
struct fixed_clock : ::testing::Test {
    void SetUp() override
    {
        machine::reset_local(machine::layout_settings{});
        struct tm t = {};
        // tm_year counts from 1900 and tm_mon from 0, so month 1 is February.
        t.tm_year = 2024 - 1900;
        t.tm_mon = 1;
        t.tm_mday = 28;
        t.tm_hour = 23;
        t.tm_min = 59;
        t.tm_sec = 30;
        // Lets mktime decide whether daylight saving time applies in the host's zone.
        t.tm_isdst = -1;
        machine::st().clock_fixed = 1;
        machine::st().clock_base = mktime(&t);
    }
};

TEST_F(fixed_clock, reads_the_fixed_time)
{
    uint16_t y;
    uint8_t mo, d, wd, h, mi, s, hs;
    dos::get_date(y, mo, d, wd);
    dos::get_time(h, mi, s, hs);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(mo, 2);
    EXPECT_EQ(d, 28);
    EXPECT_EQ(wd, 3); // a Wednesday
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(hs, 0);
}

TEST_F(fixed_clock, set_date_checks_the_calendar)
{
    // Covers the leap day, both sides of the 1980 to 2099 range, and months and days that are zero
    // or too large.
    struct date_case {
        uint16_t y;
        uint8_t m, d, result;
    } cases[] = {
        {2024, 2, 29, 0},   {2023, 2, 29, 0xFF}, {1980, 1, 1, 0},     {1979, 12, 31, 0xFF}, {2099, 12, 31, 0},
        {2100, 1, 1, 0xFF}, {2024, 13, 1, 0xFF}, {2024, 4, 31, 0xFF}, {2024, 0, 1, 0xFF},   {2024, 1, 0, 0xFF},
    };
    for (const date_case &c : cases) {
        // Resets the clock by hand for each case; otherwise a refused date would be compared with
        // the one the case before had set.
        SetUp();
        SCOPED_TRACE(::testing::Message() << c.y << "-" << int(c.m) << "-" << int(c.d));
        EXPECT_EQ(dos::set_date(c.y, c.m, c.d), c.result);
        uint16_t y;
        uint8_t m, d, wd;
        dos::get_date(y, m, d, wd);
        if (c.result == 0) {
            EXPECT_EQ(y, c.y);
            EXPECT_EQ(m, c.m);
            EXPECT_EQ(d, c.d);
        } else {
            EXPECT_EQ(y, 2024); // unchanged
            EXPECT_EQ(d, 28);
        }
    }
}

TEST_F(fixed_clock, date_and_time_are_set_apart)
{
    // Setting the date must keep 23:59, and setting the time afterwards must keep the date.
    ASSERT_EQ(dos::set_date(1999, 12, 31), 0);
    uint8_t h, mi, s, hs;
    dos::get_time(h, mi, s, hs);
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    ASSERT_EQ(dos::set_time(8, 15, 0, 50), 0);
    uint16_t y;
    uint8_t m, d, wd;
    dos::get_date(y, m, d, wd);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(d, 31);
    dos::get_time(h, mi, s, hs);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(mi, 15);
}

TEST_F(fixed_clock, set_time_refuses_out_of_range_fields)
{
    // Each call breaks one field by the first value past its range; the hour must still be 23
    // afterwards.
    EXPECT_EQ(dos::set_time(24, 0, 0, 0), 0xFF);
    EXPECT_EQ(dos::set_time(0, 60, 0, 0), 0xFF);
    EXPECT_EQ(dos::set_time(0, 0, 60, 0), 0xFF);
    EXPECT_EQ(dos::set_time(0, 0, 0, 100), 0xFF);
    uint8_t h, mi, s, hs;
    dos::get_time(h, mi, s, hs);
    EXPECT_EQ(h, 23);
    // All zeros is midnight, the lowest time accepted.
    EXPECT_EQ(dos::set_time(0, 0, 0, 0), 0);
}

TEST_F(fixed_clock, ticks_count_from_midnight_into_the_bios_data_area)
{
    ASSERT_EQ(dos::set_time(0, 0, 0, 0), 0);
    EXPECT_EQ(bios::ticks(), 0u);
    ASSERT_EQ(dos::set_time(1, 0, 0, 0), 0);
    EXPECT_EQ(bios::ticks(), 65543u); // 3600 s at 18.2065 Hz
    // The same count must also stand in the BIOS data area at 40:6C, where programs read it
    // directly.
    EXPECT_EQ(mem::peek32(mem::make_far(0x40, 0x6C)), 65543u);
    ASSERT_EQ(dos::set_time(23, 59, 59, 0), 0);
    // 86399 s at 18.2065 Hz is about 1573023 ticks, just under the 1573040 of a full day.
    EXPECT_LT(bios::ticks(), 0x1800B0u);
}

} // namespace
