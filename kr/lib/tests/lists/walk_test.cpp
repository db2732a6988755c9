// The tree walk and the file scan.
#include <unistd.h>

#include "tree_walk.h"
#include "lists_fixture.h"

namespace {

std::vector<std::string> seen;
std::string stop_at;

int note_directory(const char *directory)
{
    seen.push_back(directory);
    return seen.back() == stop_at ? 66 : 0;
}

int note_file(const char *directory, find_data &found)
{
    seen.push_back(std::string(directory) + "|" + found.long_name);
    return 0;
}

int scan_directory(const char *directory) { return scan_files(directory); }

struct walking : lists_test {
    void SetUp() override
    {
        lists_test::SetUp();
        seen.clear();
        stop_at.clear();
        walk_directory_hook = note_directory;
        walk_file_hook = note_file;
        c.mkdirs("A/A1");
        c.mkdirs("A/A2");
        c.mkdirs("B");
        c.put("B/F.TXT", "x");
    }
    // The walk's directories in order, with the case DOS gives them.
    std::vector<std::string> walk(const char *from, int order)
    {
        seen.clear();
        last = scan_directory_tree(from, order);
        return seen;
    }
    int last = 0;
};

// A parent before its children (pre-order) or after them (post-order),
// whatever order the directory gives its entries in.
bool parents_in_order(const std::vector<std::string> &v, bool pre)
{
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = 0; j < v.size(); ++j)
            if (v[j].size() > v[i].size() && v[j].compare(0, v[i].size(), v[i]) == 0
                && (v[i].back() == '\\' || v[j][v[i].size()] == '\\') && (pre ? j < i : j > i))
                return false;
    return true;
}

TEST_P(walking, every_directory_once_in_either_order)
{
    for (int order : {walk_pre_order, 0}) {
        std::vector<std::string> v = walk("C:\\", order);
        EXPECT_EQ(last, 0);
        std::vector<std::string> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"C:\\", "C:\\A", "C:\\A\\A1", "C:\\A\\A2", "C:\\B"}));
        EXPECT_TRUE(parents_in_order(v, order == walk_pre_order)) << testing::PrintToString(v);
        EXPECT_STREQ(walk_path, "C:\\"); // cut back to where it started
    }
}

TEST_P(walking, a_hook_that_stops_ends_the_whole_walk)
{
    // Pre-order: stopping at A walks nothing below it and nothing after it.
    stop_at = "C:\\A";
    std::vector<std::string> v = walk("C:\\", walk_pre_order);
    EXPECT_EQ(last, 66);
    EXPECT_EQ(v.back(), "C:\\A");
    EXPECT_EQ(std::count(v.begin(), v.end(), "C:\\A\\A1"), 0);
    // Post-order: stopping at A1 runs no hook for A or the root.
    stop_at = "C:\\A\\A1";
    v = walk("C:\\", 0);
    EXPECT_EQ(last, 66);
    EXPECT_EQ(v.back(), "C:\\A\\A1");
    EXPECT_EQ(std::count(v.begin(), v.end(), "C:\\A"), 0);
    EXPECT_EQ(std::count(v.begin(), v.end(), "C:\\"), 0);
}

TEST_P(walking, the_file_scan_sees_hidden_and_system_files)
{
    c.put("B/H.TXT", "h");
    c.put("B/S.DAT", "s");
    c.mkdirs("B/SUB");
    ASSERT_EQ(file_set_attributes("C:\\B\\H.TXT", 0x02), 0);
    ASSERT_EQ(file_set_attributes("C:\\B\\S.DAT", 0x04), 0);
    walk_directory_hook = scan_directory;
    walk_file_mask = "*.*";
    EXPECT_EQ(scan_directory_tree("C:\\B", walk_pre_order), 0);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\B|F.TXT", "C:\\B|H.TXT", "C:\\B|S.DAT"}));
    seen.clear();
    EXPECT_EQ(scan_tree_with_mask("C:\\B", "*.DAT", walk_pre_order), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\B|S.DAT"}));
}

TEST_P(walking, a_path_past_259_characters_stops_the_walk)
{
    std::string rel = "DEEP";
    for (int i = 0; i < 30; ++i) rel += "/" + std::string(10, char('a' + i % 26));
    c.mkdirs(rel);
    c.mkdirs("DEEP/Z");
    std::vector<std::string> v = walk("C:\\DEEP", walk_pre_order);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(kr_errno, e_nametoolong);
    for (const std::string &p : v) EXPECT_LT(p.size(), 260u) << p;
    // The deepest directory that fits was visited, and nothing with a cut name.
    EXPECT_GT(v.back().size(), 240u);
}

TEST_P(walking, a_link_loop_ends)
{
    ASSERT_EQ(::symlink("..", c.host("A/A1/LOOP").c_str()), 0);
    std::vector<std::string> v = walk("C:\\A", walk_pre_order);
    for (const std::string &p : v) EXPECT_LT(p.size(), 260u) << p;
    EXPECT_EQ(last, -1); // at the length limit
    EXPECT_EQ(kr_errno, e_nametoolong);
}

INSTANTIATE_TEST_SUITE_P(lists, walking, testing::Bool(), lfn_name);

} // namespace
