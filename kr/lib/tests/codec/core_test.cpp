// The codecs' cores over host memory, judged by zlib.
#include <gtest/gtest.h>

#include "../dos/dos_fixture.h"
#include "core_binding.h"
#include "zlib_judge.h"

namespace {

// The program is started before each test because the decoding tables lie on its far heap.
struct codec_core : testing::Test {
    void SetUp() override { start_program(); }
};

TEST_F(codec_core, inflate_decodes_zlib_at_every_level_and_strategy)
{
    // All but the empty input are longer than 32,768 bytes, so their output passes through the
    // window more than once.
    const std::string inputs[] = {judge::text(200000, 1), judge::random_bytes(70000, 2), std::string(100000, 'z'),
                                  judge::periodic(150000, 32506, 3), ""};
    const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE, Z_FILTERED};
    for (const std::string &in : inputs) {
        for (int level = 0; level <= 9; level++) {
            for (int strategy : strategies) {
                const std::string z = judge::zlib_deflate(in, level, strategy);
                core::decoded d = core::decode(z, 8);
                ASSERT_EQ(d.result, 0) << "level " << level << " strategy " << strategy << " size " << in.size();
                // Compared inside ASSERT_TRUE, so a failure prints the level, strategy and size
                // and not the long strings.
                ASSERT_TRUE(d.out == in) << "level " << level << " strategy " << strategy << " size " << in.size();
            }
        }
    }
}

TEST_F(codec_core, deflate_round_trips_through_zlib)
{
    const std::string inputs[] = {"",
                                  "a",
                                  "ab",
                                  judge::text(262, 4),
                                  judge::random_bytes(10000, 5),
                                  judge::text(300000, 6),
                                  std::string(1 << 20, '\0'),
                                  judge::periodic(200000, 32506, 7),
                                  judge::random_bytes(100000, 8)};
    for (const std::string &in : inputs) {
        for (int level = 1; level <= 9; level++) {
            core::deflated d = core::deflate(in, level);
            ASSERT_TRUE(d.ok);
            // A stored result holds no deflate stream, so it is compared directly and both
            // decoders are skipped.
            if (d.method == 0) {
                EXPECT_TRUE(d.out == in) << "level " << level << " size " << in.size();
                continue;
            }
            std::string back;
            ASSERT_TRUE(judge::zlib_inflate(d.out, back)) << "level " << level << " size " << in.size();
            ASSERT_TRUE(back == in) << "level " << level << " size " << in.size();
            // The same stream goes through our own decoder as well, so the two cores are shown to
            // agree with each other and not just with zlib.
            core::decoded ours = core::decode(d.out, 8);
            ASSERT_EQ(ours.result, 0);
            ASSERT_TRUE(ours.out == in);
        }
    }
}

} // namespace

#include "imploder.h"

namespace {

TEST_F(codec_core, explode_decodes_the_four_kinds)
{
    const std::string in = judge::text(120000, 9) + judge::random_bytes(3000, 10) + std::string(5000, 'q');
    for (int kind = 0; kind < 4; kind++) {
        implode_options o;
        // Bit 0 of kind picks the window and bit 1 the literal tree, so 0 to 3 cover each
        // combination; kind 2 is the smaller window with a literal tree.
        o.window_8k = kind & 1;
        o.literal_tree = kind & 2;
        const std::string member = implode(in, o);
        // The flags must come from the same options as the member, since they tell the decoder
        // which window and trees were used.
        core::decoded d = core::decode(member, 6, uint32_t(in.size()), implode_flags(o));
        ASSERT_EQ(d.result, 0) << kind;
        ASSERT_TRUE(d.out == in) << kind;
    }
}

} // namespace

#include "deflate_trace.h"

namespace {

TEST_F(codec_core, a_match_across_the_window_edge)
{
    // Random bytes to just short of 32,768, then repeats of earlier ones: one
    // match is written in two pieces around the flush, others read from
    // before the window's edge into what follows it.
    std::string in = judge::random_bytes(32700, 51);
    in += in.substr(20000, 300) + in.substr(32000, 600) + judge::random_bytes(500, 52) + in.substr(32600, 400);
    const std::string z = judge::zlib_deflate(in, 9);
    std::vector<deflate_match> matches;
    std::string traced;
    ASSERT_TRUE(trace_deflate(z, matches, traced));
    bool split = false, back_across = false;
    for (const deflate_match &m : matches) {
        // Starts before the edge and ends beyond it; one that ends exactly at 32768 does not
        // count.
        split |= m.position < 32768 && m.position + m.length > 32768;
        back_across |= m.position >= 32768 && m.position - m.distance < 32768;
    }
    // zlib chooses the matches, so this makes sure both kinds really occur. Without it the
    // decoding below could pass and never touch the edge.
    ASSERT_TRUE(split && back_across);
    core::decoded d = core::decode(z, 8);
    ASSERT_EQ(d.result, 0);
    EXPECT_TRUE(d.out == in);
}

} // namespace
