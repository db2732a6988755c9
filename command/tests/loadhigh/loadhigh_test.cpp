// LOADHIGH and LOADFIX on the machine's MCB chain: the regions found, the
// /L list, where the program lands (the argument probe prints its PSP),
// and everything given back afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "environment.h"
#include "loadhigh.h"
#include "loadhigh_fixture.h"
#include "memory_blocks.h"
#include "program_exec.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/mcb_record.h"
#include "talmora/memory.h"

namespace {

// Default upper memory: C800-D7FF and E000-EFFF.
constexpr uint16_t region1_first = 0xC800, region1_last = 0xD7FF, region2_first = 0xE000;

struct chain_entry {
    uint16_t seg, owner, size;
    uint8_t type;
    bool operator==(const chain_entry &) const = default;
};

// The whole chain, upper memory included, with neighbouring free blocks
// counted as one (DOS joins them at the next allocation).
std::vector<chain_entry> chain()
{
    uint8_t link = dos::get_umb_link();
    dos::set_umb_link(1);
    std::vector<chain_entry> out;
    mcb_walk(
        0,
        [](uint16_t m, void *arg) {
            static_cast<std::vector<chain_entry> *>(arg)->push_back(
                {m, mcb::owner_of(m), mcb::size_of(m), mcb::type_of(m)});
            return 0;
        },
        &out);
    dos::set_umb_link(link);
    std::vector<chain_entry> joined;
    for (const chain_entry &e : out) {
        if (!joined.empty() && joined.back().owner == 0 && e.owner == 0) {
            joined.back().size = uint16_t(joined.back().size + e.size + 1);
            joined.back().type = e.type;
        } else {
            joined.push_back(e);
        }
    }
    return joined;
}

class loadhigh_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        keep_data_low = 1; // the test's own blocks stay out of upper memory
        loadhigh_root();
        strings_load(); // messages in a block of their own before any chain is compared
        std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/../test-bin/probe_args",
                                        loadhigh_root() + "/ARGS.COM");
    }
    void SetUp() override
    {
        context_parking = 1; // loadhigh_parse alone leaves it as /L set it
        strategy = dos::get_strategy();
        link = dos::get_umb_link();
        before = chain();
    }
    void TearDown() override
    {
        for (uint16_t seg : held) dos::free(seg);
        EXPECT_EQ(dos::get_strategy(), strategy);
        EXPECT_EQ(dos::get_umb_link(), link);
    }
    // Runs the command and returns the PSP segment the probe printed (0 when it did not run).
    unsigned run(int (*command)(const char *), const std::string &arguments, captured_output *out = nullptr,
                 bool check_chain = true)
    {
        captured_output c = capture_output([&] { command(arguments.c_str()); });
        if (out) *out = c;
        unsigned psp = 0;
        size_t at = c.out.find("psp ");
        if (at != std::string::npos) std::sscanf(c.out.c_str() + at, "psp %x", &psp);
        if (!held.empty() || !check_chain) return psp;
        EXPECT_EQ(chain(), before) << "blocks left over after " << arguments;
        return psp;
    }
    // Takes paragraphs of upper memory for the test (first fit).
    uint16_t hold_upper(uint16_t paragraphs)
    {
        uint16_t seg = 0, largest = 0;
        dos::set_umb_link(1);
        dos::set_strategy(0x40);
        EXPECT_EQ(dos::alloc(paragraphs, seg, largest), 0);
        dos::set_strategy(strategy);
        dos::set_umb_link(link);
        held.push_back(seg);
        return seg;
    }
    uint16_t strategy = 0;
    uint8_t link = 0;
    std::vector<chain_entry> before;
    std::vector<uint16_t> held;
};

TEST_F(loadhigh_test, regions_of_the_default_machine)
{
    ASSERT_EQ(umb_regions_scan(), 0);
    ASSERT_EQ(loadhigh.regions.size(), 3u);
    EXPECT_EQ(loadhigh.regions[0].first, mcb_first_raw());
    EXPECT_EQ(loadhigh.regions[0].last, 0x9FFE); // up to the system block over video memory
    EXPECT_EQ(loadhigh.regions[1].first, region1_first);
    EXPECT_EQ(loadhigh.regions[1].last, region1_last);
    EXPECT_EQ(loadhigh.regions[2].first, region2_first);
    EXPECT_EQ(loadhigh.regions[2].last, 0xEFFF);
    EXPECT_EQ(dos::get_umb_link(), link);
}

TEST_F(loadhigh_test, a_region_marked_by_an_umb_header)
{
    // the last paragraph of the system block before region 1 names the
    // region, which holds two blocks
    hold_upper(100);
    uint16_t marker = region1_first - 1;
    mcb::layout saved;
    mem::read_bytes(mem::make_far(marker, 0), &saved, sizeof saved);
    mcb::set_type(marker, mcb::more);
    mcb::set_header_owner(marker, region1_first);
    mcb::set_size(marker, 0x1000);
    mcb::set_name(marker, "UMB     ");
    int result = umb_regions_scan();
    mem::write_bytes(mem::make_far(marker, 0), &saved, sizeof saved);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(loadhigh.regions.size(), 3u);
    EXPECT_EQ(loadhigh.regions[1].first, region1_first);
    EXPECT_EQ(loadhigh.regions[1].last, region1_first + 0x1000 - 2); // an 'M' marker ends a paragraph early
    EXPECT_EQ(loadhigh.regions[2].first, region2_first);
}

TEST_F(loadhigh_test, the_command_line)
{
    struct {
        const char *line;
        int result;
        const char *program, *tail;
        std::vector<uint16_t> selected, minimum;
        int high_first;
        const char *err;
    } cases[] = {
        {"PROG a b", 0, "PROG", "a b", {1, 1, 1}, {0xFFFF, 0xFFFF, 0xFFFF}, 1, ""},
        {"/L:1 \"my prog\" x", 0, "my prog", "x", {1, 1, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, 1, ""},
        {"/L:0;2,100 PROG", 0, "PROG", "", {1, 0, 1}, {0xFFFF, 0xFFFF, 7}, 0, ""},
        {"/L:2;0 PROG", 0, "PROG", "", {1, 0, 1}, {0xFFFF, 0xFFFF, 0xFFFF}, 1, ""},
        {"/L:1;9 PROG", 0, "PROG", "", {1, 1, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, 1, "Invalid memory region #9 ignored.\r\n"},
        {"/L:70000 PROG",
         0,
         "PROG",
         "",
         {1, 0, 0},
         {0xFFFF, 0xFFFF, 0xFFFF},
         1,
         "Invalid memory region #70000 ignored.\r\n"}, // numbers are read in 32 bits
        {"/L:1,1048560 PROG", 0, "PROG", "", {1, 1, 0}, {0xFFFF, 0xFFFF, 0xFFFF}, 1, ""},
        {"/L:1,1048561 PROG", loadhigh_syntax, "", "", {}, {}, 1, ""}, // more paragraphs than 16 bits hold
        {"/L:1,x PROG", loadhigh_syntax, "", "", {}, {}, 1, ""},
        {"/L:1-2 PROG", loadhigh_syntax, "", "", {}, {}, 1, ""},
        {"/S PROG", loadhigh_syntax, "", "", {}, {}, 1, ""},
        {"/L:1", loadhigh_syntax, "", "", {}, {}, 1, ""},
        {"", loadhigh_syntax, "", "", {}, {}, 1, ""},
        {"/Q PROG", loadhigh_reported, "", "", {}, {}, 1, "Invalid switch. - /Q\r\n"},
    };
    for (const auto &k : cases) {
        loadhigh = loadhigh_state{};
        ASSERT_EQ(umb_regions_scan(), 0);
        std::string program, tail;
        int result = 0;
        captured_output c = capture_output([&] { result = loadhigh_parse(k.line, program, tail); });
        EXPECT_EQ(result, k.result) << k.line;
        EXPECT_EQ(c.err, k.err) << k.line;
        if (k.result != 0) continue;
        EXPECT_EQ(program, k.program) << k.line;
        EXPECT_EQ(tail, k.tail) << k.line;
        for (size_t r = 0; r < k.selected.size(); r++) {
            EXPECT_EQ(loadhigh.regions[r].selected, k.selected[r]) << k.line << " region " << r;
            EXPECT_EQ(loadhigh.regions[r].minimum, k.minimum[r]) << k.line << " region " << r;
        }
        EXPECT_EQ(loadhigh.high_first, k.high_first) << k.line;
    }
    loadhigh = loadhigh_state{};
    loadhigh.loadfix = 1;
    std::string program, tail;
    captured_output c = capture_output([&] { EXPECT_EQ(loadhigh_parse("/X PROG", program, tail), loadhigh_reported); });
    EXPECT_EQ(c.err, "Invalid switch. - /X\r\n");
    loadhigh = loadhigh_state{};
}

TEST_F(loadhigh_test, where_the_program_lands)
{
    unsigned psp = run(builtin_loadhigh, "ARGS");
    EXPECT_GE(psp, region1_first) << "upper memory first";
    psp = run(builtin_loadhigh, "/L:2 ARGS");
    EXPECT_GE(psp, region2_first);
    EXPECT_EQ(context_parking, 1) << "/L keeps the context block in place for its run only";
    psp = run(builtin_loadhigh, "/L:0 ARGS");
    EXPECT_LT(psp, 0xA000u) << "region 0 first: no upper memory first";
    captured_output c;
    psp = run(builtin_loadhigh, "/L:9 ARGS", &c);
    EXPECT_EQ(c.err, "Invalid memory region #9 ignored.\r\n");
    EXPECT_LT(psp, 0xA000u);
    psp = run(builtin_loadfix, "ARGS");
    EXPECT_GE(psp, 0x1000u);
    EXPECT_LT(psp, 0xA000u);
    psp = run(builtin_loadhigh, "/S ARGS", &c);
    EXPECT_EQ(psp, 0u);
    EXPECT_EQ(c.err, "Syntax error.\r\n");
    psp = run(builtin_loadhigh, "NOSUCH", &c);
    EXPECT_EQ(c.err, "File not found.\r\n");
}

TEST_F(loadhigh_test, a_minimum_skips_a_region_of_small_blocks)
{
    // region 1 left with one free block of 50 paragraphs
    uint16_t small = hold_upper(50);
    ASSERT_EQ(small, region1_first + 1);
    hold_upper(10);
    hold_upper(uint16_t(region1_last - small - 60 - 1));
    dos::free(small);
    held.erase(held.begin());
    before = chain();
    unsigned psp = run(builtin_loadhigh, "/L:1,20000 ARGS");
    EXPECT_LT(psp, 0xA000u) << "too small: the program loads low";
    EXPECT_EQ(chain(), before);
    psp = run(builtin_loadhigh, "/L:1 ARGS");
    EXPECT_GE(psp, small);
    EXPECT_LT(psp, small + 50u);
    EXPECT_EQ(chain(), before);
}

TEST_F(loadhigh_test, a_full_region_is_not_replaced_by_another_one)
{
    // region 1 wholly taken: /L:1 must not put the program in region 2,
    // whose free memory is the chain's last ('Z') block
    ASSERT_EQ(chain().back().owner, 0);
    hold_upper(uint16_t(region1_last - region1_first));
    unsigned psp = run(builtin_loadhigh, "/L:1 ARGS");
    EXPECT_NE(psp, 0u);
    EXPECT_LT(psp, 0xA000u);
}

TEST_F(loadhigh_test, a_corrupt_chain_is_reported_and_nothing_runs)
{
    uint16_t hole = 0xD800; // the system block between the two upper regions
    uint8_t type = mcb::type_of(hole);
    mcb::set_type(hole, 'X');
    captured_output c;
    unsigned psp = run(builtin_loadhigh, "ARGS", &c, false);
    mcb::set_type(hole, type);
    EXPECT_EQ(chain(), before);
    EXPECT_EQ(psp, 0u);
    EXPECT_EQ(c.err, "Memory control block chain is corrupt, or the system is not Talmora compatible.\r\n");
}

TEST_F(loadhigh_test, loadfix_with_no_memory_left_ends)
{
    // every free block taken: the one-paragraph requests fail at once
    for (;;) {
        uint16_t seg = 0, largest = 0;
        if (dos::alloc(1, seg, largest) != 0) break;
        dos::resize(seg, 0xFFFF, largest);
        held.push_back(seg);
    }
    captured_output c;
    unsigned psp = run(builtin_loadfix, "ARGS", &c);
    EXPECT_EQ(psp, 0u);
    EXPECT_EQ(c.err, "Out of memory error.\r\n") << c.err;
}

} // namespace
