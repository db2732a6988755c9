// Writes that fail: the cache and an unpacked index on a full disk. The old
// cache must stay whole and no scratch file may be left behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "program_run.h"
#include "scratch_dir.h"

namespace fsys = std::filesystem;

namespace {

// Runs the probe program with two host directories as its drives and checks both the results it
// prints and the files left on D:. C: holds the same index plain and gzipped, and D: starts with
// an older cache whose bytes are compared after the run. The index must be written before gzip
// reads it, and both drives must be filled before the probe starts.
std::string slurp(const fsys::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(tarven_db_full_disk, cache_and_gunzip_fail_cleanly)
{
    scratch_dir scratch("tarven-db");
    fsys::path base = scratch.root, c = base / "c", d = base / "d";
    fsys::create_directories(c / "PKGS");
    fsys::create_directories(d);
    std::ofstream(c / "PKGS" / "INDEX") << "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n";
    // -c writes to standard output and leaves INDEX in place, which the probe loads as well.
    std::string gz = "gzip -c '" + (c / "PKGS" / "INDEX").string() + "' > '" + (c / "PKGS" / "INDEX.GZ").string() + "'";
    ASSERT_EQ(std::system(gz.c_str()), 0);
    const std::string old_cache = "\x02 an older cache, whole";
    std::ofstream(d / "TARVEN.DB", std::ios::binary) << old_cache;

    program_run run;
    run.program = PROBE_DBWRITE;
    // Only D: is marked full, so reading the index from C: gives 0 while both writes to D: report
    // errors.
    run.env = {"TALMORA_DRIVES=C=" + c.string() + ";D=" + d.string() + ",full"};
    run.dir = fsys::current_path().string();
    program_result got = run_program(run);
    std::string out = got.out;
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(out,
              "index 0\r\n"
              "Warning: Could not open db cache file at D:\\TARVEN.DB!\r\n"
              "save -1\r\n"
              "gunzip -20\r\n");
    EXPECT_EQ(slurp(d / "TARVEN.DB"), old_cache);
    // Host file names may be case-sensitive, so both spellings of the scratch file are checked.
    EXPECT_FALSE(fsys::exists(d / "tarven_c.tmp"));
    EXPECT_FALSE(fsys::exists(d / "TARVEN_C.TMP"));
    // base is scratch.root. The destructor then finds nothing to delete, which it tolerates, and
    // it still cleans up when an ASSERT leaves the test early.
    fsys::remove_all(base);
}

} // namespace
