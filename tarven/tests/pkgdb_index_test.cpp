// Repository indexes merged into the package database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db_scratch.h"
#include "pkgdb.h"

namespace {

struct pkgdb_index : testing::Test {
    db_scratch dir;
    pkgdb *db = pkgdb_new();
    ~pkgdb_index() override { pkgdb_free(&db); }

    int load(const std::string &text, int repository)
    {
        std::string path = dir.put("index" + std::to_string(repository), text);
        return pkgdb_load_index(db, path.c_str(), repository);
    }

    // "name:ver@repo,ver@repo name:..." in list order.
    std::string listing() const
    {
        std::string out;
        for (pkgdb_package *p = db->root.next; p != nullptr; p = p->next) {
            out += out.empty() ? "" : " ";
            out += std::string(p->name) + ":";
            for (pkgdb_version *v = p->versions; v != nullptr; v = v->next)
                out += std::string(v->version) + "@" + std::to_string(v->repository) + (v->next ? "," : "");
        }
        return out;
    }
};

TEST(pkgdb_parse_index_line, fields_and_crc)
{
    struct {
        const char *line;
        int result;
        const char *name, *version, *description;
        uint32_t crc;
    } cases[] = {
        {"foo\t1.0\tFoo tool\t89ABCDEF\n", 0, "foo", "1.0", "Foo tool", 0x89ABCDEF},
        {"foo\t1.0\t\t00000000\r\n", 0, "foo", "1.0", "", 0},                         // empty description
        {"foo  \t1.0 \t  Foo  \t89ABCDEF  \n", 0, "foo", "1.0", "  Foo", 0x89ABCDEF}, // right cut only
        {"foo\t1.0\tx\t89ABCDEFjunk\tmore\n", 0, "foo", "1.0", "x", 0x89ABCDEF},      // rest ignored
        {"foo\t1.0\tx\t89abcdef\n", -1, nullptr, nullptr, nullptr, 0},                // lower-case hex
        {"foo\t1.0\tx\t89ABCDE\n", -1, nullptr, nullptr, nullptr, 0},                 // seven digits
        {"foo\t1.0\tdesc\n", -1, nullptr, nullptr, nullptr, 0},                       // three fields
        {"foo\t1.0\tdesc\r\t89ABCDEF\n", -1, nullptr, nullptr, nullptr, 0},           // CR ends the fields
        {"   \n", -1, nullptr, nullptr, nullptr, 0},
        {"f\001o\t1\0330\tFoo \033[2J\x1ftool\t89ABCDEF\n", 0, "f?o", "1?0", "Foo ?[2J?tool",
         0x89ABCDEF}, // control bytes
    };
    for (const auto &c : cases) {
        std::string line = c.line;
        index_line out{};
        ASSERT_EQ(pkgdb_parse_index_line(line.data(), &out), c.result) << c.line;
        if (c.result != 0) continue;
        EXPECT_STREQ(out.name, c.name);
        EXPECT_STREQ(out.version, c.version);
        EXPECT_STREQ(out.description, c.description);
        EXPECT_EQ(out.crc, c.crc);
    }
}

TEST_F(pkgdb_index, repositories_merge_in_sorted_order_with_newest_version_first)
{
    ASSERT_EQ(load("QZ-REPOv1\nzed\t1\tZed\t00000001\nfoo\t1.0\tFoo first\t00000002\n", 0), 0);
    ASSERT_EQ(load("QZ-REPOv1\r\n\r\nFOO\t1.1\tFoo second\t00000003\r\n\nbar\t2\tBar\t00000004\r\n", 1), 0);
    EXPECT_EQ(listing(), "bar:2@1 foo:1.1@1,1.0@0 zed:1@0");
    pkgdb_package *foo = pkgdb_find(db, "Foo", nullptr);
    ASSERT_NE(foo, nullptr);
    EXPECT_STREQ(foo->name, "foo");              // the first spelling is kept
    EXPECT_STREQ(foo->description, "Foo first"); // and the first description
    EXPECT_EQ(foo->versions->crc, 3u);
}

TEST_F(pkgdb_index, same_version_in_two_repositories_gives_two_records)
{
    ASSERT_EQ(load("QZ-REPOv1\nfoo\t1.0\tFoo\tAAAAAAAA\n", 0), 0);
    ASSERT_EQ(load("QZ-REPOv1\nfoo\t1.0\tFoo\tAAAAAAAA\n", 1), 0);
    EXPECT_EQ(listing(), "foo:1.0@1,1.0@0");
}

TEST_F(pkgdb_index, long_fields_are_cut)
{
    std::string desc79(79, 'd');
    std::string desc78(78, 'e');
    ASSERT_EQ(load("QZ-REPOv1\nlongername\t1.2.3.4.5.6.7.8.9\t" + desc79
                       + "\t00000000\n"
                         "short\t1\t"
                       + desc78 + "\t00000000\n",
                   0),
              0);
    pkgdb_package *p = pkgdb_find(db, "longerna", nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->name, "longerna");
    EXPECT_STREQ(p->versions->version, "1.2.3.4.5.6.7.8");
    EXPECT_EQ(p->description, std::string(76, 'd') + "...");
    // "longername2" is the same package once cut.
    EXPECT_EQ(pkgdb_find(db, "longername2", nullptr), p);
    EXPECT_EQ(pkgdb_find(db, "short", nullptr)->description, desc78);
}

TEST_F(pkgdb_index, result_codes)
{
    struct {
        const char *text;
        int result;
        const char *message;
    } cases[] = {
        {"", -6, "Error: invalid index file (bad header)! Repository skipped.\n"},
        {"QZ-REPOv2\n", -7, "Error: invalid index file (bad header)! Repository skipped.\n"},
        {"foo\t1\tx\t00000000\n", -7, "Error: invalid index file (bad header)! Repository skipped.\n"},
        {"QZ-REPOv1\tanything\n", 0, ""},
        {"QZ-REPOv1", 0, ""},
        {"QZ-REPOv1\nfoo\t1\tx\t0000000a\n", -7, "Error: invalid index file! Repository skipped.\n"},
    };
    for (const auto &c : cases) {
        int result = 0;
        std::string out = console_of([&] { result = load(c.text, 0); });
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(out, c.message) << c.text;
    }
    std::string missing = dir.dos("nothere");
    std::string out = console_of([&] { EXPECT_EQ(pkgdb_load_index(db, missing.c_str(), 0), -1); });
    EXPECT_EQ(out, "Error: Could not open the datafile at '" + missing + "'\n");
}

TEST_F(pkgdb_index, bad_line_keeps_what_was_merged_before_it)
{
    std::string out = console_of([&] {
        EXPECT_EQ(load("QZ-REPOv1\nfoo\t1\tFoo\t00000001\nbar\t1\tBar\t89abcdef\nzed\t1\tZ\t00000002\n", 0), -7);
    });
    EXPECT_EQ(out, "Error: invalid index file! Repository skipped.\n");
    EXPECT_EQ(listing(), "foo:1@0");
}

TEST_F(pkgdb_index, unsorted_input_lands_in_case_insensitive_order)
{
    std::string text = "QZ-REPOv1\n";
    const char *names[] = {"m", "B", "z", "a_", "A", "y", "Ab", "c", "_x"};
    for (const char *n : names) text += std::string(n) + "\t1\td\t00000000\n";
    ASSERT_EQ(load(text, 0), 0);
    std::vector<std::string> got;
    pkgdb_package *previous = nullptr;
    for (pkgdb_package *p = db->root.next; p != nullptr; p = p->next) {
        got.push_back(p->name);
        pkgdb_package *prev_found;
        EXPECT_EQ(pkgdb_find(db, p->name, &prev_found), p);
        EXPECT_EQ(prev_found, previous ? previous : &db->root);
        previous = p;
    }
    EXPECT_EQ(got, (std::vector<std::string>{"_x", "A", "a_", "Ab", "B", "c", "m", "y", "z"}));
    pkgdb_package *before;
    EXPECT_EQ(pkgdb_find(db, "n", &before), nullptr);
    EXPECT_STREQ(before->name, "m");
}

} // namespace

// A description with control bytes must not make the cache unloadable: it
// was written, then refused on every load, so the cache never served.
TEST_F(pkgdb_index, control_bytes_survive_the_cache)
{
    ASSERT_EQ(load("QZ-REPOv1\nfoo\t1.0\tFoo \033[1mtool\x1f\t89ABCDEF\n", 0), 0);
    EXPECT_STREQ(db->root.next->description, "Foo ?[1mtool?");
    std::string cache = dir.dos("tarven.db");
    ASSERT_EQ(pkgdb_save_cache_at(db, cache.c_str(), 7, 1000), 0);
    pkgdb *back = pkgdb_new();
    EXPECT_EQ(pkgdb_load_cache_at(back, cache.c_str(), 7, 60, 1, 1000), 0);
    pkgdb_free(&back);
}
