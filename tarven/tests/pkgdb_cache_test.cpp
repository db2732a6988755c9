// The cache file tarven.db: layout, every check of the loader, expiry and
// the safe replacement of the old file.
#include <gtest/gtest.h>

#include <string>

#include "db_scratch.h"
#include "pkgdb.h"

namespace {

constexpr uint32_t config_crc = 0x12345678;
constexpr time_t noon = 1798718400; // 2027-01-01 12:00:00 UTC

std::string be32(uint32_t v) { return {char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }

std::string header(uint32_t crc = config_crc, uint32_t stamp = noon) { return "\x02" + be32(crc) + be32(stamp) + "\n"; }

// One version field of a record: TAB, repository, CRC, text.
std::string ver(int repository, uint32_t crc, const std::string &text)
{
    return "\t" + std::string(1, char(repository)) + be32(crc) + text;
}

struct pkgdb_cache : testing::Test {
    db_scratch dir;
    pkgdb *db = pkgdb_new();
    ~pkgdb_cache() override { pkgdb_free(&db); }

    int load(const std::string &bytes, time_t now = noon, long maxcachetime = 7200, int repos = 2)
    {
        pkgdb_free(&db);
        db = pkgdb_new();
        std::string path = dir.put("tarven.db", bytes);
        return pkgdb_load_cache_at(db, path.c_str(), config_crc, maxcachetime, repos, now);
    }

    void build_two_repositories()
    {
        std::string a = dir.put("a", "QZ-REPOv1\nfoo\t1.0\tFoo\t0000000A\nbar\t2\tBar\t0000000B\n");
        std::string b = dir.put("b", "QZ-REPOv1\nfoo\t1.1\tFoo\t0000000C\n");
        ASSERT_EQ(pkgdb_load_index(db, a.c_str(), 0), 0);
        ASSERT_EQ(pkgdb_load_index(db, b.c_str(), 1), 0);
    }
};

TEST_F(pkgdb_cache, layout_as_written)
{
    build_two_repositories();
    std::string path = dir.dos("tarven.db");
    ASSERT_EQ(pkgdb_save_cache_at(db, path.c_str(), config_crc, noon), 0);
    EXPECT_EQ(dir.get("tarven.db"),
              header() + "bar\tBar" + ver(0, 0xB, "2") + "\n" + "foo\tFoo" + ver(1, 0xC, "1.1") + ver(0, 0xA, "1.0")
                  + "\n");
    EXPECT_FALSE(dir.exists("tarven_c.tmp"));
}

TEST_F(pkgdb_cache, loading_reverses_the_version_order)
{
    build_two_repositories();
    std::string path = dir.dos("tarven.db");
    ASSERT_EQ(pkgdb_save_cache_at(db, path.c_str(), config_crc, noon), 0);
    pkgdb_free(&db);
    db = pkgdb_new();
    ASSERT_EQ(pkgdb_load_cache_at(db, path.c_str(), config_crc, 7200, 2, noon + 60), 0);
    pkgdb_package *foo = pkgdb_find(db, "FOO", nullptr);
    ASSERT_NE(foo, nullptr);
    ASSERT_NE(foo->versions, nullptr);
    EXPECT_STREQ(foo->versions->version, "1.0");
    EXPECT_EQ(foo->versions->repository, 0);
    EXPECT_EQ(foo->versions->crc, 0xAu);
    ASSERT_NE(foo->versions->next, nullptr);
    EXPECT_STREQ(foo->versions->next->version, "1.1");
    EXPECT_STREQ(db->root.next->name, "bar");
    EXPECT_EQ(db->root.next->next, foo);
}

TEST_F(pkgdb_cache, expiry_and_configuration_key)
{
    std::string good = header() + "foo\tFoo" + ver(0, 1, "1.0") + "\n";
    struct {
        time_t now;
        long maxcachetime;
        int result;
    } cases[] = {
        {noon, 7200, 0},
        {noon + 7199, 7200, 0},  // 13:59:59
        {noon + 7200, 7200, 0},  // the last second counts
        {noon + 7201, 7200, -1}, // 14:00:01
        {noon - 1, 7200, -1},    // stamped in the future
        {noon, 0, 0},
        {noon + 1, 0, -1},
    };
    for (const auto &c : cases) EXPECT_EQ(load(good, c.now, c.maxcachetime), c.result) << c.now - noon << "s";
    EXPECT_NE(load(header(config_crc + 1) + "foo\tFoo" + ver(0, 1, "1.0") + "\n"), 0);
}

TEST_F(pkgdb_cache, damaged_files_fail_the_load)
{
    std::string rec = "foo\tFoo" + ver(0, 1, "1.0") + "\n";
    struct {
        const char *what;
        std::string bytes;
        int result;
    } cases[] = {
        {"header only", header(), 0},
        {"two records", header() + "bar\tB" + ver(1, 2, "2") + "\n" + rec, 0},
        {"TAB and LF inside the binary fields",
         header() + "foo\tF" + ver(0, 0x090A090A, "1") + ver(1, 0x0A, "2") + "\n", 0},
        {"empty file", "", -1},
        {"format byte", "\x03" + header().substr(1) + rec, -1},
        {"no LF after the header", header().substr(0, 9) + "x" + rec, -1},
        {"cut inside the header", header().substr(0, 6), -1},
        {"cut inside a record", header() + rec.substr(0, rec.size() - 1), -1},
        {"cut inside the version fields", header() + "foo\tFoo\t" + std::string(2, '\0'), -1},
        {"record without versions", header() + "foo\tFoo\n", -1},
        {"control byte in a description", header() + "foo\tF\x01o" + ver(0, 1, "1") + "\n", -1},
        {"name of 64 characters", header() + std::string(64, 'n') + "\tF" + ver(0, 1, "1") + "\n", -1},
        {"name of 63 characters", header() + std::string(63, 'n') + "\tF" + ver(0, 1, "1") + "\n", 0},
        {"description of 1,024", header() + "foo\t" + std::string(1024, 'd') + ver(0, 1, "1") + "\n", -1},
        {"description of 1,023", header() + "foo\t" + std::string(1023, 'd') + ver(0, 1, "1") + "\n", 0},
        {"version of 64", header() + "foo\tF" + ver(0, 1, std::string(64, '1')) + "\n", -1},
        {"repository beyond the configured ones", header() + "foo\tF" + ver(2, 1, "1") + "\n", -1},
        {"names out of order", header() + rec + "bar\tB" + ver(0, 1, "1") + "\n", -1},
        {"a name twice", header() + rec + "FOO\tB" + ver(0, 1, "1") + "\n", -1},
    };
    for (const auto &c : cases) EXPECT_EQ(load(c.bytes) != 0 ? -1 : 0, c.result) << c.what;
}

TEST_F(pkgdb_cache, a_long_version_is_kept_cut_to_fifteen)
{
    ASSERT_EQ(load(header() + "foo\tF" + ver(1, 7, std::string(63, '9')) + "\n"), 0);
    EXPECT_EQ(std::string(db->root.next->versions->version), std::string(15, '9'));
}

TEST_F(pkgdb_cache, saving_replaces_the_old_file_whole)
{
    build_two_repositories();
    dir.put("tarven.db", std::string(100000, 'x'));
    std::string path = dir.dos("tarven.db");
    ASSERT_EQ(pkgdb_save_cache_at(db, path.c_str(), config_crc, noon), 0);
    EXPECT_EQ(dir.get("tarven.db").substr(0, 10), header());
    EXPECT_LT(dir.get("tarven.db").size(), 100u);
}

TEST_F(pkgdb_cache, unwritable_place_warns)
{
    build_two_repositories();
    std::string path = dir.dos("nodir\\tarven.db");
    std::string out = console_of([&] { EXPECT_EQ(pkgdb_save_cache(db, path.c_str(), config_crc), -1); });
    EXPECT_EQ(out, "Warning: Could not open db cache file at " + path + "!\n");
}

} // namespace
