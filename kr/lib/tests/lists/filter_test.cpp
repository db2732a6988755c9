// The filter tests against the filter in force.
#include <cstring>

#include "filter.h"
#include "lists_fixture.h"

namespace {

// Puts one filter record in force and asks whether made-up files pass it. The helper builds the
// same file twice, as a list entry and as find data, and checks that both forms of the test agree
// before it returns the answer. Tests change the record between calls, so a limit stays in force
// until it is reset.
struct filtering : lists_test {
    filter_record f{};
    void SetUp() override
    {
        lists_test::SetUp();
        // With each bit set no attribute is refused, and a test narrows just the limit it is
        // about.
        f.attribute_mask = 0xFFFF;
        active_filter = &f;
    }
    void TearDown() override
    {
        active_filter = nullptr;
        lists_test::TearDown();
    }
    int test(const char *name, uint16_t flags, uint16_t date, uint32_t size)
    {
        mem::far_ptr e = list_entry_new(flags, size, 0x1234, date, name);
        const int r = filter_match_entry(e);
        far_free(e);
        find_data found{};
        found.attr = flags & entry_attributes;
        // Find data holds date and time in one value, the date in the high word; the time is the
        // one given to the entry.
        found.write_time = uint32_t(date) << 16 | 0x1234;
        found.size_low = size;
        std::strcpy(found.long_name, name);
        // The find-data form agrees wherever the flags are only attributes.
        if (!(flags & ~entry_attributes)) {
            // An entry flagged 60h is left out here, since its selection bit is not an attribute
            // and was masked off in the find data.
            EXPECT_EQ(filter_match_find_data(found), r) << name;
        }
        return r;
    }
};

TEST_P(filtering, dates_sizes_attributes_and_masks)
{
    EXPECT_TRUE(test("a.txt", 0x20, 0x5000, 10));
    f.earliest_date = 0x5000;
    f.latest_date = 0x5100;
    // Both bounds are inclusive: 5000h and 5100h pass, one step outside fails.
    EXPECT_TRUE(test("a.txt", 0x20, 0x5000, 10));
    EXPECT_TRUE(test("a.txt", 0x20, 0x5100, 10));
    EXPECT_FALSE(test("a.txt", 0x20, 0x4FFF, 10));
    EXPECT_FALSE(test("a.txt", 0x20, 0x5101, 10));
    // Zero means no bound, so the size checks below can use a date of 0.
    f.earliest_date = f.latest_date = 0;
    f.smallest_size = 65536;
    f.largest_size = 100000;
    EXPECT_TRUE(test("a.txt", 0x20, 0, 65536));
    EXPECT_TRUE(test("a.txt", 0x20, 0, 100000));
    EXPECT_FALSE(test("a.txt", 0x20, 0, 65535));
    EXPECT_FALSE(test("a.txt", 0x20, 0, 100001));
    f.smallest_size = f.largest_size = 0;
    // A cleared Hidden box: every hidden entry fails, whatever else it is.
    f.attribute_mask = 0xFFC0 | 0x3D;
    EXPECT_FALSE(test("h", 0x02, 0, 0));
    EXPECT_FALSE(test("h", 0x23, 0, 0));
    EXPECT_TRUE(test("s", 0x24, 0, 0));
    EXPECT_TRUE(test("sel", 0x60, 0, 0)); // bits past the attributes always pass
    f.attribute_mask = 0xFFFF;
    std::strcpy(f.include, "*.c *.h");
    std::strcpy(f.exclude, "x*");
    EXPECT_TRUE(test("main.c", 0x20, 0, 0));
    EXPECT_TRUE(test("io.H", 0x20, 0, 0));
    EXPECT_FALSE(test("main.o", 0x20, 0, 0));
    // The name fits the include mask *.c, but the exclude mask x* wins.
    EXPECT_FALSE(test("xmain.c", 0x20, 0, 0));
    // With no filter in force everything passes.
    active_filter = nullptr;
    // This name fails the include list and meets the exclude list, both still in the record, yet
    // it passes.
    EXPECT_TRUE(test("xmain.o", 0x02, 0, 0));
}

// Masks are separated by single spaces, so the two in "a  b" enclose an empty mask, which matches
// the empty name. "*.*" also takes a name without a dot, and case is ignored.
TEST_P(filtering, mask_lists)
{
    struct {
        const char *masks, *name;
        int match;
    } cases[] = {
        {"*.c", "a.c", 1},     {"*.c *.h", "a.h", 1},
        {"*.c *.h", "a.o", 0}, {"a  b", "", 1},
        {"a  b", "c", 0},      {"a b ", "b", 1},
        {"", "", 1},           {"", "a", 0},
        {"*.*", "noext", 1},   {"x* READ*.*", "readme.txt", 1},
    };
    for (const auto &k : cases) {
        // The function gets a writable copy, not the string literal itself.
        char masks[128];
        std::strcpy(masks, k.masks);
        EXPECT_EQ(mask_list_match(masks, k.name), k.match) << "'" << k.masks << "' ~ '" << k.name << "'";
        EXPECT_STREQ(masks, k.masks); // left as it was
    }
}

// The suite runs twice, with long names on and off.
INSTANTIATE_TEST_SUITE_P(lists, filtering, testing::Bool(), lfn_name);

} // namespace
