// The XMS driver: blocks, handles and moves checked as the driver checks them.
#include <gtest/gtest.h>

#include <cstring>

#include "machine_state.h"
#include "probe_run.h"
#include "talmora/memory.h"
#include "talmora/xms.h"

namespace {

// Checks the extended memory calls by their status codes, where 0 is success, and by the bytes
// that come back out of the blocks. The fixture resets the machine before each test with a 1024 KB
// pool, so sizes and handle counts start from a known state; one test resets again to have no
// pool. The last test runs a probe program instead and reads its output.
struct xms_pool : ::testing::Test {
    void SetUp() override
    {
        machine::layout_settings ls;
        ls.xms_kb = 1024;
        machine::reset_local(ls);
    }
};

TEST_F(xms_pool, blocks_take_and_give_back_the_pool)
{
    uint16_t largest, total, a, b, c;
    ASSERT_TRUE(xms::installed());
    EXPECT_EQ(xms::query_free(largest, total), 0);
    EXPECT_EQ(largest, 1024);
    ASSERT_EQ(xms::alloc(256, a), 0);
    ASSERT_EQ(xms::alloc(256, b), 0);
    ASSERT_EQ(xms::alloc(256, c), 0);
    EXPECT_EQ(xms::free(b), 0);
    EXPECT_EQ(xms::query_free(largest, total), 0);
    // The pool is now a, a 256 KB hole, c and 256 KB at the end: 512 KB free in two separate
    // pieces, so 300 KB fits in neither.
    EXPECT_EQ(largest, 256);
    EXPECT_EQ(total, 512);
    EXPECT_EQ(xms::alloc(300, b), 0xA0); // no gap is large enough
    EXPECT_EQ(xms::free(b), 0xA2);
    EXPECT_EQ(xms::free(a), 0);
    EXPECT_EQ(xms::free(a), 0xA2); // a handle is freed once
    uint8_t locks, free_handles;
    uint16_t kb;
    ASSERT_EQ(xms::handle_info(c, locks, free_handles, kb), 0);
    EXPECT_EQ(kb, 256);
    EXPECT_EQ(free_handles, machine::xms_handles - 1);
}

TEST_F(xms_pool, handles_run_out)
{
    uint16_t h;
    // Blocks of 1 KB let the handles run out before the memory does; this holds only while
    // xms_handles is at most 1024, the pool's size in KB.
    for (unsigned i = 0; i < machine::xms_handles; i++) ASSERT_EQ(xms::alloc(1, h), 0);
    EXPECT_EQ(xms::alloc(1, h), 0xA1);
}

TEST_F(xms_pool, moves_between_conventional_and_extended_memory)
{
    uint16_t h;
    ASSERT_EQ(xms::alloc(4, h), 0);
    mem::write_bytes(mem::make_far(0x3000, 0x10), "swap me!", 8);
    // Handle 0 makes the offset a real-mode address with the segment in the high word: 0x30000010
    // is 3000:0010. In the block, 4088 + 8 = 4096, so the move ends exactly at its 4 KB limit.
    EXPECT_EQ(xms::move({8, 0, 0x30000010, h, 4088}), 0);
    EXPECT_EQ(xms::move({8, h, 4088, 0, 0x40000000}), 0);
    EXPECT_EQ(std::memcmp(mem::at(mem::make_far(0x4000, 0), 8), "swap me!", 8), 0);
    // Each row has a single fault. In the fourth, 4090 + 8 = 4098 passes 4096; in the last,
    // FFFF:FFF8 leaves 8 bytes up to FFFF:FFFF, fewer than the 32 asked for.
    struct bad_move {
        xms::move_descriptor m;
        uint8_t error;
    } cases[] = {
        {{7, 0, 0x30000000, h, 0}, 0xA7},        // odd length
        {{8, 9, 0, h, 0}, 0xA3},                 // no such source block
        {{8, 0, 0x30000000, 9, 0}, 0xA5},        // no such destination block
        {{8, h, 4096 - 6, 0, 0x30000000}, 0xA4}, // runs past the source block
        {{8, 0, 0x30000000, h, 4096}, 0xA6},     // runs past the destination block
        {{32, 0, 0xFFFFFFF8, h, 0}, 0xA4},       // runs past the top of memory
    };
    for (const bad_move &c : cases)
        EXPECT_EQ(xms::move(c.m), c.error) << std::hex << c.m.length << " " << c.m.src_handle;
}

TEST_F(xms_pool, resize_keeps_the_contents_and_locks_hold)
{
    uint16_t a, b;
    ASSERT_EQ(xms::alloc(2, a), 0);
    ASSERT_EQ(xms::alloc(2, b), 0);
    mem::write_bytes(mem::make_far(0x3000, 0), "kept", 4);
    ASSERT_EQ(xms::move({4, 0, 0x30000000, a, 0}), 0);
    ASSERT_EQ(xms::realloc(a, 100), 0); // b is in the way: a moves
    ASSERT_EQ(xms::move({4, a, 0, 0, 0x40000000}), 0);
    EXPECT_EQ(std::memcmp(mem::at(mem::make_far(0x4000, 0), 4), "kept", 4), 0);
    uint32_t address;
    // While the lock holds, free and realloc both return 0xAB. One lock takes one unlock, so the
    // second unlock gets 0xAA.
    ASSERT_EQ(xms::lock(a, address), 0);
    EXPECT_EQ(xms::free(a), 0xAB);
    EXPECT_EQ(xms::realloc(a, 200), 0xAB);
    EXPECT_EQ(xms::unlock(a), 0);
    EXPECT_EQ(xms::unlock(a), 0xAA);
    EXPECT_EQ(xms::free(a), 0);
}

TEST_F(xms_pool, none_without_extended_memory)
{
    machine::layout_settings ls;
    ls.xms_kb = 0;
    machine::reset_local(ls);
    uint16_t h, largest, total;
    EXPECT_FALSE(xms::installed());
    EXPECT_EQ(xms::alloc(1, h), 0x80);
    EXPECT_EQ(xms::query_free(largest, total), 0x80);
}

using xms_machine = probe::drive;

// The pool is the machine's: a block one program fills, its child reads.
TEST_F(xms_machine, blocks_are_shared_with_children)
{
    std::string out;
    // The child is told handle 1, the one xmsput reports, and 11, the length of "handed down".
    ASSERT_EQ(run("EXEC.EXE", {"xmsput", "handed down", "run", "C:\\EXEC.EXE", "xmsget", "1", "11"}, out), 0) << out;
    EXPECT_NE(out.find("XMSPUT 00 1\nXMSGET 00 [handed down]\n"), std::string::npos) << out;
    ASSERT_EQ(run("EXEC.EXE", {"xmsput", "x"}, out, {"TALMORA_XMS=0"}), 0) << out;
    EXPECT_NE(out.find("XMSPUT 80 0\n"), std::string::npos) << out;
    EXPECT_NE(run("EXEC.EXE", {}, out, {"TALMORA_XMS=70000"}), 0);
    EXPECT_NE(out.find("TALMORA_XMS=70000: extended memory must be 0 to 65535 (KB)"), std::string::npos) << out;
}

} // namespace
