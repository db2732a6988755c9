// find_record searches with long names on and off: a long-name search where
// both the shell and the drive have long names, the classic one otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "find_record.h"
#include "scratch_drives.h"
#include "shell.h"

namespace {

// Searches are run over scratch files, and the names found are gathered in sets because the order
// of the results is not fixed. A find_record carries the whole state of a search from find_first
// through find_next to find_close, so the switch may change midway and two searches may overlap.
// The last test needs no drive and checks only how long-name data is packed into the record.
class search_on : public on_scratch_drive {};

INSTANTIATE_TEST_SUITE_P(lfn, search_on, lfn_modes(), lfn_mode_name);

TEST_P(search_on, find_names_follow_the_search_kind)
{
    host_write(root, host("Mixed Case Long.name"), "12345");
    host_write(root, host("SHORT.TXT"), "1");
    find_record r{};
    std::set<std::string> names;
    ASSERT_EQ(find_first(dos("*.*"), r, 0), 0);
    EXPECT_EQ(r.lfn_search, long_names() ? 1 : 0);
    do names.insert(r.name);
    while (find_next(r) == 0);
    EXPECT_EQ(find_close(r), 0);
    // Closing also clears the mark of a long-name search in the record.
    EXPECT_EQ(r.lfn_search, 0);
    EXPECT_TRUE(names.count("SHORT.TXT"));
    EXPECT_EQ(names.size(), 2u);
    if (long_names())
        EXPECT_TRUE(names.count("Mixed Case Long.name"));
    else
        EXPECT_TRUE(names.count("MIXEDC~1.NAM"));

    EXPECT_EQ(find_first(dos("NONE*.*"), r, 0), -1);
}

TEST_P(search_on, find_next_follows_the_record_when_lfn_changes)
{
    for (const char *n : {"F1.TXT", "F2.TXT", "F3.TXT"}) host_write(root, host(n), "x");
    find_record r{};
    ASSERT_EQ(find_first(dos("F*.TXT"), r, 0), 0);
    uint8_t kind = r.lfn_search;
    // The switch is flipped with the search under way. The record's own kind must decide how
    // find_next goes on, or the remaining two files would be lost.
    lfn_enabled = uint8_t(!lfn_enabled);
    int count = 1;
    while (find_next(r) == 0) ++count;
    EXPECT_EQ(count, 3);
    EXPECT_EQ(r.lfn_search, kind);
    EXPECT_EQ(find_close(r), 0);
}

TEST_P(search_on, two_classic_searches_at_once)
{
    for (const char *n : {"A1.TXT", "A2.TXT", "B1.DAT", "B2.DAT"}) host_write(root, host(n), "x");
    find_record a{}, b{};
    ASSERT_EQ(find_first(dos("*.TXT"), a, 0), 0);
    // The second search starts before the first has gone on, so any state shared between them
    // would mix the names.
    ASSERT_EQ(find_first(dos("*.DAT"), b, 0), 0);
    std::set<std::string> as{a.name}, bs{b.name};
    while (find_next(a) == 0) as.insert(a.name);
    while (find_next(b) == 0) bs.insert(b.name);
    find_close(a);
    find_close(b);
    EXPECT_EQ(as, (std::set<std::string>{"A1.TXT", "A2.TXT"}));
    EXPECT_EQ(bs, (std::set<std::string>{"B1.DAT", "B2.DAT"}));
}

TEST(find_record, long_name_data_copied_into_the_record)
{
    dos::lfn_find_data found{};
    found.attr = 0x21;
    found.creation_time = 0x11112222;
    found.access_time = 0x33334444;
    found.write_time = 0x55556666;
    found.size_high = 1;
    found.size_low = 0x12345678;
    std::strcpy(found.long_name, "A Long Name.text");
    find_record r{};
    lfn_find_copy(r, found);
    uint16_t words[4];
    std::memcpy(words, r.reserved, sizeof words);
    // Each 32-bit time is stored low word first: 0x11112222 becomes 0x2222, then 0x1111.
    EXPECT_EQ(words[0], 0x2222);
    EXPECT_EQ(words[1], 0x1111);
    EXPECT_EQ(words[2], 0x4444);
    EXPECT_EQ(words[3], 0x3333);
    // Unary plus copies the packed fields out before they are compared.
    EXPECT_EQ(+r.attr, 0x21);
    // The write time is split as well, with the low half as the time and the high half as the
    // date. The record's size takes size_low only.
    EXPECT_EQ(+r.time, 0x6666);
    EXPECT_EQ(+r.date, 0x5555);
    EXPECT_EQ(+r.size, 0x12345678u);
    EXPECT_STREQ(r.name, "A Long Name.text");
}

} // namespace
