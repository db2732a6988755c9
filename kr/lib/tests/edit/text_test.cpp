// The edit object over a line store whose slots are reached one at a time:
// moves between lines, joining and splitting, tabs, blocks over lines, the
// clipboard, and the text as it is written out.
#include <cstring>

#include "edit_fixture.h"
#include "input.h"
#include "screen.h"
#include "talmora/bios_data.h"

namespace {

constexpr uint16_t k_left = 0x4B00, k_right = 0x4D00, k_home = 0x4700, k_end = 0x4F00, k_bs = 0x0E08, k_del = 0x5300,
                   k_enter = 0x1C0D, k_tab = 0x0F09, k_up = 0x4800, k_down = 0x5000, k_pgdn = 0x5100, k_pgup = 0x4900,
                   k_ctrl_c = 0x2E03, k_ctrl_v = 0x2F16, k_ctrl_x = 0x2D18, k_ctrl_end = 0x7500, k_ctrl_home = 0x7700,
                   k_ctrl_pgdn = 0x7600, k_ctrl_pgup = 0x8400;
constexpr uint8_t shift = bios::shift_left;
const std::string tab_of(unsigned n) { return "\t" + std::string(n - 1, '\v'); }

using text_test = edit_test;

TEST_F(text_test, moves_between_lines_and_pages)
{
    text({"one", "two", "three"}, 64, 32, 10);
    EXPECT_EQ(key(k_ctrl_end), edit_done); // a text shorter than the window: its last line
    EXPECT_EQ(edit_line_index(), 2u);
    EXPECT_EQ(key(k_down), edit_done); // no line below
    EXPECT_EQ(edit_line_index(), 2u);
    key(k_ctrl_home);
    EXPECT_EQ(edit_line_index(), 0u);

    std::vector<std::string> many;
    for (int i = 0; i < 30; i++) many.push_back("line " + std::to_string(i));
    text(many, 64, 32, 10);
    key(k_down);
    key(k_pgdn);
    EXPECT_EQ(o.top_line, 10);
    EXPECT_EQ(edit_line_index(), 11u);
    key(k_pgdn);
    EXPECT_EQ(edit_line_index(), 29u); // no full page left: the last line
    key(k_pgup);
    EXPECT_EQ(o.top_line, 10);
    key(k_ctrl_pgup);
    EXPECT_EQ(edit_line_index(), 0u);
    key(k_ctrl_pgdn);
    EXPECT_EQ(edit_line_index(), 29u);
    EXPECT_EQ(o.top_line, 20);
    // The cursor may stand behind the text; leaving the line takes the blanks away.
    text({"ab", "cd"}, 64, 32, 10);
    keys({k_right, k_right, k_right, k_right, k_right});
    key('x');
    EXPECT_EQ(line(0), "ab   x");
    keys({k_right, k_right});
    key(k_down);
    EXPECT_EQ(line(0), "ab   x");
    edit_pad_to_cursor();
    EXPECT_EQ(line(1), "cd      ");
    key(k_up);
    EXPECT_EQ(line(1), "cd");
}

TEST_F(text_test, deleting_and_joining_lines)
{
    text({"abcdefg", "12345678", "xyz"}, 16);
    key(k_end);
    EXPECT_EQ(key(k_del), edit_done); // 7 + 8 < 16: joined
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdefg12345678", "xyz"}));
    key(k_end);
    EXPECT_EQ(key(k_del), edit_done); // 15 + 3 >= 16: nothing
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdefg12345678", "xyz"}));
    key(k_down);
    key(k_home);
    EXPECT_EQ(key(k_bs), edit_done); // at column 0: joins onto the line above, if it fits
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcdefg12345678", "xyz"}));
    EXPECT_EQ(edit_line_index(), 0u);

    text({"ab", "cd"}, 16);
    EXPECT_EQ(key(k_bs), edit_refused); // column 0 of the first line
    EXPECT_EQ(lines(), (std::vector<std::string>{"ab", "cd"}));
    key(k_down);
    EXPECT_EQ(key(k_bs), edit_done);
    EXPECT_EQ(lines(), (std::vector<std::string>{"abcd"}));
    EXPECT_EQ(edit_text_column(), 2u);

    boxes.clear();
    text({std::string(15, 'q')}, 16);
    EXPECT_EQ(key('z'), edit_refused);
    EXPECT_EQ(line(0), std::string(15, 'q'));
    EXPECT_EQ(boxes, std::vector<std::string>{"Line too long, was truncated"});
}

TEST_F(text_test, enter_splits_and_indents_once)
{
    text({"    foo bar"}, 64);
    o.flags |= edit_autoindent;
    key(k_end);
    keys({k_left, k_left, k_left});
    EXPECT_EQ(key(k_enter), edit_done);
    EXPECT_EQ(lines(), (std::vector<std::string>{"    foo", "    bar"}));
    EXPECT_EQ(edit_text_column(), 4u);
    // In the indentation: the rest keeps its column, and is not indented twice.
    key(k_enter);
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(2), "    bar");
    EXPECT_EQ(edit_text_column(), 4u);
    EXPECT_EQ(edit_line_index(), 2u);
    // Without autoindent the new line starts at column 0.
    text({"    foo"}, 64);
    key(k_end);
    key(k_enter);
    key('x');
    EXPECT_EQ(lines(), (std::vector<std::string>{"    foo", "x"}));
    // Backspace in the indentation goes back to the indentation above.
    text({"a", "        b"}, 64);
    o.flags |= edit_autoindent;
    key(k_down);
    key(k_home);
    keys({k_right, k_right, k_right, k_right, k_right, k_right, k_right, k_right});
    key(k_bs);
    EXPECT_EQ(line(1), "b");
    // A full store refuses the split.
    text({"a", "b"}, 16, 2);
    key(k_down);
    EXPECT_EQ(key(k_enter), edit_refused);
    EXPECT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
}

// Every TAB of a line ends on a tab stop: the character after its fillers
// stands on a multiple of the tab size.
::testing::AssertionResult tabs_on_stops(const std::string &s)
{
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] != '\t') continue;
        size_t j = i + 1;
        while (j < s.size() && s[j] == '\v') j++;
        if (j % 8) return ::testing::AssertionFailure() << "tab at " << i << " ends at " << j;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(text_test, typing_inside_a_tab_keeps_the_later_tabs_on_their_stops)
{
    block.tab_size = 8;
    const std::string start = "a" + tab_of(7) + "b" + tab_of(7) + "c" + tab_of(7) + "d";
    for (unsigned at = 1; at < 8; at++) {
        text({start}, 64);
        o.flags |= edit_use_tabs;
        edit_set_text_column(at);
        EXPECT_EQ(key('X'), edit_done);
        const std::string s = line(0);
        EXPECT_TRUE(tabs_on_stops(s)) << "typed at " << at;
        EXPECT_EQ(s.find('X'), at);
        // The tab takes the character in; at its last column it has no room left.
        EXPECT_EQ(s.find('b'), at < 7 ? 8u : 9u) << "typed at " << at;
        EXPECT_EQ(s.find('d'), 24u) << "typed at " << at;
    }
    // Typed before a tab, the later ones move to the next stops as needed.
    text({"ab" + tab_of(6) + "c"}, 64);
    o.flags |= edit_use_tabs;
    edit_set_text_column(1);
    type("123456");
    EXPECT_TRUE(tabs_on_stops(line(0)));
    EXPECT_EQ(line(0).find('c'), 16u);
    // The Tab key: a TAB, the cursor at the next stop; Del on it takes it whole.
    text({"abcd"}, 64);
    o.flags |= edit_use_tabs;
    edit_set_text_column(2);
    key(k_tab);
    EXPECT_EQ(line(0), "ab" + tab_of(6) + "cd");
    EXPECT_EQ(edit_text_column(), 8u);
    edit_set_text_column(2);
    key(k_del);
    EXPECT_EQ(line(0), "abcd");
    // A tab pushed past a stop needs more fillers: when they would not fit the
    // slot, the typing is refused and the line kept whole (nothing cut off its end).
    boxes.clear();
    text({"abcdefg\txyz"}, 16);
    o.flags |= edit_use_tabs;
    EXPECT_EQ(key('Q'), edit_refused);
    EXPECT_EQ(line(0), "abcdefg\txyz");
    EXPECT_EQ(boxes, std::vector<std::string>{"Line too long, was truncated"});
    // Without "Use tab character" the Tab key types blanks.
    text({"abcd"}, 64);
    edit_set_text_column(2);
    key(k_tab);
    EXPECT_EQ(line(0), "ab      cd");
}

TEST_F(text_test, select_all_covers_every_line)
{
    for (unsigned n : {1u, 3u, 20u}) {
        std::vector<std::string> ls;
        std::string expected;
        for (unsigned i = 0; i < n; i++) {
            ls.push_back("l" + std::to_string(i));
            expected += (i ? "\n" : "") + ls.back();
        }
        text(ls, 64);
        edit_select_all();
        EXPECT_EQ(o.block_start_line, 0);
        EXPECT_EQ(o.block_start_column, 0);
        EXPECT_EQ(o.block_end_line, n - 1);
        EXPECT_EQ(o.block_end_column, 64);
        EXPECT_EQ(written(0, 0, o.block_end_line, o.block_end_column), expected);
    }
}

TEST_F(text_test, lines_copied_and_pasted_come_back_the_same)
{
    const std::vector<std::string> start = {"alpha", "  beta", "", "gamma  x", "delta"};
    text(start, 64);
    key(k_down);
    keys({k_down, k_down, k_down}, shift);
    EXPECT_EQ(key(k_ctrl_c), edit_done);
    EXPECT_STREQ(clipboard_paste(), "  beta\n\ngamma  x\n");
    EXPECT_EQ(lines(), start);
    key(k_ctrl_home);
    EXPECT_EQ(key(k_ctrl_v), edit_done);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"  beta", "", "gamma  x", "alpha", "  beta", "", "gamma  x", "delta"}));
    EXPECT_EQ(edit_line_index(), 0u); // back where the paste began
    // Cut and paste moves the lines.
    text(start, 64);
    keys({k_down, k_down}, shift);
    key(k_ctrl_x);
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "gamma  x", "delta"}));
    key(k_ctrl_end);
    key(k_end);
    key(k_ctrl_v);
    EXPECT_EQ(lines(), (std::vector<std::string>{"", "gamma  x", "deltaalpha", "  beta", ""}));
    // Lines of blanks from the clipboard stay as they were.
    text({""}, 64);
    clipboard_copy("a\n   \nb\n", 8);
    key(k_ctrl_v);
    EXPECT_EQ(line(0), "a");
    EXPECT_EQ(line(2), "b");
}

TEST_F(text_test, selecting_over_lines_follows_the_cursor)
{
    text({"0123456789", "0123456789", "0123456789", "0123456789"}, 64);
    key(k_down);
    edit_set_text_column(5);
    keys({k_down, k_home}, shift); // ends left of where the block began, a line further down
    EXPECT_EQ(o.block_start_line, 1);
    EXPECT_EQ(o.block_start_column, 5);
    EXPECT_EQ(o.block_end_line, 2);
    EXPECT_EQ(o.block_end_column, 0);
    keys({k_up, k_up}, shift); // back past the start: the ends change places
    EXPECT_EQ(o.block_start_line, 0);
    EXPECT_EQ(o.block_start_column, 0);
    EXPECT_EQ(o.block_end_line, 1);
    EXPECT_EQ(o.block_end_column, 5);
    key(k_down, shift); // from the start side: the block shrinks
    EXPECT_EQ(o.block_start_line, 1);
    EXPECT_EQ(o.block_start_column, 0);
    EXPECT_EQ(o.block_end_column, 5);
    key(k_del);
    EXPECT_EQ(line(1), "56789");
}

TEST_F(text_test, a_block_too_large_for_the_clipboard_stays_selected)
{
    std::vector<std::string> ls(400, std::string(200, 'x'));
    text(ls, 256, 400);
    unsigned warnings = 0;
    static unsigned *count;
    count = &warnings;
    auto saved = edit_clipboard_warning;
    edit_clipboard_warning = [] { ++*count; };
    edit_select_all();
    EXPECT_EQ(key(k_ctrl_x), edit_done);
    edit_clipboard_warning = saved;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(o.line_count, 400); // the cut did not delete
    EXPECT_FALSE(edit_block_empty());
    EXPECT_EQ(o.block_start_line, 64000 / 201);
    EXPECT_EQ(o.block_start_column, 64000 % 201);
    ASSERT_NE(clipboard_paste(), nullptr);
    EXPECT_EQ(std::strlen(clipboard_paste()), 64000u);
}

TEST_F(text_test, lines_written_out)
{
    block.tab_size = 8;
    struct {
        std::string line;
        uint16_t flags;
        std::string out;
    } cases[] = {
        {"ab        c", edit_use_tabs | edit_optimal_fill, "ab\t  c"}, // the run up to its tab stop only
        {std::string(20, ' ') + "z", edit_use_tabs | edit_optimal_fill, "\t\t    z"},
        {"x = \"          \";", edit_use_tabs | edit_optimal_fill, "x = \"          \";"},
        {"ab        c", edit_use_tabs, "ab        c"},
        {"ab        c", edit_optimal_fill, "ab        c"},
        {"a" + tab_of(7) + "b   ", edit_use_tabs, "a\tb"},
        {"trailing  \t\v", 0, "trailing"},
        {"a\vb", 0, "a b"}, // a filler without its TAB is a blank
    };
    for (const auto &c : cases) {
        text({c.line, "next"}, 64);
        o.flags |= c.flags;
        EXPECT_EQ(written(0, 0, 1, 0), c.out + "\n") << c.line;
        EXPECT_EQ(line(0), c.line); // the text itself is left as it is
    }
    text({"one", "two"}, 64);
    o.flags |= edit_crlf;
    EXPECT_EQ(written(0, 1, 1, 2), "ne\r\ntw");
}

TEST_F(text_test, painting_shows_tabs_as_blanks_and_the_block_over_lines)
{
    text({"a" + tab_of(7) + "b", "second", "third"}, 64, 32, 3, 12);
    o.flags |= edit_use_tabs;
    key(k_right);
    key(k_down, shift);
    edit_paint();
    std::string row1;
    for (unsigned x = 0; x < 12; x++) row1 += char(screen_get_char(x, 1));
    EXPECT_EQ(row1, "a       b   ");
    EXPECT_EQ(screen_get_attribute(0, 1), 0x1F);
    EXPECT_EQ(screen_get_attribute(1, 1), block.palette.background[6]);
    EXPECT_EQ(screen_get_attribute(11, 1), block.palette.background[6]);
    EXPECT_EQ(screen_get_attribute(0, 2), block.palette.background[6]);
    EXPECT_EQ(screen_get_attribute(1, 2), 0x1F);
    EXPECT_EQ(screen_get_char(0, 3), 't');
}

} // namespace
