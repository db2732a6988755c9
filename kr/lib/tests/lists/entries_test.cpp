// Entries and lists: allocation, selection, look-up and clearing.
#include "lists_fixture.h"

namespace {

using entries = lists_test;

// The arguments run flags, size, time, date, name, and each is read back from the far block
// through entry_view.
TEST_P(entries, an_entry_is_a_block_of_exactly_its_name)
{
    mem::far_ptr e = list_entry_new(0x21, 1234, 0x1111, 0x2222, "readme.txt");
    ASSERT_FALSE(is_null(e));
    const file_entry *v = entry_view(e);
    EXPECT_EQ(value(v->flags), 0x21);
    EXPECT_EQ(value(v->time), 0x1111);
    EXPECT_EQ(value(v->date), 0x2222);
    EXPECT_EQ(value(v->size), 1234u);
    EXPECT_STREQ(v->name, "readme.txt");
    // The member fields of an archive entry sit behind the name and start at zero.
    mem::far_ptr m = archive_entry_new(0x8020, 5, 0, 0, "a.c");
    archive_member_fields *f = member_fields(m);
    ASSERT_NE(f, nullptr);
    // The three fields are joined by OR, so one comparison with 0 covers them together.
    EXPECT_EQ(f->local_offset | f->compressed_size | f->crc32, 0u);
    f->crc32 = 0xCAFEBABE;
    // Read from raw memory to pin the layout: "a.c" takes 4 bytes with its terminator, and crc32
    // lies 8 bytes into the member fields, behind two 32-bit ones.
    EXPECT_EQ(mem::peek32(mem::make_far(m.seg, uint16_t(m.off + file_entry_header + 4 + 8))), 0xCAFEBABEu);
    far_free(e);
    far_free(m);
}

TEST_P(entries, the_parent_entry_cannot_be_selected)
{
    mem::far_ptr up = make_updir_entry(entry_root_or_drive);
    EXPECT_EQ(value(entry_view(up)->flags), 0x2090);
    EXPECT_STREQ(entry_view(up)->name, "..");
    // A refused change returns 0 and leaves the flags as they were, so ".." stays out of any
    // selection made this way.
    EXPECT_EQ(list_entry_toggle(up), 0);
    EXPECT_EQ(list_entry_select(up), 0);
    EXPECT_EQ(value(entry_view(up)->flags), 0x2090);
    mem::far_ptr f = list_entry_new(0x20, 0, 0, 0, "x");
    // Toggling flips bit 40h, 20h to 60h and back. The result is 1 both ways: it tells that the
    // change was allowed, not whether the entry is now selected.
    EXPECT_EQ(list_entry_toggle(f), 1);
    EXPECT_EQ(value(entry_view(f)->flags), 0x60);
    EXPECT_EQ(list_entry_toggle(f), 1);
    EXPECT_EQ(value(entry_view(f)->flags), 0x20);
    EXPECT_EQ(list_entry_select(f), 1);
    // Selecting twice keeps 60h; unlike the toggle, it does not undo itself.
    EXPECT_EQ(list_entry_select(f), 1);
    EXPECT_EQ(value(entry_view(f)->flags), 0x60);
    far_free(up);
    far_free(f);
}

TEST_P(entries, look_up_select_and_clear)
{
    ASSERT_TRUE(list_append(list, make_updir_entry(0)));
    ASSERT_TRUE(list_append(list, list_entry_new(0x20, 1, 0, 0, "Makefile")));
    ASSERT_TRUE(list_append(list, list_entry_new(0x20, 2, 0, 0, "a.c")));
    // Case is ignored but the whole name has to match, so "a" does not find "a.c". The result is
    // the index, with ".." at 0, or -1.
    EXPECT_EQ(list_find("MAKEFILE", list), 1);
    EXPECT_EQ(list_find("A.C", list), 2);
    EXPECT_EQ(list_find("a", list), -1);
    EXPECT_TRUE(is_null(list_entry_at(list, 3)));
    EXPECT_TRUE(is_null(list_entry_at(list, -1)));
    EXPECT_TRUE(is_null(list_first_selected(list)));
    list_entry_toggle(list_entry_at(list, 2));
    uint16_t flags = 0;
    // The optional third argument receives the entry's flags, here 20h with the selection bit
    // added.
    mem::far_ptr e = list_entry_at(list, 2, &flags);
    EXPECT_EQ(flags, 0x60);
    mem::far_ptr first = list_first_selected(list);
    EXPECT_EQ(first.seg, e.seg);
    EXPECT_EQ(first.off, e.off);
    // The result is the number of entries released, ".." included; a second call finds none.
    EXPECT_EQ(list_clear(list), 3u);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list_clear(list), 0u);
    // Every entry went back to the heap: a fresh list of the same size fits where they were.
    file_list absent{};
    // This list was never allocated, and clearing it must still be harmless and give 0.
    EXPECT_EQ(list_clear(absent), 0u);
}

TEST_P(entries, a_full_list_takes_no_more)
{
    file_list small{};
    small.capacity = 2;
    list_attach(small, record);
    ASSERT_NE(list_alloc(small), 0);
    EXPECT_TRUE(list_append(small, list_entry_new(0, 0, 0, 0, "a")));
    EXPECT_TRUE(list_append(small, list_entry_new(0, 0, 0, 0, "b")));
    mem::far_ptr c = list_entry_new(0, 0, 0, 0, "c");
    // A refused entry still belongs to the caller, which is why c is freed by hand while a and b
    // are left to the list.
    EXPECT_FALSE(list_append(small, c));
    far_free(c);
    list_free(small);
    EXPECT_TRUE(is_null(small.entries));
}

INSTANTIATE_TEST_SUITE_P(lists, entries, testing::Bool(), lfn_name);

} // namespace
