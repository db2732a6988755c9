// The colour dialogs over the "Color" template: PgUp and PgDn on the cells,
// the dialog in its new colours at once, the hotkey "0", the registers
// loaded as they change, and Cancel putting everything back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "../dialog/dialog_fixture.h"
#include "../dialog/idle_keys.h"
#include "colours.h"
#include "console_state.h"
#include "input.h"
#include "keyboard.h"
#include "keys.h"

namespace {

enum : uint16_t {
    enter = 0x1C0D,
    esc = 0x011B,
    tab = 0x0F09,
    up = 0x4800,
    pgup = 0x4900,
    left = 0x4B00,
    right = 0x4D00,
    down = 0x5000,
    pgdn = 0x5100,
    zero = 0x0B30,
};

constexpr unsigned dialog_x = 12, dialog_y = 1;

struct colour_dialog_test : dialog_test {
    palette_tables before{};
    void SetUp() override
    {
        start();
        block.system_options |= option_palette_registers;
        init_key_service();
        init_pointer_device();
        console::keyboard_flush();
        pending.clear();
        pictures.clear();
        idle_hook = feed_key;
        before = block.palette;
    }
    void TearDown() override
    {
        idle_hook = null_handler;
        dialog_test::TearDown();
    }
    int run(std::initializer_list<uint16_t> keys, bool registers = false)
    {
        pending.assign(keys.begin(), keys.end());
        pictures.clear();
        return registers ? palette_register_dialog() : color_table_dialog();
    }
    // A cell of the dialog in the picture taken before the n-th key (or after the last).
    static bios::cell cell_in(size_t picture, unsigned x, unsigned y)
    {
        return pictures.at(picture)[(dialog_y + y) * 80 + dialog_x + x];
    }
    static std::string text_in(size_t picture, unsigned x, unsigned y, unsigned n)
    {
        std::string s;
        for (unsigned i = 0; i < n; i++) s += char(cell_in(picture, x + i, y).ch);
        return s;
    }
};

TEST_F(colour_dialog_test, pgup_and_pgdn_change_the_current_entry_within_its_bounds)
{
    struct step_case {
        std::vector<uint16_t> keys; // ending in Enter
        unsigned cell;
        uint8_t start, result;
    } cases[] = {
        {{pgup, enter}, 0, 0x00, 0x01},
        {{pgdn, enter}, 0, 0x00, 0x00},       // a foreground entry at 0 stays
        {{pgup, pgup, enter}, 0, 0x0E, 0x0F}, // and at 0Fh
        {{down, down, pgdn, enter}, 2, 0x0F, 0x0E},
        {{right, pgup, enter}, 16, 0x00, 0x10},             // the background beside "Title line"
        {{right, pgup, pgup, enter}, 16, 0xE0, 0xF0},       // a background entry at F0h stays
        {{right, down, pgdn, pgdn, enter}, 17, 0x10, 0x00}, // and at 0
        {{up, up, up, pgup, enter}, 31, 0x0E, 0x0F}, // "Edit foregr": by 1 within 0-15 (Up wraps past Cancel and OK)
        {{up, up, up, up, pgdn, enter}, 30, 0x00, 0x00},
        {{up, up, up, up, pgup, enter}, 30, 0x07, 0x08},
    };
    for (const step_case &c : cases) {
        block.palette = before;
        colour_cell_entry(block.palette, c.cell) = c.start;
        palette_tables expected = block.palette;
        colour_cell_entry(expected, c.cell) = c.result;
        pending.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(color_table_dialog(), 1) << "cell " << c.cell;
        EXPECT_EQ(std::memcmp(&block.palette, &expected, sizeof expected), 0) << "cell " << c.cell;
    }
}

TEST_F(colour_dialog_test, the_dialog_shows_the_new_colours_at_once)
{
    ASSERT_EQ(run({pgup, pgup, esc}), 0);
    ASSERT_GE(pictures.size(), 3u);
    // "Title line" (row 4, from column 5) in foreground entry 0 on background entry 5.
    const palette_tables &p = before;
    for (uint8_t n = 0; n < 3; n++) {
        EXPECT_EQ(cell_in(n, 5, 4).attr, uint8_t(p.background[5] | (p.foreground[0] + n))) << unsigned(n);
        EXPECT_EQ(text_in(n, 2, 4, 1), std::string(1, "012"[n]));
    }
    EXPECT_EQ(text_in(0, 5, 4, 13), "Title line   ");
    EXPECT_EQ(text_in(0, 26, 4, 1), "0");                                // the background entry's high digit
    EXPECT_EQ(text_in(0, 26, 6, 1), "7");                                // "Dialog": 70h
    EXPECT_EQ(text_in(0, 26, 18, 1), "7");                               // "View foregr": its raw value
    EXPECT_EQ(cell_in(0, 52, 4 + 9).attr, uint8_t(p.background[2] | 9)); // Idc row 9 in colour 9
    // The whole picture follows: the title in background entry 5 with foreground entry 0.
    EXPECT_EQ(cell_in(2, 0, 0).attr, uint8_t(p.background[5] | (p.foreground[0] + 2)));
}

TEST_F(colour_dialog_test, cancel_puts_every_colour_back)
{
    EXPECT_EQ(run({pgup, down, pgup, pgup, right, pgdn, up, pgup, tab, esc}), 0);
    EXPECT_EQ(std::memcmp(&block.palette, &before, sizeof before), 0);
    // The Cancel button too (its hotkey makes it current, Enter chooses it).
    EXPECT_EQ(run({pgup, 'c', enter}), 0);
    EXPECT_EQ(std::memcmp(&block.palette, &before, sizeof before), 0);
    // OK keeps them.
    EXPECT_EQ(run({pgup, 'o', enter}), 1);
    EXPECT_EQ(block.palette.foreground[0], before.foreground[0] + 1);
}

TEST_F(colour_dialog_test, the_hotkey_0_reaches_the_first_foreground_cell)
{
    EXPECT_EQ(run({down, down, down, right, zero, pgup, enter}), 1);
    palette_tables expected = before;
    expected.foreground[0]++;
    EXPECT_EQ(std::memcmp(&block.palette, &expected, sizeof expected), 0);
}

TEST_F(colour_dialog_test, palette_registers_wrap_and_load_at_once)
{
    block.palette.registers[0] = 0;
    block.palette.registers[1] = 255;
    palette_set_registers(block.palette.registers);
    const palette_tables start = block.palette;
    ASSERT_EQ(run({pgdn, down, pgup, pgup, esc}, true), 0);
    ASSERT_GE(pictures.size(), 5u);
    EXPECT_EQ(text_in(0, 3, 2, 35), " Value" + std::string(29, ' '));
    EXPECT_EQ(text_in(0, 25, 0, 7), "Palette");
    EXPECT_EQ(text_in(0, 5, 4, 3), "  0");
    EXPECT_EQ(text_in(0, 5, 5, 3), "255");
    EXPECT_EQ(text_in(1, 5, 4, 3), "255"); // 0 - 1 wraps
    EXPECT_EQ(text_in(3, 5, 5, 3), "  0"); // 255 + 1 wraps
    EXPECT_EQ(text_in(4, 5, 5, 3), "  1");
    // Cancel: the values and the machine's registers as they were.
    EXPECT_EQ(std::memcmp(&block.palette, &start, sizeof start), 0);
    // (The registers hold six bits, as the attribute controller's do.)
    for (unsigned i = 0; i < 16; i++) EXPECT_EQ(console::rec().palette[i], start.registers[i] & 0x3F) << i;
}

TEST_F(colour_dialog_test, a_register_is_loaded_as_it_changes_and_ok_keeps_it)
{
    const uint8_t old = block.palette.registers[2];
    EXPECT_EQ(run({down, down, pgup, pgup, enter}, true), 1);
    EXPECT_EQ(block.palette.registers[2], uint8_t(old + 2));
    EXPECT_EQ(console::rec().palette[2], uint8_t(old + 2) & 0x3F);
    // The background cells are disabled: Right finds none beside the first
    // cell and goes on to the next register.
    const palette_tables now = block.palette;
    EXPECT_EQ(run({right, pgup, enter}, true), 1);
    EXPECT_EQ(block.palette.registers[1], uint8_t(now.registers[1] + 1));
    EXPECT_EQ(std::memcmp(block.palette.background, now.background, 16), 0);
}

} // namespace
