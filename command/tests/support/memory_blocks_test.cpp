// DOS memory blocks and MCB walks on the machine's default chain.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "memory_blocks.h"
#include "shell.h"
#include "talmora/dos.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

namespace {

// Blocks are allocated in many modes, and the chain of memory control blocks is walked whole, cut
// short and damaged. Segments count paragraphs of 16 bytes, so this limit is 640 KB and a block at
// or above it is upper memory. The allocation strategy and the link to the upper chain are global
// to the machine, which is why the tests set them, compare them after each call and put them back.
// The same holds for chain bytes that a test overwrites.
constexpr uint16_t conventional_top = 0xA000;

struct chain_entry {
    uint16_t mcb;
    uint8_t signature;
};

// Callback for mcb_walk. The zero result keeps the walk going, and arg must point to the vector
// that receives the entries.
int collect(uint16_t mcb, void *arg)
{
    static_cast<std::vector<chain_entry> *>(arg)->push_back({mcb, mcb::type_of(mcb)});
    return 0;
}

std::vector<chain_entry> chain()
{
    std::vector<chain_entry> out;
    EXPECT_EQ(mcb_walk(0, collect, &out), 0);
    return out;
}

// Every case leaves the strategy and the link as they were, and frees what it got.
class block_alloc : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (uint16_t seg : taken) dos::free(seg);
        dos::set_strategy(0);
        dos::set_umb_link(0);
    }
    uint16_t take(uint16_t paragraphs, uint16_t mode)
    {
        uint16_t seg = block_alloc_tagged(paragraphs, mode);
        // With block_largest the result is a size and not a segment, so it must not reach the list
        // that TearDown frees.
        if (seg && !(mode & block_largest)) taken.push_back(seg);
        return seg;
    }
    std::vector<uint16_t> taken;
};

TEST_F(block_alloc, strategy_and_link_unchanged_after_every_mode)
{
    static const uint16_t modes[] = {
        0x00, 0x01, 0x02, 0x0F, 0x10, 0x12, 0x40, 0x41, 0x42, 0x4F, 0x80, 0x81, 0x82, 0x8F, 0x90, 0x50, 0xC0,
    };
    static const struct {
        uint16_t strategy;
        uint8_t link;
    } starts[] = {
        {0x00, 0}, {0x02, 0}, {0x81, 1}, {0x41, 0}, {0x01, 1},
    };
    for (const auto &s : starts) {
        for (uint16_t mode : modes) {
            // 16 paragraphs can be met, 0xFFF0 is nearly the whole megabyte and cannot, and 0 is a
            // special case. The state must come back on the failing paths too.
            for (uint16_t paragraphs : {uint16_t(16), uint16_t(0xFFF0), uint16_t(0)}) {
                ASSERT_EQ(dos::set_strategy(s.strategy), 0);
                ASSERT_EQ(dos::set_umb_link(s.link), 0);
                take(paragraphs, mode);
                EXPECT_EQ(dos::get_strategy(), s.strategy) << std::hex << "mode " << mode << " size " << paragraphs;
                EXPECT_EQ(dos::get_umb_link(), s.link) << std::hex << "mode " << mode << " size " << paragraphs;
            }
        }
    }
}

TEST_F(block_alloc, upper_bits_follow_dos_meaning)
{
    // 40h upper memory only, 80h upper first: both link the chain for the call.
    uint16_t upper_only = take(16, block_upper_only | block_first_fit);
    uint16_t upper_first = take(16, block_upper_first | block_first_fit);
    uint16_t low = take(16, block_first_fit);
    EXPECT_GE(upper_only, conventional_top);
    EXPECT_GE(upper_first, conventional_top);
    EXPECT_NE(low, 0);
    EXPECT_LT(low, conventional_top);
    // More than any upper block holds: upper first falls back to low memory, upper only fails.
    EXPECT_EQ(take(0x3000, block_upper_only), 0);
    // 0x3000 paragraphs are 192 KB.
    uint16_t fallback = take(0x3000, block_upper_first);
    EXPECT_NE(fallback, 0);
    EXPECT_LT(fallback, conventional_top);
}

TEST_F(block_alloc, size_query_and_failures)
{
    // A size of 0 yields the failure value here, while the same size with block_largest asks how
    // much is free.
    EXPECT_EQ(take(0, block_first_fit), 0);
    uint16_t largest = take(0, block_largest);
    ASSERT_GT(largest, 0x1000);
    uint16_t seg, dos_largest;
    // A request for 0xFFFF paragraphs cannot succeed, and DOS then reports its largest free block,
    // an independent figure to check against.
    ASSERT_NE(dos::alloc(0xFFFF, seg, dos_largest), 0);
    EXPECT_EQ(largest, dos_largest);
    // The boundary from both sides: one paragraph more fails, the exact size succeeds.
    EXPECT_EQ(take(uint16_t(largest + 1), block_first_fit), 0);
    EXPECT_NE(take(largest, block_first_fit), 0);
}

TEST_F(block_alloc, last_fit_takes_the_top_and_carries_the_shell_name)
{
    uint16_t first = take(16, block_first_fit);
    uint16_t last = take(16, block_last_fit);
    ASSERT_NE(first, 0);
    ASSERT_NE(last, 0);
    EXPECT_GT(last, first);
    char own[8], got[8];
    // The name sits in the header in front of a block. All eight bytes are compared, padding
    // included.
    mem::read_bytes(mcb::name_field(mcb::header_of(dos::get_psp())), own, 8);
    mem::read_bytes(mcb::name_field(mcb::header_of(last)), got, 8);
    EXPECT_EQ(std::memcmp(own, got, 8), 0);
}

TEST(block_sizes, bytes_resize_free)
{
    uint16_t seg = block_alloc_tagged(0x20, block_first_fit);
    ASSERT_NE(seg, 0);
    EXPECT_EQ(block_bytes(seg), 0x200);
    EXPECT_EQ(block_resize(seg, 0x10), 0);
    EXPECT_EQ(block_bytes(seg), 0x100);
    // Segment 0, which a failed allocation returns, is refused by resize and has a size of 0.
    EXPECT_EQ(block_resize(0, 0x10), 1);
    EXPECT_EQ(block_bytes(0), 0);
    EXPECT_EQ(block_resize(seg, 0xFFFF), 1);
    EXPECT_EQ(block_free(seg), 0);
    uint16_t big = block_alloc_tagged(0x1000, block_first_fit);
    ASSERT_NE(big, 0);
    // 0x1000 paragraphs are 0x10000 bytes, one more than 16 bits hold, so the result stops at
    // 0xFFFF.
    EXPECT_EQ(block_bytes(big), 0xFFFF); // 64 KB
    block_free(big);
}

TEST(mcb_walk, default_chain_ends_in_z_and_restores_the_link)
{
    // Starting unlinked shows that the walk links the upper chain itself and undoes it afterwards.
    ASSERT_EQ(dos::set_umb_link(0), 0);
    std::vector<chain_entry> seen = chain();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().mcb, mcb_first_raw());
    EXPECT_EQ(seen.back().signature, 'Z');
    EXPECT_GE(seen.back().mcb, conventional_top); // the walk saw the upper chain
    EXPECT_EQ(dos::get_umb_link(), 0);
    // mcb_next is compared with the walk while the link is on, so that the low chain leads into
    // the upper one.
    ASSERT_EQ(dos::set_umb_link(1), 0);
    for (size_t i = 0; i + 1 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].signature, 'M');
        EXPECT_EQ(mcb_next(seen[i].mcb), seen[i + 1].mcb);
    }
    EXPECT_EQ(mcb_next(seen.back().mcb), 0);
    ASSERT_EQ(dos::set_umb_link(0), 0);
    EXPECT_NE(mcb_is_block(seen[1].mcb), 0);
    // One paragraph past a header is the block's own memory, not another header.
    EXPECT_EQ(mcb_is_block(uint16_t(seen[1].mcb + 1)), 0);
}

TEST(mcb_walk, stops_at_the_first_non_zero_callback_result)
{
    int calls = 0;
    // Counts its calls through arg and returns 7 on the third, a value the walk must hand back
    // unchanged.
    auto third = [](uint16_t, void *arg) { return ++*static_cast<int *>(arg) == 3 ? 7 : 0; };
    EXPECT_EQ(mcb_walk(0, third, &calls), 7);
    EXPECT_EQ(calls, 3);
}

// A damaged chain is reported, never walked for ever; the bytes are put back.
TEST(mcb_walk, damaged_chains_are_reported)
{
    std::vector<chain_entry> seen = chain();
    ASSERT_GE(seen.size(), 3u);
    // A header holds its signature at offset 0 and its size in paragraphs as a word at offset 3.
    mem::far_ptr sig = mem::make_far(seen[1].mcb, 0);
    mem::far_ptr size = mem::make_far(seen[1].mcb, 3);
    uint8_t old_sig = mem::peek8(sig);
    uint16_t old_size = mem::peek16(size);

    mem::poke8(sig, 'X');
    std::vector<chain_entry> none;
    EXPECT_EQ(mcb_walk(0, collect, &none), -1);
    // Only the first block reached the callback: the signature is checked before an entry is
    // passed on.
    EXPECT_EQ(none.size(), 1u);
    EXPECT_EQ(mcb_next(seen[1].mcb), 0);
    mem::poke8(sig, old_sig);

    mem::poke16(size, 0xFFFF); // leads past the top of memory
    std::vector<chain_entry> partial;
    EXPECT_EQ(mcb_walk(0, collect, &partial), -1);
    EXPECT_LE(partial.size(), seen.size());
    // The last header is itself intact, but the chain no longer leads to it, so it does not count
    // as a block.
    EXPECT_EQ(mcb_is_block(seen.back().mcb), 0);
    mem::poke16(size, old_size);

    EXPECT_EQ(chain().size(), seen.size());
}

TEST(memory_helpers, paragraphs_and_carry)
{
    EXPECT_EQ(bytes_to_paragraphs(0), 0u);
    EXPECT_EQ(bytes_to_paragraphs(1), 1u);
    EXPECT_EQ(bytes_to_paragraphs(16), 1u);
    EXPECT_EQ(bytes_to_paragraphs(17), 2u);
    // Sizes round up, and this one gives a result that needs more than 16 bits.
    EXPECT_EQ(bytes_to_paragraphs(0xFFFFF), 0x10000u);
    uint16_t w = 0xFFF0;
    EXPECT_EQ(add_with_carry(&w, 0x0F), 0);
    EXPECT_EQ(w, 0xFFFF);
    // 0xFFFF + 2 is 0x10001: the low word 1 is stored and -1 reports the carry.
    EXPECT_EQ(add_with_carry(&w, 2), -1);
    EXPECT_EQ(w, 1);
}

} // namespace
