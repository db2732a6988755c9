// Loading a dialog into one far block, unpacking its planes, painting its
// items by type, the check-box bits, and closing it.
#include "dialog_fixture.h"

namespace {

std::vector<uint8_t> item(uint16_t flags, uint8_t size, uint8_t hotkey, window_rect r)
{
    return {uint8_t(flags), uint8_t(flags >> 8), size, hotkey, r.x, r.y, r.cols, r.rows};
}

TEST_F(dialog_test, a_setup_sized_dialog_fills_its_block_in_order)
{
    // 27 x 7 with a shadow and two items without data: 16 + 32 + 378 + 39.
    test_template tt(
        465, window_shadow | window_movable, {26, 9, 27, 7},
        {item(item_push_button, 0, 'Y', {4, 5, 7, 1}), item(item_push_button | item_cancel, 0, 'N', {15, 5, 6, 1})},
        {0xF0, 100, 0x70, 0xF0, 200, 0x30, /* characters */ 'A', 0xF0, 0, 0xFA});
    dialog_object *d = dialog_load(tt.t);
    ASSERT_NE(d, nullptr);
    const mem::far_ptr block = far_of(d);
    // The heap block holds at least 465 bytes with its 4-byte header.
    EXPECT_GE(mem::peek16(mem::make_far(block.seg, 0)) * 16u, 465u + 4u);
    EXPECT_EQ(d->flags, window_shadow | window_movable | window_open_flag | window_own_buffer | window_free_block);
    EXPECT_EQ(d->count, 2);
    EXPECT_EQ(mem::linear(d->items), mem::linear(block) + 16);
    EXPECT_EQ(mem::linear(d->buffer), mem::linear(block) + 48);
    dialog_item *items = dialog_items(*d);
    EXPECT_EQ(items[1].flags, item_push_button | item_cancel);
    EXPECT_EQ(items[1].hotkey, 'N');
    EXPECT_EQ(items[1].rect.x, 15);
    EXPECT_TRUE(is_null(items[0].data));
    EXPECT_EQ(items[0].procedure, 0u);
    // The run of 200 stops at the plane's end (189 cells) and the character
    // plane starts right behind it; a count of 0 fills the rest.
    const bios::cell *cells = dialog_buffer(*d);
    EXPECT_EQ(cells[99].attr, 0x70);
    EXPECT_EQ(cells[100].attr, 0x30);
    EXPECT_EQ(cells[188].attr, 0x30);
    EXPECT_EQ(cells[0].ch, 'A');
    EXPECT_EQ(cells[1].ch, 0xFA);
    EXPECT_EQ(cells[188].ch, 0xFA);
    EXPECT_EQ(cells[189].ch, 0); // the shadow bytes stay zero
    // Not shown yet: the screen is untouched.
    EXPECT_EQ(screen_get_char(26, 9), uint8_t('A' + (9 * 80 + 26) % 26));
    dialog_close(d);
}

TEST_F(dialog_test, checkbox_bits_follow_the_items)
{
    dialog_item items[7] = {};
    for (dialog_item &it : items) it.flags = item_check_box;
    for (unsigned k : {0u, 2u, 6u}) items[k].flags |= item_ticked;
    EXPECT_EQ(checkbox_bits_read(items, 7, item_ticked), 0x45u);
    checkbox_bits_write(items, 7, item_ticked, 0x1A);
    EXPECT_EQ(checkbox_bits_read(items, 7, item_ticked), 0x1Au);
    EXPECT_EQ(items[0].flags, item_check_box);
    EXPECT_EQ(items[1].flags, item_check_box | item_ticked);
}

} // namespace
