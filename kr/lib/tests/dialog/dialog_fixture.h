// A program on a fresh machine with its console, for the window and dialog
// tests: the far heap in its block, the default setup, an 80 x 25 screen
// (or another size) filled with a known pattern.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../dos/dos_fixture.h"
#include "cell_dump.h"
#include "dialog.h"
#include "screen.h"
#include "talmora/machine.h"

struct dialog_test : testing::Test {
    setup_block block;
    void start(uint8_t columns = 80, uint8_t rows = 25)
    {
        window_close_record(console_state.user_screen); // a test that starts again
        machine::layout_settings ls;
        ls.columns = columns;
        ls.rows = rows;
        machine::reset_local(ls);
        start_program();
        setup_defaults(block);
        setup = &block;
        console_init();
        // Every cell different, so a misplaced cell shows.
        const cell_buffer s = screen_buffer();
        for (unsigned i = 0; i < s.width * s.rows; i++)
            s.cells[i] = bios::cell{uint8_t('A' + i % 26), uint8_t(i % 7 + 1)};
    }
    void SetUp() override { start(); }
    void TearDown() override { window_close_record(console_state.user_screen); }
    // A key for the dialog loop to read (Esc cancels whatever runs).
    static void push_key(uint16_t key)
    {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = key;
        machine::call_interrupt(0x16, r);
    }
    std::vector<bios::cell> screen_now() const
    {
        const cell_buffer s = screen_buffer();
        return std::vector<bios::cell>(s.cells, s.cells + s.width * s.rows);
    }
};

namespace bios {
inline bool operator==(const cell &a, const cell &b) { return a.ch == b.ch && a.attr == b.attr; }
} // namespace bios

// A template built in the test: head, items, and the two planes as given
// (already packed).
struct test_template {
    std::vector<uint8_t> bytes;
    dialog_template t{};
    test_template(uint16_t memory, uint16_t flags, window_rect r, std::vector<std::vector<uint8_t>> items,
                  const std::vector<uint8_t> &planes, uint8_t current = 0)
    {
        bytes = {uint8_t(memory),
                 uint8_t(memory >> 8),
                 uint8_t(flags),
                 uint8_t(flags >> 8),
                 uint8_t(items.size()),
                 current,
                 r.x,
                 r.y,
                 r.cols,
                 r.rows};
        for (auto &it : items) bytes.insert(bytes.end(), it.begin(), it.end());
        bytes.insert(bytes.end(), planes.begin(), planes.end());
        t = dialog_template{bytes.data(), uint16_t(bytes.size()), "test"};
    }
};
