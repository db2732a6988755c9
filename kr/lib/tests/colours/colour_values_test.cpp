// The colour cells' values and the label samples.
#include <gtest/gtest.h>

#include "colours.h"
#include "setup_block.h"

namespace {

TEST(colour_values, pgup_and_pgdn_keep_within_the_bounds)
{
    struct step {
        unsigned cell;
        uint8_t value;
        bool up;
        uint8_t result;
    } cases[] = {
        {0, 0x07, true, 0x08},   {0, 0x0F, true, 0x0F},  {0, 0x00, false, 0x00},  {15, 0x01, false, 0x00},
        {16, 0x70, true, 0x80},  {16, 0xF0, true, 0xF0}, {29, 0x00, false, 0x00}, {29, 0x10, false, 0x00},
        {20, 0xE0, true, 0xF0},  {30, 0x07, true, 0x08}, {30, 0x0F, true, 0x0F},  {31, 0x00, false, 0x00},
        {31, 0x01, false, 0x00}, {16, 0x75, true, 0x85}, // a value off the steps keeps its low digit
    };
    for (const step &c : cases)
        EXPECT_EQ(colour_cell_step(c.cell, c.value, c.up), c.result)
            << "cell " << c.cell << " value " << unsigned(c.value) << (c.up ? " up" : " down");
}

TEST(colour_values, cells_reach_their_entries)
{
    setup_block b;
    setup_defaults(b);
    EXPECT_EQ(&colour_cell_entry(b.palette, 0), &b.palette.foreground[0]);
    EXPECT_EQ(&colour_cell_entry(b.palette, 15), &b.palette.foreground[15]);
    EXPECT_EQ(&colour_cell_entry(b.palette, 16), &b.palette.background[0]);
    EXPECT_EQ(&colour_cell_entry(b.palette, 31), &b.palette.background[15]);
}

TEST(colour_values, labels_are_painted_with_their_samples)
{
    palette_tables p{};
    for (unsigned i = 0; i < 16; i++) {
        p.foreground[i] = uint8_t(i);      // foreground entry i is colour i
        p.background[i] = uint8_t(i << 4); // background entry i is colour i
    }
    p.background[14] = 0x0A;
    p.background[15] = 0x0B;
    EXPECT_EQ(colour_label_attribute(p, 0), 0x50);  // "Title line": foreground 0 on background entry 5
    EXPECT_EQ(colour_label_attribute(p, 7), 0x07);  // "Gray" on background entry 0
    EXPECT_EQ(colour_label_attribute(p, 15), 0x3F); // "Menus-Key" on background entry 3
    EXPECT_EQ(colour_label_attribute(p, 16), 0x07); // "Desktop" with foreground entry 7
    EXPECT_EQ(colour_label_attribute(p, 19), 0x3C); // "Menus" with foreground entry 12
    EXPECT_EQ(colour_label_attribute(p, 27), 0xB9); // background 11 with foreground entry 9
    EXPECT_EQ(colour_label_attribute(p, 28), 0xCA); // "Text View": the view foreground
    EXPECT_EQ(colour_label_attribute(p, 29), 0xDB); // "Text Edit": the edit foreground
    EXPECT_EQ(colour_label_attribute(p, 30), 0x0A); // "View foregr": its raw value
    EXPECT_EQ(colour_label_attribute(p, 31), 0x0B);
}

TEST(colour_values, palette_registers_wrap_in_8_bits)
{
    EXPECT_EQ(palette_register_step(0xFF, true), 0x00);
    EXPECT_EQ(palette_register_step(0x00, false), 0xFF);
    EXPECT_EQ(palette_register_step(0x38, true), 0x39);
}

} // namespace
