// The template packer: what a source must hold, the memory size, and
// packing that unpacks to the same planes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "template_pack.h"

namespace {

// A small source; rows and items can be swapped in per case.
std::string source(const std::string &head, const std::vector<std::string> &chars,
                   const std::vector<std::string> &attrs, const std::string &items,
                   const std::string &legend = "a 2:9\nb 5:0\n")
{
    std::string s = head + "\nlegend\n" + legend + "chars\n";
    for (const std::string &r : chars) s += "|" + r + "|\n";
    s += "attrs\n";
    for (const std::string &r : attrs) s += "|" + r + "|\n";
    return s + "items\n" + items;
}

const std::string head = "template sample\nsize 6 2\nat 10 5\nflags shadow colour_indexes\n";

// Only the first message is kept, so a case is judged by the fault reported first, whatever
// follows it.
bool parses(const std::string &text, template_source &t, std::string &first_error)
{
    std::vector<std::string> errors;
    const bool ok = parse_template(text, "sample.tpl", t, errors);
    first_error = errors.empty() ? "" : errors.front();
    return ok;
}

TEST(tplpack, a_sound_source_packs_and_unpacks_to_its_planes)
{
    template_source t;
    std::string error;
    ASSERT_TRUE(parses(source(head, {"┌─OK─┐", "·····»"}, {"bbbbbb", "aaaaab"},
                              "button cancel+disabled 0 O 2 0 2 1 ok\nedit - 2 - 0 1 5 1 name\n"),
                       t, error))
        << error;
    EXPECT_EQ(t.chars, (std::vector<uint8_t>{0xDA, 0xC4, 'O', 'K', 0xC4, 0xBF, 0xFA, 0xFA, 0xFA, 0xFA, 0xFA, 0xAF}));
    // The first number of a legend pair goes into the high four bits: b is 5:0, so 50h. Index 6
    // below is the first cell of the second row, where a, 2:9, gives 29h.
    EXPECT_EQ(t.attrs[0], 0x50);
    EXPECT_EQ(t.attrs[6], 0x29);
    ASSERT_EQ(t.items.size(), 2u);
    // The button's type is 0, so the low four bits are clear and the two set bits come from cancel
    // and disabled. The edit field has no flags, which leaves its type, 4, alone.
    EXPECT_EQ(t.items[0].flags, 0x8200);
    EXPECT_EQ(t.items[1].flags, 4);
    EXPECT_EQ(t.items[1].size, 2);
    // 16 + 2 x 16 + 2 x 12 + (6 + 4 - 2) + 2 x 16
    EXPECT_EQ(template_memory(t), 16u + 32 + 24 + 8 + 32);
    const std::vector<uint8_t> bytes = pack_template(t);
    // The record opens with its memory size, low byte first.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, int(template_memory(t)));
    template_source back;
    ASSERT_TRUE(unpack_template(bytes, back));
    EXPECT_EQ(back.chars, t.chars);
    EXPECT_EQ(back.attrs, t.attrs);
    EXPECT_EQ(back.items[1].size, 2);
    EXPECT_EQ(back.x, 10u);
    EXPECT_EQ(back.y, 5u);
}

TEST(tplpack, the_memory_size_follows_the_fields)
{
    // 27 x 7 with a shadow and two items without data: 465; a line window: 512.
    template_source setup;
    setup.cols = 27, setup.rows = 7, setup.flags = template_shadow;
    setup.items.resize(2);
    // 16 for the head, 2 x 16 for the items, 2 x 189 for the planes and 27 + 2 x 7 - 2 = 39 for
    // the shadow make 465. Default items have size 0 and add no data.
    EXPECT_EQ(template_memory(setup), 465u);
    template_source line;
    line.cols = 80, line.rows = 1, line.line_window = true;
    EXPECT_EQ(template_memory(line), 512u);
    line.line_window = false;
    // Without the line window only the head and the planes count: 16 + 2 x 80 = 176.
    EXPECT_EQ(template_memory(line), 176u);
}

TEST(tplpack, planes_pack_into_runs_and_literals)
{
    // A run is three bytes: F in the high four bits with a twelve-bit count behind it, then the
    // value. Three equal cells would gain nothing from that. A cell of F0h or above cannot stand
    // as a literal, because it would read as the start of a run.
    struct {
        std::vector<uint8_t> plane;
        std::vector<uint8_t> packed;
    } cases[] = {
        {{1, 2, 2, 2}, {1, 2, 2, 2}},                             // three equal values stay literal
        {{7, 7, 7, 7, 7}, {0xF0, 5, 7}},                          // four or more make a run
        {{0xFA, 'a', 0xF0}, {0xF0, 1, 0xFA, 'a', 0xF0, 1, 0xF0}}, // F0h-FFh always as runs
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pack_plane(c.plane), c.packed);
        size_t pos = 0;
        std::vector<uint8_t> back;
        // The cell count is passed in because the packed bytes hold no total of their own.
        ASSERT_TRUE(unpack_plane(c.packed, pos, unsigned(c.plane.size()), back));
        EXPECT_EQ(back, c.plane);
    }
    // A run longer than twelve bits holds is split.
    const std::vector<uint8_t> long_plane(5000, 0x20);
    // The first run takes FFFh = 4095 cells, the second the other 905 = 389h.
    EXPECT_EQ(pack_plane(long_plane), (std::vector<uint8_t>{0xFF, 0xFF, 0x20, 0xF3, 0x89, 0x20}));
}

TEST(tplpack, faulty_sources_are_refused_with_their_line)
{
    // Each text is meant to break one rule, and the whole message is compared, so a change of
    // wording or line numbering shows up here. Columns count characters from 1, not bytes. Faults
    // of a whole plane or window, such as a missing row, carry no line number. The item outside
    // the window starts at column 4 and is 3 wide, which ends at 7 in a window of 6.
    struct {
        const char *what;
        std::string text;
        const char *error;
    } cases[] = {
        {"ragged row", source(head, {"abcdef", "abcde"}, {"aaaaaa", "aaaaaa"}, ""),
         "sample.tpl:11: chars row is 5 wide, not 6"},
        {"missing row", source(head, {"abcdef"}, {"aaaaaa", "aaaaaa"}, ""), "sample.tpl: chars has 1 rows, not 2"},
        {"outside the code page", source(head, {"abc€ef", "abcdef"}, {"aaaaaa", "aaaaaa"}, ""),
         "sample.tpl:10: column 4: a character outside code page 437"},
        {"unknown legend letter", source(head, {"abcdef", "abcdef"}, {"aaaaaa", "aaazaa"}, ""),
         "sample.tpl:14: column 4: a letter the legend does not give"},
        {"item outside", source(head, {"abcdef", "abcdef"}, {"aaaaaa", "aaaaaa"}, "button - 0 O 4 1 3 1\n"),
         "sample.tpl:16: item outside the window"},
        {"plain attribute with colour indexes", source(head, {"abcdef", "abcdef"}, {"aaaaaa", "aaaaaa"}, "", "a 1Fh\n"),
         "sample.tpl:7: with the flag colour_indexes the legend gives colour indexes (B:F)"},
        {"unknown flag", source(head + "flags wobbly\n", {"abcdef", "abcdef"}, {"aaaaaa", "aaaaaa"}, ""),
         "sample.tpl:5: unknown window flag wobbly"},
        {"line window with items",
         source("template sample\nsize 6 1\nat 0 0\nmemory line\n", {"abcdef"}, {"AAAAAA"}, "button - 0 O 0 0 1 1\n",
                "A 70h\n"),
         "sample.tpl: a line window is one row without items"},
    };
    for (const auto &c : cases) {
        template_source t;
        std::string error;
        EXPECT_FALSE(parses(c.text, t, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

} // namespace
