// Line stores and the near heap: capacities, expanded memory through the
// shared window, the one far-memory editor, and how many editors fit.
#include <cstring>
#include <string>

#include "editor_fixture.h"
#include "ems.h"

namespace {

using store_test = editor_test;

// Line i holds "line i", so a line read from a wrong page is seen at once. Without final_end, n
// lines of text make n editor lines; a closing line feed would add an empty one.
std::string numbered_lines(unsigned n, bool final_end)
{
    std::string s;
    for (unsigned i = 0; i < n; i++) s += "line " + std::to_string(i) + (i + 1 < n || final_end ? "\n" : "");
    return s;
}

TEST_F(store_test, capacities)
{
    struct sample {
        unsigned line_size, pages, lines;
    };
    // A 16K page holds 64 slots of 256 bytes, so 64 pages give 4096. Seven pages have 448 slots
    // but count as 256 lines, and three with 192 count as none: at this slot size a remainder
    // under 256 is dropped.
    const sample samples[] = {
        {256, 64, 4096},    {256, 16, 1024}, {128, 16, 2048},
        {1024, 16, 256},    {256, 7, 256},   {256, 1024, 65535}, // 65,536 would not fit the count
        {128, 1024, 65535}, {256, 3, 0},
    };
    for (const sample &s : samples)
        EXPECT_EQ(store_capacity(s.line_size, s.pages), s.lines) << s.line_size << " " << s.pages;
}

TEST_F(store_test, expanded_memory_holds_4096_lines_with_64_pages)
{
    start(128);
    block.editor_options = 0;
    block.editor_ems_pages = 64;
    write("BIG.TXT", numbered_lines(4096, false));
    edit_object *o = open("BIG.TXT");
    ASSERT_NE(o, nullptr) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_TRUE(o->flags & edit_store_ems);
    EXPECT_EQ(o->capacity, 4096);
    EXPECT_EQ(o->line_count, 4096);
    EXPECT_EQ(ems_pages(), 64); // 128 less the 64 taken
    // Lines of different pages, back and forth through the one window.
    EXPECT_EQ(line(*o, 4095), "line 4095");
    EXPECT_EQ(line(*o, 0), "line 0");
    EXPECT_EQ(line(*o, 2048), "line 2048");
    ASSERT_EQ(editor_save(*o), 0);
    EXPECT_EQ(read("BIG.TXT"), numbered_lines(4096, false));
    editor_close_all();
    EXPECT_EQ(ems_pages(), 128);

    // One line above the capacity: the load must refuse the whole file rather than cut it.
    write("BIG.TXT", numbered_lines(4097, false));
    EXPECT_EQ(open("BIG.TXT"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"File too big, no more memory"});
    EXPECT_EQ(ems_pages(), 128); // the refused editor's pages are given back
}

TEST_F(store_test, only_the_pages_a_clamped_capacity_fills_are_taken)
{
    start(2048);
    block.editor_options = 0;
    block.editor_ems_pages = 2048;
    block.editor_slot_exponent = 0; // 128-byte slots: 65,535 lines fill 512 pages
    write("T.TXT", "x\n");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr) << (boxes.empty() ? "" : boxes[0]);
    EXPECT_EQ(o->capacity, 65535);
    // A page holds 128 slots of 128 bytes, and 65,535 / 128 is just under 512, so the rest of the
    // 2048 pages stays free.
    EXPECT_EQ(ems_pages(), 2048 - 512);
}

TEST_F(store_test, far_memory_holds_1024_lines_and_one_editor)
{
    // No start() here: SetUp gave the machine no EMS pages, so the store goes to far memory.
    block.editor_options = 0;
    write("A.TXT", numbered_lines(1024, false));
    edit_object *a = open("A.TXT");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->flags & edit_store_ems);
    EXPECT_EQ(a->capacity, 1024);
    EXPECT_EQ(line(*a, 1023), "line 1023");
    EXPECT_EQ(open("A.TXT"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Not enough space"});
    EXPECT_EQ(editor_count(), 1u);
    editor_close_all();
    boxes.clear();
    write("B.TXT", numbered_lines(1025, false));
    EXPECT_EQ(open("B.TXT"), nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"File too big, no more memory"});
    // The refused editor's block went back: another editor fits.
    EXPECT_NE(open("A.TXT"), nullptr);
}

TEST_F(store_test, editors_are_linked_in_the_order_they_were_opened)
{
    start(64);
    block.editor_ems_pages = 8;
    for (const char *n : {"A.TXT", "B.TXT", "C.TXT"}) write(n, n);
    edit_object *a = open("A.TXT"), *b = open("B.TXT"), *c3 = open("C.TXT");
    ASSERT_TRUE(a && b && c3);
    edit_object *first = nullptr, *last = nullptr;
    editor_ring_ends(&first, &last);
    EXPECT_EQ(first, a);
    EXPECT_EQ(last, c3);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(c3->previous, b);
    EXPECT_EQ(current_editor, c3);
    // Closing the current editor hands over to the one before it, and the neighbour's link becomes
    // null where the list now ends.
    editor_close(*c3);
    EXPECT_EQ(current_editor, b);
    EXPECT_EQ(b->next, nullptr);
    editor_close(*a);
    EXPECT_EQ(b->previous, nullptr);
    EXPECT_EQ(editor_count(), 1u);
}

TEST_F(store_test, the_near_heap_holds_about_a_hundred_editors_and_reuses_freed_blocks)
{
    std::vector<void *> blocks;
    while (void *p = heap_alloc(sizeof(edit_object))) blocks.push_back(p);
    EXPECT_GE(blocks.size(), 60u);
    EXPECT_LE(blocks.size(), near_heap_bytes / sizeof(edit_object));
    heap_free(blocks[3]);
    heap_free(blocks[4]);
    // The blocks were freed as 3, then 4, and have to come back in that order, so the one freed
    // last is not the first to go out.
    EXPECT_EQ(heap_alloc(sizeof(edit_object)), blocks[3]);
    EXPECT_EQ(heap_alloc(sizeof(edit_object)), blocks[4]);
    EXPECT_EQ(heap_alloc(sizeof(edit_object)), nullptr);
    // Blocks 3 and 4 were handed out again at their old addresses, so the list still names each
    // block once.
    for (void *p : blocks) heap_free(p);
    // All given back: one block as large as the whole heap less its heads fits again.
    EXPECT_NE(heap_alloc(near_heap_bytes - 16), nullptr);
}

} // namespace
