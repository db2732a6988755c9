// Sort orders: ".." first, directories before files, each key falling back to the name.
#include "lists_fixture.h"

namespace {

// The date stands before the time here, while list_entry_new takes the time first. The calls below
// pass the fields by name, so keep that order when adding one.
struct row {
    const char *name;
    uint16_t flags;
    uint32_t size;
    uint16_t date, time;
};

struct sorting : lists_test {
    // Returns void because ASSERT_TRUE needs it. The list is emptied first, so each fill starts
    // from its own rows alone.
    void fill(std::initializer_list<row> rows)
    {
        list_clear(list);
        for (const row &r : rows)
            ASSERT_TRUE(list_append(list, list_entry_new(r.flags, r.size, r.time, r.date, r.name)));
    }
    // Replaces all flags of the record, so no sort key from an earlier call stays set.
    std::vector<std::string> sorted(uint16_t flags)
    {
        record.flags = flags;
        list_sort(list);
        return names();
    }
};

constexpr uint16_t dir = entry_directory, file = entry_archive, up = entry_directory | entry_not_selectable;

TEST_P(sorting, every_key_keeps_the_parent_first_and_directories_before_files)
{
    // The ties are deliberate: makefile and x.txt share date and time, a.txt and makefile share
    // size 300, b.C and c.c share size and date. They force the fall back to the name.
    const std::initializer_list<row> rows = {
        {"zeta.c", file, 10, 0x5000, 0}, {"Beta", dir, 0, 0x7000, 0},  {"a.txt", file, 300, 0x4000, 0},
        {"alpha", dir, 0, 0x6000, 0},    {"..", up, 0, 0x3000, 0},     {"makefile", file, 300, 0x6000, 5},
        {"b.C", file, 20, 0x5000, 0},    {"c.c", file, 20, 0x5000, 0}, {"x.txt", file, 5, 0x6000, 5},
    };
    struct {
        uint16_t flags;
        std::vector<std::string> order;
    } cases[] = {
        {path_sort_name, {"..", "alpha", "Beta", "a.txt", "b.C", "c.c", "makefile", "x.txt", "zeta.c"}},
        // No dot first; equal extensions (any case) fall back to the name.
        {path_sort_type, {"..", "alpha", "Beta", "makefile", "b.C", "c.c", "zeta.c", "a.txt", "x.txt"}},
        // Newer first, by date then time.
        {path_sort_time, {"..", "alpha", "Beta", "makefile", "x.txt", "b.C", "c.c", "zeta.c", "a.txt"}},
        {path_sort_size, {"..", "alpha", "Beta", "a.txt", "makefile", "b.C", "c.c", "zeta.c", "x.txt"}},
        // Directories by the key too: the newer directory first.
        {path_sort_time | path_sort_directories,
         {"..", "Beta", "alpha", "makefile", "x.txt", "b.C", "c.c", "zeta.c", "a.txt"}},
        {path_sort_size | path_sort_directories,
         {"..", "alpha", "Beta", "a.txt", "makefile", "b.C", "c.c", "zeta.c", "x.txt"}},
    };
    for (const auto &k : cases) {
        // From two starting orders: ".." first and the rest as given, or reversed.
        std::vector<row> start{rows.begin()[4]};
        // The first pass sorts the rows as given, with ".." in fifth place. The second puts ".."
        // first and the others in reverse, so a result that leans on the input order shows up in
        // one of them.
        for (int i = 0; i < 2; ++i) {
            fill(rows);
            if (i) {
                list_clear(list);
                for (auto it = std::rbegin(rows); it != std::rend(rows); ++it)
                    if (std::string(it->name) != "..") start.push_back(*it);
                for (const row &r : start) list_append(list, list_entry_new(r.flags, r.size, r.time, r.date, r.name));
            }
            EXPECT_EQ(sorted(k.flags), k.order) << std::hex << k.flags << (i ? " reversed" : "");
        }
    }
}

TEST_P(sorting, directories_follow_the_key_only_when_asked)
{
    fill({{"..", up, 0, 0, 0}, {"old", dir, 0, 0x1000, 0}, {"new", dir, 0, 0x7000, 0}, {"f", file, 1, 0, 0}});
    EXPECT_EQ(sorted(path_sort_time), (std::vector<std::string>{"..", "new", "old", "f"}));
    // Filled again because list_sort reorders the list in place.
    fill({{"..", up, 0, 0, 0}, {"old", dir, 0, 0x1000, 0}, {"new", dir, 0, 0x7000, 0}, {"f", file, 1, 0, 0}});
    EXPECT_EQ(sorted(path_sort_time | path_sort_directories), (std::vector<std::string>{"..", "new", "old", "f"}));
    fill({{"..", up, 0, 0, 0}, {"new", dir, 0, 0x7000, 0}, {"old", dir, 0, 0x1000, 0}});
    EXPECT_EQ(sorted(path_sort_time), (std::vector<std::string>{"..", "new", "old"}));
    // Here name and date disagree: by name "new" comes first, by date "old" (0x7000) does. Only
    // this case tells the directory flag from the name order.
    fill({{"..", up, 0, 0, 0}, {"new", dir, 0, 0x1000, 0}, {"old", dir, 0, 0x7000, 0}});
    EXPECT_EQ(sorted(path_sort_time | path_sort_directories), (std::vector<std::string>{"..", "old", "new"}));
    // Short lists stay as they are.
    fill({{"b", file, 0, 0, 0}});
    EXPECT_EQ(sorted(path_sort_name), (std::vector<std::string>{"b"}));
}

INSTANTIATE_TEST_SUITE_P(lists, sorting, testing::Bool(), lfn_name);

} // namespace
