// The critical-error dialog's texts: templates with their text indexes and
// the name, and a device's name from its header.
#include <gtest/gtest.h>

#include <cstring>

#include "builtin_texts.h"
#include "resident.h"
#include "talmora/device_header.h"
#include "talmora/memory.h"

namespace {

// Checks two pieces of the critical-error dialog: filling a template from a row of text indexes,
// and reading a device's name out of a header placed in the memory image. A digit after % counts
// from 1: %4%6 takes indexes[3] = 13, the comma, and indexes[5] = 9, the retry option. %A takes
// the name, and what fits neither form, such as %9 or a % at the end, stays as written.
TEST(dialog_text, templates_take_the_texts_of_their_indexes)
{
    // read or write, area, error text, then the option texts' indexes
    const uint8_t reading_fat_not_ready[8] = {0, 5, 17, 13, 8, 9, 10, 11};
    const uint8_t writing_data_paper[8] = {1, 7, 24, 13, 8, 9, 10, 11};
    const struct {
        const char *text;
        const uint8_t (&indexes)[8];
        const char *name, *expected;
    } cases[] = {
        {critical_texts[2], reading_fat_not_ready, "B", "Error reading from drive B: FAT area: drive not ready"},
        {critical_texts[3], writing_data_paper, "PRN", "Error writing to device PRN: printer out of paper"},
        {"%4%6", reading_fat_not_ready, "B", ", (R)etry"},
        {"%4%8", reading_fat_not_ready, "B", ", (F)ail"},
        {"%7", reading_fat_not_ready, "B", "(A)bort"},
        {"100% %9 %A%", reading_fat_not_ready, "LPT1", "100% %9 LPT1%"}, // no template: kept as it is
    };
    for (const auto &c : cases) EXPECT_EQ(critical_text(c.text, c.indexes, c.name), c.expected) << c.text;
}

// NUL and tab count as blanks, and trailing blanks go: "LPT1" loses its NUL and padding, while the
// blanks inside "A B    C" stay because a C follows them.
TEST(dialog_text, a_device_name_without_its_padding_and_control_characters)
{
    const struct {
        const char name[8];
        const char *expected;
    } cases[] = {
        {{'P', 'R', 'N', ' ', ' ', ' ', ' ', ' '}, "PRN"},
        {{'L', 'P', 'T', '1', '\0', ' ', ' ', ' '}, "LPT1"},
        {{'A', '\t', 'B', ' ', ' ', ' ', ' ', 'C'}, "A B    C"},
        {{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, ""},
    };
    mem::far_ptr header = mem::make_far(0x5000, 0x0010);
    for (const auto &c : cases) {
        device_header::layout h{};
        h.attr = device_header::attr_character;
        // The name fills its eight bytes without a terminator, so it is copied by size.
        std::memcpy(h.name, c.name, sizeof h.name);
        mem::write_bytes(header, &h, sizeof h);
        EXPECT_EQ(device_header_name(header), c.expected);
    }
}

} // namespace
