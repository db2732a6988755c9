// Crafted deflate and implode streams: the result code of each fault, and
// a decoder that always stops.
#include <gtest/gtest.h>

#include <vector>

#include "../dos/dos_fixture.h"
#include "bit_writer.h"
#include "core_binding.h"
#include "imploder.h"
#include "zlib_judge.h"

namespace {

// Gives each symbol its canonical Huffman code: shorter lengths first and, within one length, by
// symbol number. Symbols of length 0 keep code 0 and must not be sent.
std::vector<unsigned> canonical(const std::vector<unsigned> &len)
{
    std::vector<unsigned> code(len.size());
    unsigned next = 0;
    // The shift runs after each length, so the next longer code starts at twice the first free
    // value. With 'a' of 1 bit and 256 and 257 of 2 bits: 'a' gets 0, next becomes 1 and then 2,
    // so 256 gets binary 10 and 257 gets 11.
    for (unsigned l = 1; l <= 15; l++, next <<= 1)
        for (size_t s = 0; s < len.size(); s++)
            if (len[s] == l) code[s] = next++;
    return code;
}

// A final dynamic block's header: every length sent as a 4-bit code-length code.
struct dynamic_block {
    std::vector<unsigned> lit, dist, lit_code, dist_code;
    bit_writer w;
    // Writes the whole header at once, leaving the writer ready for symbols. The literal table
    // needs 257 to 288 lengths and the distance table 1 to 32, since each count goes out in 5 bits
    // less its minimum. The lengths are not checked, so that faulty tables can be sent too.
    dynamic_block(std::vector<unsigned> l, std::vector<unsigned> d) : lit(l), dist(d)
    {
        lit_code = canonical(lit);
        dist_code = canonical(dist);
        w.put(1, 1);
        w.put(2, 2);
        w.put(unsigned(lit.size() - 257), 5);
        w.put(unsigned(dist.size() - 1), 5);
        w.put(19 - 4, 4);
        static const unsigned order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // Symbols 0 to 15 get 4 bits each, which fills the code exactly; 16 to 18, the repeat
        // codes, get none. The canonical code of a length is then the length itself, which is why
        // the loops below can send l directly.
        for (unsigned i = 0; i < 19; i++) w.put(order[i] < 16 ? 4 : 0, 3);
        for (unsigned l : lit) w.code(l, 4);
        for (unsigned l : dist) w.code(l, 4);
    }
    // Also sends the end code 256 and the length codes. Extra bits are not written, so a length
    // code must be one without any, such as 257 for a match of 3 bytes. Returning the block lets
    // the calls be chained.
    dynamic_block &literal(unsigned s)
    {
        w.code(lit_code[s], lit[s]);
        return *this;
    }
    dynamic_block &distance(unsigned s)
    {
        w.code(dist_code[s], dist[s]);
        return *this;
    }
};

// Lengths of n codes, all 0 but the given ones.
std::vector<unsigned> lengths(unsigned n, std::initializer_list<std::pair<unsigned, unsigned>> set)
{
    std::vector<unsigned> v(n);
    for (auto [s, l] : set) v[s] = l;
    return v;
}

struct bad_streams : testing::Test {
    void SetUp() override { start_program(); }
};

TEST_F(bad_streams, dynamic_blocks)
{
    // A complete code: 1/2 + 1/4 + 1/4 = 1. A fault in a case using it therefore lies in its
    // distance table or its symbols. After 'a', 257 with distance code 0 copies 3 bytes from 1
    // back, giving "aaaa"; distance code 1 reaches 2 back, before the output's start.
    const auto lit3 = lengths(258, {{'a', 1}, {256, 2}, {257, 2}});
    struct {
        const char *name;
        std::string stream;
        int result;
        std::string out;
    } cases[] = {
        {"one distance code", dynamic_block(lit3, {1}).literal('a').literal(257).distance(0).literal(256).w.done(), 0,
         "aaaa"},
        {"a distance before the first byte", dynamic_block(lit3, {0, 1}).literal('a').literal(257).distance(1).w.done(),
         1, "a"},
        {"lengths but no distance codes", dynamic_block(lit3, {0}).literal('a').literal(256).w.done(), 1, ""},
        {"an incomplete literal/length code", dynamic_block(lengths(257, {{256, 1}}), {0}).literal(256).w.done(), 1,
         ""},
        {"an over-subscribed literal/length code",
         dynamic_block(lengths(257, {{'a', 1}, {'b', 1}, {256, 1}}), {0}).w.done(), 2, ""},
        {"length codes 286 and 287 unused",
         dynamic_block(lengths(288, {{'a', 2}, {256, 2}, {286, 2}, {287, 2}}), {1}).literal('a').literal(256).w.done(),
         0, "a"},
        {"length code 286",
         dynamic_block(lengths(288, {{'a', 2}, {256, 2}, {286, 2}, {287, 2}}), {1})
             .literal('a')
             .literal(286)
             .distance(0)
             .w.done(),
         1, "a"},
        {"distance code 30",
         dynamic_block(lit3, lengths(32, {{0, 1}, {30, 2}, {31, 2}})).literal('a').literal(257).distance(30).w.done(),
         1, "a"},
    };
    for (auto &k : cases) {
        core::decoded d = core::decode(k.stream, 8);
        EXPECT_EQ(d.result, k.result) << k.name;
        // The output shows when a fault was noticed: a bad table leaves it empty, while a bad
        // symbol leaves the "a" decoded before it.
        EXPECT_EQ(d.out, k.out) << k.name;
    }
}

TEST_F(bad_streams, an_over_subscribed_code_length_code)
{
    bit_writer w;
    w.put(1, 1);
    w.put(2, 2);
    w.put(0, 5);
    w.put(0, 5);
    w.put(0, 4);
    // These go to 16, 17, 18 and 0, the first four in the sending order. One bit has room for two
    // codes, not four.
    for (int i = 0; i < 4; i++) w.put(1, 3); // four codes of one bit
    // The zero bytes keep the input from ending just behind the 29 header bits, as running out of
    // input would give 1 instead of 2.
    EXPECT_EQ(core::decode(w.done() + std::string(8, '\0'), 8).result, 2);
}

TEST_F(bad_streams, every_cut_of_a_stream_stops_with_1)
{
    const std::string in = judge::text(6000, 31) + judge::random_bytes(300, 32);
    for (int level : {0, 1, 6}) {
        const std::string z = judge::zlib_deflate(in, level);
        // Starts with the empty stream and ends one byte short of the whole, which must still
        // decode below.
        for (size_t cut = 0; cut < z.size(); cut++) {
            core::decoded d = core::decode(z.substr(0, cut), 8);
            ASSERT_EQ(d.result, 1) << "level " << level << " cut " << cut;
            ASSERT_LE(d.out.size(), in.size());
        }
        EXPECT_EQ(core::decode(z, 8).result, 0);
    }
}

TEST_F(bad_streams, output_stops_at_the_uncompressed_size)
{
    const std::string in = judge::text(100000, 33);
    for (int level : {0, 6}) {
        const std::string z = judge::zlib_deflate(in, level);
        // One byte less room than the stream needs: the decoder must report 1 rather than finish.
        // The exact size, tried below, must give 0.
        core::decoded d = core::decode(z, 8, uint32_t(in.size() - 1));
        EXPECT_EQ(d.result, 1) << level;
        EXPECT_LE(d.out.size(), in.size() - 1) << level; // never more than the member holds
        EXPECT_EQ(core::decode(z, 8, uint32_t(in.size())).result, 0) << level;
    }
    const implode_options o{true, true, false};
    const std::string member = implode(in, o);
    EXPECT_EQ(core::decode(member, 6, uint32_t(in.size()), implode_flags(o)).result, 0);
    core::decoded d = core::decode(member.substr(0, member.size() / 2), 6, uint32_t(in.size()), implode_flags(o));
    EXPECT_EQ(d.result, 1);
    EXPECT_LT(d.out.size(), in.size());
}

// The tree must describe exactly 64 codes, else the result is 4. With the count right, the lengths
// decide: 64 codes of 7 bits fill half of 128 places, and 64 codes of 5 bits need twice the 32
// there are.
TEST_F(bad_streams, implode_trees)
{
    // The length tree of a member without a literal tree comes first.
    struct {
        const char *name;
        std::string trees;
        int result;
    } cases[] = {
        {"runs past the tree's size", std::string("\x04\xF5\xF5\xF5\xF5\xF5", 6), 4},
        {"runs short of the tree's size", std::string("\x02\xF5\xF5\xF5", 4), 4},
        {"an incomplete tree (64 codes of 7 bits)", std::string("\x03\xF6\xF6\xF6\xF6", 5), 1},
        {"an over-subscribed tree (64 codes of 5 bits)", std::string("\x03\xF4\xF4\xF4\xF4", 5), 2},
    };
    for (auto &k : cases)
        EXPECT_EQ(core::decode(k.trees + std::string(40, '\0'), 6, 100, 0).result, k.result) << k.name;
}

} // namespace
