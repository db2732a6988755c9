// The far heap inside the program's DOS block.
#include "dos_fixture.h"
#include "talmora/mcb_record.h"

namespace {

uint16_t block_size() { return mcb::size_of(mcb::header_of(psp_segment)); }

struct far_heap : testing::Test {
    void SetUp() override { start_program(); }
};

TEST_F(far_heap, blocks_and_the_program_block)
{
    const uint16_t image = block_size();
    mem::far_ptr zero = far_malloc(0);
    ASSERT_FALSE(is_null(zero));
    EXPECT_EQ(zero.seg, end_of_program);
    EXPECT_EQ(zero.off, 4);
    EXPECT_EQ(mem::peek16(mem::make_far(zero.seg, 0)), 1); // header only
    mem::far_ptr a = far_malloc(100);                      // 7 paragraphs
    mem::far_ptr b = far_malloc(1000);
    ASSERT_FALSE(is_null(a) || is_null(b));
    EXPECT_EQ(a.seg, zero.seg + 1);
    EXPECT_EQ(b.seg, a.seg + 7);
    // The block ends one paragraph past the end marker.
    EXPECT_EQ(uint32_t(psp_segment) + block_size(), uint32_t(heap_end) + 1);
    EXPECT_GT(block_size(), image);
    uint8_t *bytes = mem::at(b, 1000);
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, 0xAB, 1000);
    // Freeing the last block hands its memory back to DOS.
    const uint16_t before = block_size();
    far_free(b);
    EXPECT_EQ(block_size(), before - (1000 + 4 + 15) / 16);
    EXPECT_EQ(heap_end, b.seg);
    // A freed inner block is reused.
    far_free(zero);
    mem::far_ptr again = far_malloc(10);
    EXPECT_EQ(again.seg, zero.seg);
    far_free(again);
    far_free(a);
    EXPECT_EQ(block_size(), end_of_program + 1 - psp_segment);
}

TEST_F(far_heap, a_freed_block_is_found_after_the_heap_grew)
{
    const mem::far_ptr a = far_malloc(1000), b = far_malloc(100); // 63 and 7 paragraphs
    far_free(a);
    const mem::far_ptr big = far_malloc(2000); // does not fit in a's place: the heap grows
    EXPECT_GT(big.seg, b.seg);
    // The next one is searched for through the chain, and fits in a's place.
    const mem::far_ptr small = far_malloc(100);
    EXPECT_EQ(small.seg, a.seg);
    const mem::far_ptr next = far_malloc(100); // the rest of a's place
    EXPECT_EQ(next.seg, a.seg + 7);
}

TEST_F(far_heap, free_ignores_what_is_not_a_used_block)
{
    mem::far_ptr a = far_malloc(100), b = far_malloc(100), c = far_malloc(100);
    ASSERT_FALSE(is_null(c));
    std::memset(mem::at(b, 100), 0x5A, 100);
    const uint16_t size = block_size();
    far_free(mem::make_far(0x0100, 4));              // outside the heap
    far_free(mem::make_far(uint16_t(b.seg + 2), 4)); // into a block
    EXPECT_EQ(std::string(reinterpret_cast<char *>(mem::at(b, 100)), 100), std::string(100, 0x5A));
    far_free(a);
    far_free(a); // twice
    EXPECT_EQ(block_size(), size);
    // a and b merge into one block for x; b's old header now lies inside x.
    far_free(b);
    mem::far_ptr x = far_malloc(200);
    ASSERT_EQ(x.seg, a.seg);
    std::memset(mem::at(x, 200), 0x5A, 200);
    far_free(b); // a pointer into x
    EXPECT_EQ(std::string(reinterpret_cast<char *>(mem::at(x, 200)), 200), std::string(200, 0x5A));
    mem::far_ptr y = far_malloc(100);
    EXPECT_GE(y.seg, c.seg + 7); // not inside x
    // The chain stays whole: everything freed gives the block back.
    for (mem::far_ptr p : {x, y, c}) far_free(p);
    EXPECT_EQ(block_size(), end_of_program + 1 - psp_segment);
}

TEST_F(far_heap, out_of_memory)
{
    start_program(64);
    mem::far_ptr big = far_malloc(60000);
    EXPECT_TRUE(is_null(big));
    EXPECT_EQ(kr_errno, 12);
    mem::far_ptr small = far_malloc(1000);
    EXPECT_FALSE(is_null(small));
    EXPECT_TRUE(is_null(malloc_paragraphs(0x10000)));
    EXPECT_EQ(kr_errno, 12);
    // Memory above the top of memory is never taken, even when DOS has it.
    uint16_t n = 0;
    while (!is_null(far_malloc(4096))) ++n;
    EXPECT_LE(uint32_t(psp_segment) + block_size(), top_of_memory);
    EXPECT_GT(n, 0);
}

} // namespace
