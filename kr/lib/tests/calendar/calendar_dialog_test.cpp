// The calendar dialog with a fixed clock: what it draws, where its keys
// take the date, what it returns, and the screen it gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <deque>
#include <vector>

#include "../dialog/dialog_fixture.h"
#include "../dialog/idle_keys.h"
#include "calendar.h"
#include "input.h"
#include "keyboard.h"
#include "keys.h"
#include "machine_state.h"

namespace {

enum : uint16_t {
    enter = 0x1C0D,
    esc = 0x011B,
    alt_x = 0x2D00,
    home = 0x4700,
    up = 0x4800,
    pgup = 0x4900,
    left = 0x4B00,
    right = 0x4D00,
    down = 0x5000,
    pgdn = 0x5100,
    ctrl_pgdn = 0x7600,
    ctrl_pgup = 0x8400,
    alt_up = 0x9800,
    alt_left = 0x9B00,
    alt_right = 0x9D00,
    alt_down = 0xA000,
};

bool same_cells(const std::vector<bios::cell> &a, const std::vector<bios::cell> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(bios::cell)) == 0;
}

struct calendar_test : dialog_test {
    void SetUp() override
    {
        start();
        init_key_service();
        init_pointer_device();
        console::keyboard_flush();
        pending.clear();
        pictures.clear();
        idle_hook = feed_key;
        today(2024, 2, 14);
    }
    void TearDown() override
    {
        idle_hook = null_handler;
        dialog_test::TearDown();
    }
    static void today(int year, int month, int day)
    {
        struct tm t = {};
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = 12;
        t.tm_isdst = -1;
        machine::st().clock_fixed = 1;
        machine::st().clock_base = mktime(&t);
    }
    // Runs the calendar over the keys; the result, the date in d.
    int run(std::initializer_list<uint16_t> keys, calendar_date &d)
    {
        pending.assign(keys.begin(), keys.end());
        return calendar_dialog(d);
    }
    static std::string text_at(unsigned x, unsigned y, unsigned n)
    {
        std::string s;
        for (unsigned i = 0; i < n; i++) s += char(screen_get_char(x + i, y));
        return s;
    }
};

TEST_F(calendar_test, enter_chooses_the_date_the_keys_reach)
{
    struct run_case {
        int year, month, day; // today
        std::vector<uint16_t> keys;
        int result;
        calendar_date date;
    } cases[] = {
        {2024, 2, 14, {enter}, 1, {2024, 2, 14}},
        {2024, 2, 14, {left, 0xE00D}, 1, {2024, 2, 13}}, // the keypad's Enter too
        {2024, 2, 14, {right, right, enter}, 1, {2024, 2, 16}},
        {2023, 12, 31, {right, enter}, 1, {2024, 1, 1}},
        {2024, 1, 15, {pgup, enter}, 1, {2023, 12, 1}},
        {2024, 1, 15, {pgdn, pgdn, enter}, 1, {2024, 3, 1}},
        {2024, 3, 5, {up, enter}, 1, {2024, 3, 4}}, // day 7 or less: as Left
        {2024, 3, 12, {up, enter}, 1, {2024, 3, 5}},
        {2024, 2, 25, {down, enter}, 1, {2024, 2, 26}}, // past the month's end: as Right
        {2024, 2, 14, {down, enter}, 1, {2024, 2, 21}},
        {2024, 2, 1, {left, enter}, 1, {2024, 1, 31}},
        {2024, 2, 14, {ctrl_pgdn, enter}, 1, {2025, 1, 1}},
        {2024, 2, 14, {ctrl_pgup, enter}, 1, {2023, 1, 1}},
        {2024, 2, 14, {pgdn, right, home, enter}, 1, {2024, 2, 14}},   // Home goes back to today
        {2024, 2, 14, {'a', 0x3B00, 0x0F09, enter}, 1, {2024, 2, 14}}, // other keys do nothing
        {2024, 2, 14, {right, esc}, 0, {2024, 2, 15}},
        {2024, 2, 14, {right, alt_x}, 0, {2024, 2, 15}},
    };
    for (const run_case &c : cases) {
        today(c.year, c.month, c.day);
        pending.assign(c.keys.begin(), c.keys.end());
        calendar_date d{};
        EXPECT_EQ(calendar_dialog(d), c.result) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(d, c.date) << c.year << "-" << c.month << "-" << c.day << " gave " << d.year << "-"
                             << unsigned(d.month) << "-" << unsigned(d.day);
        EXPECT_TRUE(pending.empty());
    }
}

TEST_F(calendar_test, years_wrap_between_3000_and_0)
{
    // From 2024 back to year 0 and one more: 3000; then on to 0 again.
    std::vector<uint16_t> keys(2025, ctrl_pgup);
    keys.push_back(enter);
    pending.assign(keys.begin(), keys.end());
    calendar_date d{};
    ASSERT_EQ(calendar_dialog(d), 1);
    EXPECT_EQ(d, (calendar_date{3000, 1, 1}));
    calendar_date again{};
    EXPECT_EQ(run({ctrl_pgup, ctrl_pgdn, ctrl_pgdn, enter}, again), 1); // from 2024: 2023, 2024, 2025
    EXPECT_EQ(again, (calendar_date{2025, 1, 1}));
    keys.assign(2025, ctrl_pgup);
    keys.insert(keys.end(), {ctrl_pgdn, enter});
    pending.assign(keys.begin(), keys.end());
    ASSERT_EQ(calendar_dialog(d), 1);
    EXPECT_EQ(d, (calendar_date{0, 1, 1}));
}

TEST_F(calendar_test, the_month_is_drawn_under_its_weekdays)
{
    const std::vector<bios::cell> before = screen_now();
    calendar_date d{};
    EXPECT_EQ(run({right}, d), 0);
    EXPECT_TRUE(same_cells(screen_now(), before)); // the screen comes back whole
    ASSERT_EQ(pictures.size(), 2u);                // before Right, and after it
    const cell_buffer s = screen_buffer();
    for (size_t k = 0; k < 2; k++) {
        std::copy(pictures[k].begin(), pictures[k].end(), s.cells);
        EXPECT_TRUE(matches_golden("calendar/golden/february_2024_" + std::to_string(k) + ".txt",
                                   dump_cells(cell_buffer{s.cells, s.width, s.rows})));
    }
    // The dialog at 42,2 and the month box at 45,12.
    EXPECT_EQ(text_at(45, 12, 14), "February 2024 ");
    EXPECT_EQ(text_at(42, 3, 29), " Mon Tue Wed Thu Fri Sat Sun ");
    EXPECT_EQ(text_at(42 + 13, 2 + 3, 2), " 1"); // a Thursday
    EXPECT_EQ(text_at(42 + 25, 2 + 3, 2), " 4"); // Sunday
    EXPECT_EQ(text_at(42 + 1, 2 + 4, 2), " 5");  // the next row from Monday
    EXPECT_EQ(text_at(42 + 13, 2 + 7, 2), "29");
    EXPECT_EQ(text_at(42 + 15, 2 + 7, 14), "              ");
    EXPECT_EQ(text_at(42, 2 + 8, 29), std::string(29, ' '));
    const palette_tables &p = setup->palette;
    const uint8_t day = uint8_t(p.background[2] | p.foreground[9]),
                  chosen = uint8_t(p.background[2] | p.foreground[14]), today = uint8_t(0x04 | p.background[2]);
    EXPECT_EQ(screen_get_attribute(42 + 13, 5), day);
    EXPECT_EQ(screen_get_attribute(42 + 9, 7), today); // the 14th, a Wednesday
    EXPECT_EQ(screen_get_attribute(42 + 10, 7), today);
    EXPECT_EQ(screen_get_attribute(42 + 13, 7), chosen); // the 15th, after Right
    EXPECT_EQ(screen_get_attribute(42 + 14, 7), chosen);
    std::copy(before.begin(), before.end(), s.cells);
}

// Where the calendar and its month box stop: row 1 at the top (row 0 is
// the menu line's), the box's row at the bottom, the screen's edges.
TEST_F(calendar_test, moves_stop_where_the_month_box_would_leave_the_screen)
{
    struct limit {
        uint16_t key;
        unsigned x, y;
    } cases[] = {{alt_down, 42, 14}, {alt_up, 42, 1}, {alt_right, 51, 2}, {alt_left, 0, 2}};
    for (const limit &c : cases) {
        pictures.clear();
        calendar_date d{};
        pending.assign(60, c.key);
        EXPECT_EQ(calendar_dialog(d), 0);
        const cell_buffer s = screen_buffer();
        const std::vector<bios::cell> before = screen_now();
        std::copy(pictures.back().begin(), pictures.back().end(), s.cells);
        EXPECT_EQ(text_at(c.x, c.y + 1, 29), " Mon Tue Wed Thu Fri Sat Sun ") << std::hex << c.key;
        EXPECT_EQ(text_at(c.x + 3, c.y + 10, 13), "February 2024") << std::hex << c.key;
        std::copy(before.begin(), before.end(), s.cells);
    }
}

// Today is marked only in its own month.
TEST_F(calendar_test, other_months_have_no_today)
{
    calendar_date d{};
    EXPECT_EQ(run({pgdn}, d), 0);
    ASSERT_EQ(pictures.size(), 2u);
    const cell_buffer s = screen_buffer();
    std::copy(pictures[1].begin(), pictures[1].end(), s.cells);
    EXPECT_EQ(text_at(45, 12, 14), "March 2024    ");
    const palette_tables &p = setup->palette;
    for (unsigned y = 5; y < 11; y++)
        for (unsigned x = 42; x < 42 + 29; x++)
            ASSERT_NE(screen_get_attribute(x, y), uint8_t(0x04 | p.background[2])) << x << "," << y;
    EXPECT_EQ(screen_get_attribute(42 + 17, 5), uint8_t(p.background[2] | p.foreground[14])); // March 1st: a Friday
}

} // namespace
