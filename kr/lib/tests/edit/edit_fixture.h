// Edit objects for the tests: a field over a buffer, and a text over a
// line store that, like expanded memory, has one slot in reach at a time.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos_layer.h"
#include "edit.h"
#include "setup_block.h"

// The paged store: each slot lives apart; the one in reach is copied into
// a window, which goes back to its slot when another is reached.
struct paged_store {
    unsigned line_size = 0;
    std::vector<std::vector<char>> slots;
    std::vector<char> window;
    int mapped = -1;
    unsigned mappings = 0;
    char *slot(unsigned index);
    void flush();
};

struct edit_test : testing::Test {
    setup_block block;
    edit_object o{};
    std::vector<char> field_text;
    paged_store store;
    std::vector<std::string> boxes; // what the error box hook was given
    void SetUp() override;
    void TearDown() override;
    // A field of columns cells at (10, 5) over a buffer of line_size bytes.
    void field(const std::string &text, unsigned line_size, unsigned columns);
    // A text of rows x columns at (0, 1) over capacity slots of line_size bytes.
    void text(const std::vector<std::string> &lines, unsigned line_size = 64, unsigned capacity = 32,
              unsigned rows = 10, unsigned columns = 40);
    std::string field_value() const { return std::string(field_text.data()); }
    std::vector<std::string> lines();
    std::string line(unsigned index);
    // Through the key handling as the loop does it; returns the action's result.
    int key(uint16_t k, uint8_t shift = 0);
    int keys(const std::vector<uint16_t> &ks, uint8_t shift = 0);
    int type(const std::string &s);
    // The text of a range as written out.
    std::string written(unsigned sl, unsigned sc, unsigned el, unsigned ec);
};
