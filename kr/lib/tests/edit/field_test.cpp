// The edit object as a dialog field: one line in a buffer, scrolled in
// its cells, with a selection and the clipboard.
#include <cstring>

#include "edit_fixture.h"
#include "input.h"
#include "screen.h"
#include "talmora/bios_data.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// Key words as BIOS INT 16h returns them: scan code in the high byte, character in the low one.
// Backspace is 0x0E08, and keys without a character, such as the arrows, have 0 below.
constexpr uint16_t k_left = 0x4B00, k_right = 0x4D00, k_home = 0x4700, k_end = 0x4F00, k_bs = 0x0E08, k_del = 0x5300,
                   k_esc = 0x011B, k_enter = 0x1C0D, k_pad_enter = 0xE00D, k_tab = 0x0F09, k_up = 0x4800,
                   k_down = 0x5000, k_ctrl_c = 0x2E03, k_ctrl_v = 0x2F16, k_ctrl_x = 0x2D18, k_ctrl_right = 0x7400,
                   k_ctrl_left = 0x7300, k_alt_o = 0x1800, k_f1 = 0x3B00;
constexpr uint8_t shift = bios::shift_left;

using field_test = edit_test;

TEST_F(field_test, typing_scrolls_the_text_through_its_cells)
{
    field("", 32, 10);
    EXPECT_EQ(type("abcdefghijklmno"), edit_done);
    EXPECT_EQ(field_value(), "abcdefghijklmno");
    EXPECT_TRUE(o.flags & edit_modified);
    // After 15 characters the cursor stands at text column 15. Held in the last of 10 cells, cell
    // 9, it leaves column 6 as the first one shown.
    EXPECT_EQ(o.first_column, 6);
    EXPECT_EQ(o.cursor_column, 9);
    EXPECT_EQ(key(k_home), edit_done);
    EXPECT_EQ(o.first_column + o.cursor_column, 0);
    EXPECT_EQ(key(k_left), edit_refused);
    EXPECT_EQ(key(k_end), edit_done);
    EXPECT_EQ(o.first_column, 6);
    EXPECT_EQ(o.cursor_column, 9);
    EXPECT_EQ(key(k_right), edit_refused); // behind the last character
    // Three Rights from Home reach column 3; Del takes the "d" there and Backspace the "c" before
    // it, which leaves the cursor at column 2.
    EXPECT_EQ(keys({k_home, k_right, k_right, k_right, k_del, k_bs}), edit_done);
    EXPECT_EQ(field_value(), "abefghijklmno");
    EXPECT_EQ(edit_text_column(), 2u);
}

TEST_F(field_test, keys_that_leave_the_field_change_nothing)
{
    for (uint16_t k : {k_up, k_down, k_enter, k_pad_enter, k_tab, k_esc, k_alt_o, k_f1}) {
        // A fresh field for each key also resets the flags, so edit_modified can only come from
        // the key under test.
        field("abc", 16, 10);
        EXPECT_EQ(key(k), edit_leave) << std::hex << k;
        EXPECT_EQ(field_value(), "abc");
        EXPECT_FALSE(o.flags & edit_modified);
    }
    // The loop hands the key back.
    field("", 16, 10);
    // INT 16h function 05h puts the key in CX into the keyboard buffer, from where the loop reads
    // it as if it had been typed.
    auto push = [](uint16_t k) {
        dos::regs r;
        r.ax = 0x0500;
        r.cx = k;
        machine::call_interrupt(0x16, r);
    };
    // "a" and "b" with their scan codes, then Tab. The leaving key must come last, as the loop
    // goes on reading until it gets one.
    for (uint16_t k : {uint16_t(0x1E61), uint16_t(0x3062), k_tab}) push(k);
    EXPECT_EQ(edit_line_loop(), k_tab);
    EXPECT_EQ(field_value(), "ab");
    EXPECT_EQ(o.length, 2);
}

TEST_F(field_test, a_full_line_is_refused_with_its_message)
{
    // Tried at the start, in the middle and behind the last character, since inserting and
    // appending must both refuse. Seven characters and the NUL already take all 8 bytes.
    for (unsigned at : {0u, 3u, 7u}) {
        field("abcdefg", 8, 10); // line size - 1 characters
        edit_set_text_column(at);
        // Boxes pile up over the passes; without this the count of one would fail on the second.
        boxes.clear();
        EXPECT_EQ(key('x'), edit_refused);
        EXPECT_EQ(field_value(), "abcdefg");
        EXPECT_EQ(edit_text_column(), at);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "Line too long, was truncated");
    }
}

TEST_F(field_test, a_selection_is_replaced_by_a_character_and_dropped_by_backspace)
{
    field("hello world", 32, 20);
    key(k_end);
    // Five steps left from column 11 select "world". The block runs from column 6 up to, but not
    // including, column 11.
    for (int i = 0; i < 5; i++) key(k_left, shift);
    EXPECT_EQ(o.block_start_column, 6);
    EXPECT_EQ(o.block_end_column, 11);
    key(k_right, shift); // from the block's start: it shrinks
    EXPECT_EQ(o.block_start_column, 7);
    EXPECT_EQ(o.block_end_column, 11);
    // The block now covers "orld", so the typed character takes the place of those four and the
    // "w" stays.
    EXPECT_EQ(key('X'), edit_done);
    EXPECT_EQ(field_value(), "hello wX");
    EXPECT_TRUE(edit_block_empty());

    field("hello world", 32, 20);
    key(k_end);
    for (int i = 0; i < 5; i++) key(k_left, shift);
    // Backspace only drops the selection and then works as usual: the cursor is at column 6, so
    // the blank at column 5 goes and "world" stays.
    EXPECT_EQ(key(k_bs), edit_done);
    EXPECT_EQ(field_value(), "helloworld");
    EXPECT_TRUE(edit_block_empty());

    // Shift-Left past the block's start turns it round.
    field("abcdef", 32, 20);
    key(k_home);
    keys({k_right, k_right, k_right});
    // The block is anchored at column 3. One step right makes it 3 to 4, and three steps left
    // bring the cursor to 1, so the anchor becomes the end: 1 to 3.
    keys({k_right, k_left, k_left, k_left}, shift);
    EXPECT_EQ(o.block_start_column, 1);
    EXPECT_EQ(o.block_end_column, 3);
    // Del without Shift deletes the block.
    EXPECT_EQ(key(k_del), edit_done);
    EXPECT_EQ(field_value(), "adef");
}

TEST_F(field_test, copy_cut_and_paste)
{
    field("hello world", 32, 20);
    key(k_end);
    for (int i = 0; i < 5; i++) key(k_left, shift);
    EXPECT_EQ(key(k_ctrl_c), edit_done);
    EXPECT_TRUE(edit_block_empty());
    ASSERT_NE(clipboard_paste(), nullptr);
    EXPECT_STREQ(clipboard_paste(), "world");
    key(k_home);
    EXPECT_EQ(key(k_ctrl_v), edit_done);
    EXPECT_EQ(field_value(), "worldhello world");
    EXPECT_EQ(edit_text_column(), 0u); // back where the paste began
    // This relies on the paste having left the cursor at column 0: the two steps select "wo",
    // which the cut moves to the clipboard in place of "world".
    keys({k_right, k_right}, shift);
    EXPECT_EQ(key(k_ctrl_x), edit_done);
    EXPECT_EQ(field_value(), "rldhello world");
    EXPECT_STREQ(clipboard_paste(), "wo");
}

TEST_F(field_test, a_paste_stops_at_the_first_control_character)
{
    // The control character and all that follows are dropped, yet the paste still reports
    // edit_done. In "x\x1by" the escape ends before "y", which is no hex digit.
    struct {
        const char *clip, *value;
    } cases[] = {{"ab\tcd", "ab"}, {"one\ntwo", "one"}, {"x\x1by", "x"}, {"plain", "plain"}};
    for (const auto &c : cases) {
        field("", 32, 20);
        clipboard_copy(c.clip, unsigned(std::strlen(c.clip)));
        EXPECT_EQ(key(k_ctrl_v), edit_done) << c.clip;
        EXPECT_EQ(field_value(), c.value);
    }
    // A field whose item takes control characters types them.
    field("", 32, 20);
    // Set after field(), which builds the object anew and would clear the flags.
    o.flags |= edit_keep_controls | edit_show_tabs;
    clipboard_copy("ab\tcd", 5);
    key(k_ctrl_v);
    EXPECT_EQ(field_value(), "ab\tcd");
}

TEST_F(field_test, word_moves)
{
    field("one two_three, four", 64, 40);
    // Stops are the starts of words, and the end of the text at 19. The underscore belongs to its
    // word, so nothing stops at 8; the comma and blank are skipped to reach 15.
    unsigned right[] = {4, 15, 19}, left[] = {15, 4, 0};
    for (unsigned c : right) {
        key(k_ctrl_right);
        EXPECT_EQ(edit_text_column(), c);
    }
    for (unsigned c : left) {
        key(k_ctrl_left);
        EXPECT_EQ(edit_text_column(), c);
    }
    // Far right in a narrow field, the text scrolls to keep the target in view.
    field("aaaaaaaaaaaa bbbbbbbbbbbb cc", 64, 10);
    key(k_ctrl_right);
    key(k_ctrl_right);
    // The words start at 0, 13 and 26. With the cursor in cell 9, the field has scrolled to first
    // column 17.
    EXPECT_EQ(edit_text_column(), 26u);
    EXPECT_EQ(o.cursor_column, 9);
}

TEST_F(field_test, painting_shows_the_fill_the_block_and_the_cursor)
{
    field("abc", 16, 8);
    // Right moves to column 1 and Shift-Right selects "b" alone. The field starts at x 10, so the
    // block is the cell at 11 and the cursor ends up at 12.
    key(k_right);
    key(k_right, shift);
    edit_paint();
    std::string chars;
    for (unsigned x = 10; x < 18; x++) chars += char(screen_get_char(x, 5));
    EXPECT_EQ(chars, "abc\xfa\xfa\xfa\xfa\xfa");
    EXPECT_EQ(screen_get_attribute(10, 5), 0x1F);
    EXPECT_EQ(screen_get_attribute(11, 5), block.palette.background[6]);
    EXPECT_EQ(screen_get_attribute(12, 5), 0x1F);
    EXPECT_NE(screen_get_char(18, 5), 0xFA); // nothing past the field's cells
    const bios::data_area &d = bios::data();
    // The BIOS keeps the cursor's row in the high byte and its column in the low one.
    EXPECT_EQ(d.cursor[0], uint16_t(5 << 8 | 12));
    EXPECT_EQ(d.cursor_shape, 0x0607);
}

} // namespace
