// block_alloc_tagged and mcb_walk in a program started on a fresh machine,
// with upper memory and without it (where linking the UMB chain fails).
#include <gtest/gtest.h>

#include <sstream>

#include "../../../platform/tests/probe_run.h"

namespace {

// A probe program runs in a machine of its own, and its printed lines are parsed and checked here.
// Each result line gives the mode, the strategy and link before the call, the returned segment,
// and the strategy and link after it. An "own" line gives the program's block name and a "walk"
// line the result of the chain walk.
struct line {
    unsigned mode = 0, start_strategy = 0, start_link = 0, seg = 0, strategy = 0, link = 0;
    std::string name;
};

std::vector<line> parse(const std::string &out, std::string &own, std::string &walk)
{
    std::vector<line> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        if (text.rfind("own ", 0) == 0) {
            own = text.substr(4);
            continue;
        }
        if (text.rfind("walk ", 0) == 0) {
            walk = text;
            continue;
        }
        line l;
        char name[16] = {};
        // Six converted fields are enough because the name may be empty. The width of 15 leaves
        // room for the closing zero.
        if (std::sscanf(text.c_str(), "mode %x start %x/%u seg %x strategy %x link %u name %15s", &l.mode,
                        &l.start_strategy, &l.start_link, &l.seg, &l.strategy, &l.link, name)
            >= 6) {
            l.name = name;
            lines.push_back(l);
        }
    }
    return lines;
}

void check_run(const std::vector<std::string> &vars, bool upper_memory)
{
    std::string out;
    ASSERT_EQ(probe::run(vars, {probe::bin("probe_blocks")}, out), 0) << out;
    std::string own, walk;
    std::vector<line> lines = parse(out, own, walk);
    ASSERT_FALSE(own.empty()) << out;
    ASSERT_EQ(lines.size(), 30u) << out;
    for (const line &l : lines) {
        SCOPED_TRACE(::testing::Message() << std::hex << "mode " << l.mode << " start " << l.start_strategy);
        EXPECT_EQ(l.strategy, l.start_strategy);
        EXPECT_EQ(l.link, l.start_link);
        // These modes ask for a size, so seg is a count of paragraphs and carries no name.
        if (l.mode & 0x10) {
            EXPECT_GT(l.seg, 0x1000u); // the largest free size
            continue;
        }
        ASSERT_NE(l.seg, 0u);
        EXPECT_EQ(l.name, own); // tagged with the program's own MCB name
        bool upper = l.mode & 0xC0;
        // A low digit of 0x0F keeps the fit already set, so the upper bits of the starting
        // strategy decide. Mode 0x4F from 0x81 must land in upper memory, while from 0x00 the
        // place is left unchecked.
        bool kept_upper = (l.mode & 0x0F) == 0x0F && (l.start_strategy & 0xC0);
        if (upper_memory && upper && ((l.mode & 0x0F) != 0x0F || kept_upper)) {
            EXPECT_GE(l.seg, 0xA000u);
        } else if (!upper_memory) {
            // Without upper memory even the modes with upper bits must land low.
            EXPECT_LT(l.seg, 0xA000u);
        }
    }
    EXPECT_EQ(walk.substr(0, 7), "walk 0 ") << walk;
}

TEST(probe_blocks, strategy_and_link_restored_with_upper_memory) { check_run({}, true); }

TEST(probe_blocks, strategy_and_link_restored_without_upper_memory) { check_run({"TALMORA_UMB=none"}, false); }

} // namespace
