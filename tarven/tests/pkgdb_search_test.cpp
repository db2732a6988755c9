// The output of search and vsearch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db_scratch.h"
#include "pkgdb.h"

namespace {

struct search : testing::Test {
    db_scratch dir;
    pkgdb *db = pkgdb_new();
    std::vector<std::string> repos = {"C:\\PKGS\\", "http://127.0.0.1/repo/"};
    ~search() override { pkgdb_free(&db); }

    void load(const std::string &text, int repository)
    {
        std::string path = dir.put("index", text);
        ASSERT_EQ(pkgdb_load_index(db, path.c_str(), repository), 0);
    }
    std::string run(const char *text, int verbose)
    {
        return console_of([&] { search_packages(db, text, verbose, repos); });
    }
};

TEST_F(search, brief_form_matches_name_or_description_in_any_case)
{
    load("QZ-REPOv1\nfoo\t1\tA Foo tool\t00000001\nbar\t1\tBar for FOOD\t00000002\nzed\t1\tZed\t00000003\n", 0);
    EXPECT_EQ(run("fOo", 0), "\nbar - Bar for FOOD\nfoo - A Foo tool\n");
    EXPECT_EQ(run(nullptr, 0), "\nbar - Bar for FOOD\nfoo - A Foo tool\nzed - Zed\n");
    EXPECT_EQ(run("", 0), run(nullptr, 0));
    EXPECT_EQ(run("nothing", 0), "\nNo package matched the search.\n");
}

TEST_F(search, verbose_form_lists_every_version_with_its_repository)
{
    load("QZ-REPOv1\nfoo\t1.0\tFoo\t89ABCDEF\n", 0);
    load("QZ-REPOv1\nfoo\t1.1\tFoo\t0000ABCD\n", 1);
    EXPECT_EQ(run("foo", 1),
              "\nfoo - Foo\n"
              " -> ver 1.1 at http://127.0.0.1/repo/ [0000ABCD]\n"
              " -> ver 1.0 at C:\\PKGS\\ [89ABCDEF]\n"
              "\n");
}

TEST_F(search, long_lines_end_in_dots_at_eighty)
{
    load("QZ-REPOv1\nabcdefgh\t1\t" + std::string(68, 'x')
             + "\t00000000\n"
               "abcdefgi\t1\t"
             + std::string(69, 'y') + "\t00000000\n",
         0);
    std::string out = run(nullptr, 0);
    EXPECT_EQ(out, "\nabcdefgh - " + std::string(68, 'x') + "\n" + "abcdefgi - " + std::string(65, 'y') + "...\n");
}

TEST_F(search, empty_database) { EXPECT_EQ(run(nullptr, 1), "\nNo package matched the search.\n"); }

} // namespace
