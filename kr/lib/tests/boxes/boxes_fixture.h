// The boxes on a fresh machine's console. A box runs the dialog loop until
// it is answered: each time the loop waits for input the fixture takes a
// picture of the screen and types the next answer.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "../dos/dos_fixture.h"
#include "boxes.h"
#include "input.h"
#include "screen.h"

constexpr uint16_t key_enter_code = 0x1C0D, key_esc_code = 0x011B;

struct screen_shot {
    std::vector<bios::cell> cells;
    unsigned width = 80;
    const bios::cell &at(unsigned x, unsigned y) const { return cells[size_t(y) * width + x]; }
    std::string row(unsigned y, unsigned x = 0, unsigned n = 80) const;
    // The columns of row y whose background is the given one, as first and count.
    std::pair<unsigned, unsigned> run_of_background(unsigned y, uint8_t background) const;
};

struct boxes_test : testing::Test {
    setup_block block;
    scratch_dir c{"kr-boxes"}; // C:
    virtual bool lfn() const { return false; }
    static std::deque<std::vector<uint16_t>> answers; // one group of keys per wait
    static std::vector<screen_shot> shots;
    void SetUp() override;
    void TearDown() override;
    static void answer(std::vector<uint16_t> keys) { answers.push_back(std::move(keys)); }
    static void push_key(uint16_t key);
    const screen_shot &shot(size_t k = 0) const { return shots.at(k); }
};
