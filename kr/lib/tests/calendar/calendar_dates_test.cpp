// The calendar's arithmetic, judged by the C++ library's proleptic
// Gregorian calendar (which has a year 0 too), and the keys' steps.
#include <gtest/gtest.h>

#include <chrono>

#include "calendar.h"

namespace {

namespace chr = std::chrono;

// Checks month lengths, first weekdays and the steps behind the keys. One test walks the whole
// range of years against std::chrono, the next holds chosen months to written-out values that do
// not depend on that library, and the last applies step functions to a date and compares what they
// leave in it. Years run from 0 to calendar_last_year, and a step past either end comes out at the
// other.
TEST(calendar_dates, every_month_of_years_0_to_3000)
{
    for (int y = 0; y <= calendar_last_year; y++)
        for (unsigned m = 1; m <= 12; m++) {
            chr::year_month_day first{chr::year(y), chr::month(m), chr::day(1)};
            chr::year_month_day_last last{chr::year(y), chr::month_day_last(chr::month(m))};
            // c_encoding counts from Sunday as 0, the calendar from Monday as 0. Adding 6 modulo 7
            // turns Thursday, 4, into 3 and Sunday, 0, into 6.
            unsigned monday_based = (chr::weekday(chr::sys_days(first)).c_encoding() + 6) % 7;
            ASSERT_EQ(calendar_first_weekday(unsigned(y), m), monday_based) << y << "-" << m;
            ASSERT_EQ(calendar_month_days(unsigned(y), m), unsigned(last.day())) << y << "-" << m;
        }
}

TEST(calendar_dates, the_dates_users_check)
{
    struct month {
        // The member first is the weekday of the 1st, with Monday as 0, so 3 is a Thursday.
        unsigned year, month, days, first;
    } cases[] = {
        {2024, 2, 29, 3},                                   // a Thursday
        {2100, 2, 28, 0}, {2000, 2, 29, 1},  {0, 1, 31, 5}, // a Saturday
        {0, 2, 29, 1},    {3000, 12, 31, 0},
    };
    for (const month &c : cases) {
        EXPECT_EQ(calendar_month_days(c.year, c.month), c.days) << c.year << "-" << c.month;
        EXPECT_EQ(calendar_first_weekday(c.year, c.month), c.first) << c.year << "-" << c.month;
    }
}

TEST(calendar_dates, the_keys_steps)
{
    using step = void (*)(calendar_date &);
    // In these cases a month step lands on the 1st and a year step on January 1st, whatever the
    // day was; no day has to be cut to fit a shorter month.
    struct move {
        step fn;
        calendar_date from, to;
    } cases[] = {
        {calendar_next_day, {2023, 12, 31}, {2024, 1, 1}},
        {calendar_next_day, {2024, 2, 28}, {2024, 2, 29}},
        {calendar_next_day, {2024, 2, 29}, {2024, 3, 1}},
        {calendar_next_day, {3000, 12, 31}, {0, 1, 1}},
        {calendar_previous_day, {2024, 3, 1}, {2024, 2, 29}},
        {calendar_previous_day, {0, 1, 1}, {3000, 12, 31}},
        {calendar_week_back, {2024, 3, 8}, {2024, 3, 1}},
        {calendar_week_back, {2024, 3, 7}, {2024, 3, 6}}, // 7 or less: as Left
        {calendar_week_back, {2024, 3, 1}, {2024, 2, 29}},
        {calendar_week_on, {2024, 2, 22}, {2024, 2, 29}},
        {calendar_week_on, {2024, 2, 23}, {2024, 2, 24}}, // past the end: as Right
        {calendar_week_on, {2024, 2, 29}, {2024, 3, 1}},
        {calendar_next_month, {2024, 1, 31}, {2024, 2, 1}},
        {calendar_next_month, {2024, 12, 15}, {2025, 1, 1}},
        {calendar_previous_month, {2024, 1, 15}, {2023, 12, 1}},
        {calendar_previous_month, {0, 1, 2}, {3000, 12, 1}},
        {calendar_next_year, {3000, 5, 5}, {0, 1, 1}},
        {calendar_next_year, {2024, 5, 5}, {2025, 1, 1}},
        {calendar_previous_year, {0, 5, 5}, {3000, 1, 1}},
        {calendar_previous_year, {2024, 5, 5}, {2023, 1, 1}},
    };
    for (const move &c : cases) {
        // The step changes its argument in place, so it works on a copy and c.from stays whole for
        // the message.
        calendar_date d = c.from;
        c.fn(d);
        EXPECT_EQ(d, c.to) << c.from.year << "-" << unsigned(c.from.month) << "-" << unsigned(c.from.day) << " gave "
                           << d.year << "-" << unsigned(d.month) << "-" << unsigned(d.day);
    }
}

} // namespace
