// "Operation Filters": what it shows, and what Ok, Clear and Cancel leave in the filter.
#include <cstring>

#include "talmora/machine.h"
#include "filter.h"
#include "lists_fixture.h"
#include "tpl_operation_filters.h"

namespace {

// Loads the filter dialog over a record, fills or reads its fields directly, and calls the finish
// or clear step itself; just the last test runs the dialog whole, with keys typed ahead. Values
// pass from the record to the item texts and boxes on loading, and back to the record on
// finishing. The global active_filter shows whether a filter is in force afterwards.
struct filter_dialog_test : lists_test {
    filter_record f{};
    dialog_object *d = nullptr;
    void TearDown() override
    {
        // Closes whatever a test left open, also after a failed assertion; a test that closes the
        // dialog itself sets d to null first.
        if (d) dialog_close(d);
        // The pointer may refer to f, which dies with this fixture.
        active_filter = nullptr;
        lists_test::TearDown();
    }
    dialog_item &at(unsigned k) { return dialog_items(*d)[k]; }
    std::string text(unsigned k)
    {
        const char *p = item_text(at(k));
        // The marker keeps an item that has no text buffer apart from a field that is merely
        // empty.
        return p ? p : "(none)";
    }
    void type(unsigned k, const char *t) { std::strcpy(item_text(at(k)), t); }
    // Six consecutive items from read_only on give one bit each, the first box in bit 0.
    uint32_t boxes() { return checkbox_bits_read(&at(operation_filters_read_only), 6, item_ticked); }
};

// A packed DOS date: years since 1980 from bit 9, month from bit 5, day in the low bits. Here 23
// << 9 | 2 << 5 | 1 = 2E41h.
constexpr uint16_t date_2003_02_01 = (2003 - 1980) << 9 | 2 << 5 | 1;

TEST_P(filter_dialog_test, the_fields_show_the_filter_and_empty_for_zero)
{
    f.smallest_size = 65536;
    f.earliest_date = date_2003_02_01;
    f.attribute_mask = 0xFFFF & ~0x02;
    std::strcpy(f.include, "*.c *.h");
    active_filter = &f;
    d = filter_dialog_load(f, {});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(active_filter, nullptr); // none while the dialog is built
    EXPECT_EQ(text(operation_filters_above), "65536");
    EXPECT_EQ(text(operation_filters_below), "");
    EXPECT_EQ(text(operation_filters_after), "01.02.03");
    EXPECT_EQ(text(operation_filters_before), "");
    EXPECT_EQ(text(operation_filters_include), "*.c *.h");
    EXPECT_EQ(text(operation_filters_exclude), "");
    // The mask FFFDh lacks bit 02h, so of the six boxes 3Fh the second is left unticked.
    EXPECT_EQ(boxes(), 0x3Du);
    EXPECT_NE(at(operation_filters_volid).flags & item_disabled, 0);
    EXPECT_NE(at(operation_filters_directory).flags & item_disabled, 0);
    // The picture carries the values: the Above field on the dialog's buffer.
    const bios::cell *cells = dialog_buffer(*d);
    const dialog_item &above = at(operation_filters_above);
    std::string shown;
    // Item positions are relative to the dialog, so the cell index needs the dialog's own width
    // and no screen offset.
    for (unsigned i = 0; i < 5; ++i) shown += char(cells[above.rect.y * d->rect.cols + above.rect.x + i].ch);
    EXPECT_EQ(shown, "65536");
}

TEST_P(filter_dialog_test, ok_takes_what_was_typed)
{
    d = filter_dialog_load(f, {});
    ASSERT_NE(d, nullptr);
    type(operation_filters_include, "*.txt");
    type(operation_filters_exclude, "~*");
    type(operation_filters_after, "01.02.03");
    type(operation_filters_before, "31.12.99");
    type(operation_filters_above, "100");
    type(operation_filters_below, "1F"); // letters: hexadecimal
    checkbox_bits_write(&at(operation_filters_read_only), 6, item_ticked, 0x21);
    // The result passed on is the item's index plus 1, which leaves 0 to mean that the dialog was
    // cancelled.
    filter_dialog_finish(d, f, int(operation_filters_ok) + 1);
    EXPECT_EQ(active_filter, &f);
    EXPECT_STREQ(f.include, "*.txt");
    EXPECT_STREQ(f.exclude, "~*");
    EXPECT_EQ(value(f.earliest_date), date_2003_02_01);
    // Two-digit years are split between centuries: 99 is read as 1999, while 03 above is 2003.
    EXPECT_EQ(value(f.latest_date), (1999 - 1980) << 9 | 12 << 5 | 31);
    EXPECT_EQ(value(f.smallest_size), 100u);
    EXPECT_EQ(value(f.largest_size), 0x1Fu);
    // The boxes fill the low six bits and the bits above stay set: FFC0h | 21h = FFE1h.
    EXPECT_EQ(value(f.attribute_mask), 0xFFE1);
    // A date that is no date is no bound.
    type(operation_filters_after, "32.13.03");
    // Finishing reads the fields but leaves the dialog open, so it can be done again on the same
    // object; the earlier bound is then overwritten by 0.
    filter_dialog_finish(d, f, int(operation_filters_ok) + 1);
    EXPECT_EQ(value(f.earliest_date), 0);
}

TEST_P(filter_dialog_test, clear_empties_the_fields_and_ticks_every_box)
{
    f.smallest_size = 5;
    f.latest_date = date_2003_02_01;
    std::strcpy(f.exclude, "*.bak");
    d = filter_dialog_load(f, {});
    ASSERT_NE(d, nullptr);
    // Clearing resets the record as well as the fields, without waiting for Ok.
    filter_dialog_clear(d, f);
    EXPECT_EQ(text(operation_filters_above), "");
    EXPECT_EQ(text(operation_filters_before), "");
    EXPECT_EQ(text(operation_filters_include), "*.*");
    EXPECT_EQ(text(operation_filters_exclude), "");
    EXPECT_EQ(boxes(), 0x3Fu);
    EXPECT_EQ(value(f.attribute_mask), 0xFFFF);
    EXPECT_EQ(value(f.smallest_size | f.latest_date), 0u);
    EXPECT_STREQ(f.include, "*.*");
    EXPECT_STREQ(f.exclude, "");
}

TEST_P(filter_dialog_test, cancel_leaves_no_filter_but_keeps_the_masks)
{
    active_filter = &f;
    f.smallest_size = 7;
    d = filter_dialog_load(f, {});
    ASSERT_NE(d, nullptr);
    type(operation_filters_include, "*.new");
    type(operation_filters_above, "99");
    filter_dialog_finish(d, f, 0);
    EXPECT_EQ(active_filter, nullptr);
    // The masks are copied back even on cancel, but the typed 99 is not: the size keeps its 7.
    EXPECT_STREQ(f.include, "*.new");
    EXPECT_EQ(value(f.smallest_size), 7u);
}

TEST_P(filter_dialog_test, the_caller_keys_and_the_help_go_with_the_dialog)
{
    // Stands in for a caller's key table; the test looks at the address, not at the contents.
    const mem::far_ptr keys = far_malloc(16);
    d = filter_dialog_load(f, keys);
    ASSERT_NE(d, nullptr);
    const dialog_item &last = at(operation_filters_cancel);
    EXPECT_NE(last.flags & item_key_table, 0);
    EXPECT_EQ(last.data.seg, keys.seg);
    EXPECT_EQ(last.data.off, keys.off);
    EXPECT_NE(d->flags & window_help, 0);
    // Closed before the keys are freed, since the last item points at that block; the null keeps
    // TearDown from closing it again.
    dialog_close(d);
    d = nullptr;
    far_free(keys);
    // A whole run returns 1 and leaves the help routines as they were.
    const unsigned depth = help_depth;
    dos::regs esc;
    esc.ax = 0x0500; // Esc typed ahead
    esc.cx = 0x011B;
    // Function 05h of int 16h puts CX into the keyboard buffer, so the run finds Esc waiting and
    // ends by itself.
    machine::call_interrupt(0x16, esc);
    EXPECT_EQ(filter_dialog(f, {}), 1);
    EXPECT_EQ(help_depth, depth);
    // F1 shows the filter's help topic.
    static uint16_t shown;
    shown = 0;
    help_topic_viewer = [](uint16_t offset) {
        shown = offset;
        return 1;
    };
    // F1 goes in first, because the Esc behind it ends the dialog.
    for (uint16_t key : {uint16_t(0x3B00), uint16_t(0x011B)}) {
        dos::regs typed;
        typed.ax = 0x0500;
        typed.cx = key;
        machine::call_interrupt(0x16, typed);
    }
    EXPECT_EQ(filter_dialog(f, {}), 1);
    EXPECT_EQ(shown, 12983);
    // The viewer is global and would otherwise stay in place for later tests.
    help_topic_viewer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(lists, filter_dialog_test, testing::Bool(), lfn_name);

} // namespace
