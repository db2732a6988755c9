// The database cache with a host call failing at every step of its rewrite:
// the previous cache stays loadable (or the new one is complete), and no
// scratch file is left in TEMP.
#include <gtest/gtest.h>

#include "fault_counts.h"
#include "install_drive.h"

namespace {

const char *const loaded = "Package database loaded from local cache.";

struct CacheFaults : ::testing::Test {
    install_drive drive;
    std::string old_cache;

    void SetUp() override
    {
        drive.write("c/PKGS/index", "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\nbar\t2.1\tBar utility\t01234567\n");
        ASSERT_TRUE(drive.shell("c/PKGS", "gzip -n index"));
        configure(false);
        tarven_result first = run_tarven(drive, {"search"});
        ASSERT_EQ(first.out.find(loaded), std::string::npos) << first.out;
        old_cache = drive.read("c/TEMP/tarven.db");
        ASSERT_FALSE(old_cache.empty());
        ASSERT_NE(run_tarven(drive, {"search"}).out.find(loaded), std::string::npos);
    }

    // Another configuration text keys another cache: the next run rebuilds it.
    void configure(bool changed)
    {
        drive.write("c/TALM/BIN/TARVEN.CFG", std::string("REPO C:\\PKGS\r\n") + (changed ? "# changed\r\n" : ""));
    }

    // Rebuilds the cache under the fault, checks what is left; true when the
    // run wrote a new cache and printed what a run without faults does.
    bool rebuild_under(const std::string &fault, const std::string &baseline)
    {
        drive.write("c/TEMP/tarven.db", old_cache);
        configure(true);
        tarven_result r = run_tarven(drive, {"search"}, {"TALMORA_FAULT=" + fault});
        EXPECT_FALSE(drive.exists("c/TEMP/tarven_c.tmp")) << "scratch file left";
        EXPECT_TRUE(drive.exists("c/TEMP/tarven.db")) << "the cache is gone";
        std::string now = drive.read("c/TEMP/tarven.db");
        if (now == old_cache) {
            configure(false);
            EXPECT_NE(run_tarven(drive, {"search"}).out.find(loaded), std::string::npos)
                << "the previous cache no longer loads";
            return false;
        }
        EXPECT_NE(run_tarven(drive, {"search"}).out.find(loaded), std::string::npos) << "the new cache does not load";
        return r.out == baseline;
    }
};

TEST_F(CacheFaults, every_step_of_the_rewrite_fails_in_turn)
{
    drive.write("c/TEMP/tarven.db", old_cache);
    configure(true);
    std::map<std::string, long> counts;
    std::string baseline = run_counting(drive, {"search"}, counts);
    ASSERT_NE(drive.read("c/TEMP/tarven.db"), old_cache);

    // A renamed or deleted file cannot be put back while renames, deletes or
    // the directory reads they need keep failing: those fail once.
    const struct {
        const char *call, *mode;
    } faults[] = {
        {"write", ":ENOSPC"}, {"write", ":ENOSPC:persist"}, {"write", ":EIO"},     {"open", ":EACCES"},
        {"close", ":EIO"},    {"rename", ":EIO"},           {"unlink", ":EACCES"},
    };
    for (const auto &[call, mode] : faults) {
        ASSERT_GT(counts[call], 0) << call;
        // How many directory reads a run makes depends on how fresh the
        // directories are: a few steps more than the count, then one far past.
        for (long n = 1; n <= counts[call] + 8; n++) {
            std::string fault = call + (":" + std::to_string(n)) + mode;
            SCOPED_TRACE(fault);
            rebuild_under(fault, baseline);
            if (HasFailure()) return;
        }
        EXPECT_TRUE(rebuild_under(call + std::string(":1000000") + mode, baseline));
    }
}

} // namespace
