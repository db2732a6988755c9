// Allocation sequences on a small machine (64 KB conventional, two upper
// regions) under every strategy and link state, checked against the chain.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "machine_state.h"
#include "mcb.h"
#include "process.h"
#include "talmora/dos.h"
#include "talmora/list_of_lists.h"
#include "talmora/memory.h"

namespace {

// Plays short scripts of allocation calls on a simulated DOS machine and compares two texts with
// expected ones: what the calls returned and which blocks they left behind. run() turns a script
// into dos:: calls, and chain_text() then walks the headers in the machine's memory, so a call
// that reports success but leaves a wrong chain still fails. All of this works on one shared
// machine. SetUp() rebuilds it before a test, and the table loops call it again for each row.
struct small_machine : ::testing::Test {
    uint16_t psp = 0;
    void SetUp() override
    {
        machine::layout_settings ls;
        ls.conventional_kb = 64;
        ls.umb_count = 2;
        ls.umb[0] = {0xC800, 0xC8FF};
        ls.umb[1] = {0xD000, 0xD0FF};
        machine::reset_local(ls);
        psp = dos::get_psp();
    }
};

// The chain as "seg:owner:size" words, owner '-' free, 'S' system, 'P' the test program.
std::string chain_text()
{
    std::vector<mcb::block> chain;
    dos::err e = mcb::walk(chain);
    std::ostringstream out;
    for (const mcb::block &b : chain) {
        if (b.seg == machine::first_mcb_seg) continue;
        // The owner is compared with the PSP current at the time of the call. A block with an
        // unexpected owner shows as '?', which matches no expected chain.
        char owner = b.owner == 0 ? '-' : b.owner == 8 ? 'S' : b.owner == dos::get_psp() ? 'P' : '?';
        char buf[32];
        // The write position is still 0 before the first block, so the separating space starts
        // with the second.
        std::snprintf(buf, sizeof buf, "%s%04X:%c:%X", out.tellp() ? " " : "", b.seg, owner, b.size);
        out << buf;
        // The Z suffix shows where the chain ends: at 0FFF while upper memory is unlinked, in the
        // D000 region once it is linked.
        if (b.type == 'Z') out << "Z";
    }
    if (e) out << " damaged";
    return out.str();
}

// Runs "a N" (allocate hex N), "f I" (free the I-th allocation), "r I N"
// (resize it), "s S" (strategy), "l L" (UMB link); returns each result as
// "seg" for a success or "eN/largest" for a failure.
std::string run(const std::string &ops)
{
    std::istringstream in(ops);
    // Segments by order of allocation. A failed allocation stores 0 and a free removes nothing, so
    // the indices in "f" and "r" stay valid through the whole script.
    std::vector<uint16_t> got;
    std::ostringstream out;
    std::string op;
    char buf[32];
    while (in >> op) {
        unsigned a = 0, b = 0;
        dos::err e = 0;
        uint16_t seg = 0, largest = 0;
        if (op == "a") {
            in >> std::hex >> a;
            e = dos::alloc(uint16_t(a), seg, largest);
            got.push_back(e ? 0 : seg);
            // The arguments serve both formats: a success prints seg and ignores largest, a
            // failure prints the error number first, as in e8/DED.
            std::snprintf(buf, sizeof buf, e ? "e%u/%X" : "%04X", e ? e : seg, largest);
        } else if (op == "f") {
            in >> std::dec >> a;
            e = dos::free(got.at(a));
            std::snprintf(buf, sizeof buf, e ? "e%u" : "ok", e);
        } else if (op == "r") {
            in >> std::dec >> a >> std::hex >> b;
            // The index was read as decimal and the size as hex. Each operation sets its base
            // again because the stream keeps the last one.
            e = dos::resize(got.at(a), uint16_t(b), largest);
            std::snprintf(buf, sizeof buf, e ? "e%u/%X" : "ok", e, largest);
        } else if (op == "s") {
            in >> std::hex >> a;
            e = dos::set_strategy(uint16_t(a));
            std::snprintf(buf, sizeof buf, e ? "e%u" : "ok", e);
        } else if (op == "l") {
            in >> std::dec >> a;
            e = dos::set_umb_link(uint8_t(a));
            std::snprintf(buf, sizeof buf, e ? "e%u" : "ok", e);
        }
        out << (out.tellp() ? " " : "") << buf;
    }
    return out.str();
}

// One script with its two expected texts. In the best fit row, freeing allocations 0 and 2 leaves
// holes of 100h, 80h and C49h. The request for 40h goes into the 80h hole at 0323, and the rest
// gets a header at 0323 + 1 + 40 = 0364 with 80 - 40 - 1 = 3F paragraphs.
struct sequence_case {
    const char *what;
    const char *ops;
    const char *results;
    const char *chain;
};

// The program's PSP is 0201 (MCB 0200); conventional memory ends at the
// "SC" block 0FFF, the last block while the UMBs are unlinked; the upper
// regions are C800-C8FF and D000-D0FF.
const sequence_case sequences[] = {
    {"default chain, upper memory unlinked", "", "", "0200:P:10 0211:-:DED 0FFF:S:B800Z"},
    {"first fit takes the low end", "a 100", "0212", "0200:P:10 0211:P:100 0312:-:CEC 0FFF:S:B800Z"},
    {"best fit takes the smallest hole", "a 100 a 10 a 80 a 10 f 0 f 2 s 1 a 40", "0212 0313 0324 03A5 ok ok ok 0324",
     "0200:P:10 0211:-:100 0312:P:10 0323:P:40 0364:-:3F 03A4:P:10 03B5:-:C49 0FFF:S:B800Z"},
    {"first fit takes the first hole", "a 100 a 10 a 80 a 10 f 0 f 2 a 40", "0212 0313 0324 03A5 ok ok 0212",
     "0200:P:10 0211:P:40 0252:-:BF 0312:P:10 0323:-:80 03A4:P:10 03B5:-:C49 0FFF:S:B800Z"},
    {"last fit takes the high end of the highest block", "s 2 a 40", "ok 0FBF",
     "0200:P:10 0211:-:DAC 0FBE:P:40 0FFF:S:B800Z"},
    {"upper only without the link searches low memory", "s 40 a 10", "ok 0212",
     "0200:P:10 0211:P:10 0222:-:DDC 0FFF:S:B800Z"},
    {"upper only with the link takes an upper block", "l 1 s 40 a 10", "ok ok C801",
     "0200:P:10 0211:-:DED 0FFF:S:B800 C800:P:10 C811:-:EE C900:S:6FF D000:-:FFZ"},
    {"upper only fails when no upper block fits", "l 1 s 40 a 200", "ok ok e8/FF",
     "0200:P:10 0211:-:DED 0FFF:S:B800 C800:-:FF C900:S:6FF D000:-:FFZ"},
    {"upper first falls back to low memory", "l 1 s 80 a 200", "ok ok 0212",
     "0200:P:10 0211:P:200 0412:-:BEC 0FFF:S:B800 C800:-:FF C900:S:6FF D000:-:FFZ"},
    {"upper first, last fit takes the top of the last region", "l 1 s 82 a 10", "ok ok D0F0",
     "0200:P:10 0211:-:DED 0FFF:S:B800 C800:-:FF C900:S:6FF D000:-:EE D0EF:P:10Z"},
    {"unlinking makes the system block last again", "l 1 l 0", "ok ok", "0200:P:10 0211:-:DED 0FFF:S:B800Z"},
    {"FFFF reports the largest block", "a FFFF", "e8/DED", "0200:P:10 0211:-:DED 0FFF:S:B800Z"},
    {"a search merges the free neighbours it passes", "a 10 a 10 a 10 f 0 f 1 a FFFF", "0212 0223 0234 ok ok e8/DBA",
     "0200:P:10 0211:-:21 0233:P:10 0244:-:DBA 0FFF:S:B800Z"},
    {"a shrink splits off a free block", "a 100 r 0 20", "0212 ok",
     "0200:P:10 0211:P:20 0232:-:DF 0312:-:CEC 0FFF:S:B800Z"},
    {"a failed grow keeps what it could take", "a 10 a 10 a 10 f 1 r 0 100", "0212 0223 0234 ok e8/21",
     "0200:P:10 0211:P:21 0233:P:10 0244:-:DBA 0FFF:S:B800Z"},
    {"a grow into the free rest succeeds", "a 10 r 0 400", "0212 ok", "0200:P:10 0211:P:400 0612:-:9EC 0FFF:S:B800Z"},
    {"strategies DOS 5 refuses", "s 3 s 43 s C0 s 100 s 81", "e1 e1 e1 e1 ok", "0200:P:10 0211:-:DED 0FFF:S:B800Z"},
};

TEST_F(small_machine, allocation_sequences)
{
    for (const sequence_case &c : sequences) {
        // The fixture runs SetUp() once per test, not per row. Without this call a row would start
        // with the blocks, strategy and link of the row before.
        SetUp();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.ops), c.results);
        EXPECT_EQ(chain_text(), c.chain);
    }
}

// Holes of 100h and 80h paragraphs in low memory, of 80h and 6Dh in the first
// upper region, the second region free (FFh): where 60h paragraphs go under
// every strategy and link state. Unlinked, an upper strategy searches low memory.
TEST_F(small_machine, every_strategy_and_link_state)
{
    // The expected segment follows from the holes. Last fit in low memory cuts 60h paragraphs and
    // a header off the top: 0FFF - 61 = 0F9E for the header, so 0F9F for the block. In the second
    // upper region, D100 - 61 = D09F gives D0A0.
    struct placement {
        unsigned strategy, link;
        const char *segment;
    } cases[] = {
        {0x00, 0, "0212"}, {0x01, 0, "0324"}, {0x02, 0, "0F9F"}, {0x40, 0, "0212"}, {0x41, 0, "0324"},
        {0x42, 0, "0F9F"}, {0x80, 0, "0212"}, {0x81, 0, "0324"}, {0x82, 0, "0F9F"}, {0x00, 1, "0212"},
        {0x01, 1, "0324"}, {0x02, 1, "0F9F"}, {0x40, 1, "C801"}, {0x41, 1, "C893"}, {0x42, 1, "D0A0"},
        {0x80, 1, "C801"}, {0x81, 1, "C893"}, {0x82, 1, "D0A0"},
    };
    // Upper memory is linked here just to make the upper holes. The trailing blank lets the row's
    // own operations follow, and "made" ends the same way.
    const std::string holes = "a 100 a 10 a 80 a 10 f 0 f 2 l 1 s 40 a 80 a 10 f 4 ";
    const std::string made = "0212 0313 0324 03A5 ok ok ok ok C801 C882 ok ";
    for (const placement &c : cases) {
        SetUp();
        char ops[64];
        // The link is set even when it is 0, since the script before it switched it on. The
        // strategy is printed in hex because run() reads it so.
        std::snprintf(ops, sizeof ops, "l %u s %X a 60", c.link, c.strategy);
        SCOPED_TRACE(ops);
        EXPECT_EQ(run(holes + ops), made + "ok ok " + c.segment);
    }
}

// A header lies one paragraph below its block. 0300 falls inside the big free block, and 0 would
// put its header at FFFF. Free and resize answer the same bad segment with different errors.
TEST_F(small_machine, bad_segments_are_refused)
{
    uint16_t largest;
    EXPECT_EQ(dos::free(0x0300), dos::error_invalid_block); // no MCB at 02FF
    EXPECT_EQ(dos::resize(0x0300, 1, largest), dos::error_arena_trashed);
    EXPECT_EQ(dos::free(0), dos::error_invalid_block);
    EXPECT_EQ(dos::free(0xFFFF), dos::error_invalid_block);
}

TEST_F(small_machine, without_upper_memory_the_link_is_refused)
{
    machine::layout_settings ls;
    ls.conventional_kb = 64;
    ls.umb_count = 0;
    machine::reset_local(ls);
    // The link is read after the refused call, to show that the failure left it off.
    EXPECT_EQ(dos::set_umb_link(1), dos::error_invalid_function);
    EXPECT_EQ(dos::get_umb_link(), 0);
    EXPECT_EQ(mem::peek16(lol::field(dos::list_of_lists(), lol::first_umb_mcb_at)), lol::no_umb);
}

TEST_F(small_machine, list_of_lists_leads_to_the_chain)
{
    mem::far_ptr list = dos::list_of_lists();
    EXPECT_EQ(lol::first_mcb(list), machine::first_mcb_seg);
    EXPECT_EQ(mem::peek16(lol::field(list, lol::first_umb_mcb_at)), 0xC800);
    EXPECT_EQ(psp, 0x0201);
    EXPECT_EQ(mcb::name_of(uint16_t(psp - 1)), "LOCAL");
}

// A damaged header stops the walk and every allocation with error 7.
TEST_F(small_machine, a_damaged_chain_is_reported_not_followed)
{
    struct damage {
        const char *what;
        uint16_t off;
        uint8_t value;
    } cases[] = {
        {"bad signature", mcb::type_at, 'X'},
        {"size running past the top", mcb::size_at + 1, 0xFF},
    };
    for (const damage &d : cases) {
        SetUp();
        SCOPED_TRACE(d.what);
        uint16_t seg, largest;
        ASSERT_EQ(dos::alloc(0x10, seg, largest), 0);
        // Both rows start from this size: 0211 + 1 + FFF0 = 10202h, beyond the last segment. The
        // poke below then spoils the signature or writes the high byte of the size.
        mcb::set_size(mcb::header_of(seg), 0xFFF0);
        mem::poke8(mem::make_far(mcb::header_of(seg), d.off), d.value);
        std::vector<mcb::block> chain;
        EXPECT_EQ(mcb::walk(chain), 7);
        EXPECT_EQ(dos::alloc(0x10, seg, largest), dos::error_arena_trashed);
        // A request for FFFF normally fails with error 8 and the largest size. On a damaged chain
        // error 7 takes its place.
        EXPECT_EQ(dos::alloc(0xFFFF, seg, largest), dos::error_arena_trashed);
    }
}

} // namespace
