// The front end's database road over local repositories: index loading, the
// cache, and what a broken repository does to the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tarven_run.h"

namespace {

// Writes an index as DIR/index.gz through gzip.
void write_index(const scratch_drive &c, const std::string &dir, const std::string &text)
{
    // gzip replaces the plain file with index.gz, so only the packed form stays in the directory.
    // The -f lets a test call this again for a directory that already has an index.gz, as the
    // broken repository test does with MORE.
    c.write(dir + "/index", text);
    std::string cmd = "gzip -n -f '" + c.root + "/" + dir + "/index'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// Two local repositories with one package each, so a test can tell from foo and bar which of them
// was read. The indexes go through write_index because ASSERT_EQ returns from its function and
// cannot stand in a constructor.
struct repo_drive : scratch_drive {
    explicit repo_drive(const std::string &extra = "")
    {
        // The extra text follows the REPO lines and needs its own line end.
        write("TALM/BIN/TARVEN.CFG", "REPO C:\\PKGS\nREPO C:\\MORE\n" + extra);
        write_index(*this, "PKGS", "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n");
        write_index(*this, "MORE", "QZ-REPOv1\nbar\t2.1\tBar utility\t01234567\n");
    }
};

TEST(tarven_front_database, loads_every_repository_then_the_cache)
{
    repo_drive c;
    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 tests for a prefix: the loading lines must come first, in
    // configuration order, and with the backslash that the REPO lines lack.
    EXPECT_EQ(r.out.rfind("Loading C:\\PKGS\\...\nLoading C:\\MORE\\...\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("foo - Foo tool\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("bar - Bar utility\n"), std::string::npos) << r.out;
    EXPECT_TRUE(c.exists("TEMP/tarven.db"));

    // The upper-case word must still find foo, this time from the cache the first run wrote.
    r = run_tarven(c, {"search", "FOO"});
    EXPECT_EQ(r.out.rfind("Package database loaded from local cache.\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("foo - Foo tool\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("bar - "), std::string::npos) << r.out;

    // Any change of the configuration file invalidates the cache.
    c.write("TALM/BIN/TARVEN.CFG", "REPO C:\\PKGS\nREPO C:\\MORE\n# changed\n");
    r = run_tarven(c, {"search"});
    EXPECT_EQ(r.out.rfind("Loading C:\\PKGS\\...\n", 0), 0u) << r.out;
}

TEST(tarven_front_database, broken_repository_is_skipped_without_cache)
{
    repo_drive c;
    write_index(c, "MORE", "QZ-REPOv1\nbar\t2.1\tBar utility\t0123abcd\n"); // lower-case CRC
    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("An error occured while trying to load repository from tmp file...\nError code: -7\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("foo - Foo tool\n"), std::string::npos) << r.out;
    // The good repository is still searched, but the partial result is not cached; otherwise later
    // runs would miss bar without reporting any error.
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));

    // This overwrites the packed file itself, so the run now fails at unpacking instead of at
    // reading the entries, yet with the same code.
    c.write("MORE/index.gz", "not a gzip file at all");
    r = run_tarven(c, {"search"});
    EXPECT_NE(r.out.find("Error code: -7\n"), std::string::npos) << r.out; // gunzip: bad magic
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));
}

TEST(tarven_front_database, maxcachetime_0_writes_no_cache)
{
    repo_drive c("MAXCACHETIME 0\n");
    run_result r = run_tarven(c, {"vsearch", "bar"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("bar - Bar utility\n"), std::string::npos) << r.out;
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));
}

TEST(tarven_front_database, network_repository_that_cannot_be_reached)
{
    scratch_drive c;
    // The unreachable repository is listed first, so finding foo proves that the run goes on to
    // the next one after a failed download.
    c.write("TALM/BIN/TARVEN.CFG", "REPO http://127.0.0.1:1/repo/\nREPO C:\\PKGS\n");
    write_index(c, "PKGS", "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n");
    run_result r = run_tarven(c, {"search"}, {{"TALMORA_SOCKDELAY", "2"}});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(
        r.out.rfind("Loading http://127.0.0.1:1/repo/...\nRepository download failed!\nLoading C:\\PKGS\\...\n", 0), 0u)
        << r.out;
    EXPECT_NE(r.out.find("foo - Foo tool\n"), std::string::npos) << r.out;
    EXPECT_FALSE(c.exists("TEMP/tarven.db"));
}

} // namespace
