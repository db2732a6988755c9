// kill -9 at points spread over an install and an update of a package of
// 2,000 members: after one further install NAME (or update) the package is
// whole, or (for the update) cleanly absent.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "failure_drive.h"

namespace {

constexpr int members = 2000;
constexpr int kill_points = 8; // sampled: the loop stays within seconds

std::map<std::string, std::string> package(const std::string &version)
{
    std::map<std::string, std::string> f;
    for (int i = 0; i < members - 2; i++)
        f["doc/d" + std::to_string(i / 250) + "/f" + std::to_string(i) + ".txt"] =
            member_text("f" + std::to_string(i), version);
    f["links/big.bat"] = "doc\\d0\\f0.txt\r\n";
    return f;
}

struct KillNine : ::testing::Test {
    failure_drive drive;
    std::string v1 = drive.root + "/PKGS1", v2 = drive.root + "/PKGS2";

    void SetUp() override
    {
        drive.publish("big", "1.0", package("1.0"), v1);
        drive.publish("big", "2.0", package("2.0"), v2);
    }
    void repository(const char *folder) { drive.write("TALM/BIN/TARVEN.CFG", std::string("REPO ") + folder + "\r\n"); }

    // Whole at version v: every member, the launcher, the LSM, nothing else.
    void expect_whole(const std::string &v)
    {
        std::vector<std::string> want = {"BIN",   "BIN/TARVEN.CFG", "appinfo",  "appinfo/big.lsm", "doc",
                                         "links", "links/big.bat",  "packages", "packages/big.lst"};
        for (int d = 0; d * 250 < members - 2; d++) want.push_back("doc/d" + std::to_string(d));
        for (const auto &[member, content] : package(v))
            if (member.rfind("doc/", 0) == 0) {
                want.push_back(member);
                ASSERT_EQ(drive.read("c/TALM/" + member), content) << member;
            }
        std::sort(want.begin(), want.end());
        EXPECT_EQ(drive.tree("c/TALM"), want);
        EXPECT_EQ(drive.read("c/TALM/links/big.bat"),
                  "@ECHO OFF\r\nREM TARVEN link file\r\nC:\\TALM\\doc\\d0\\f0.txt %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n");
        EXPECT_NE(drive.run({"listlocal"}).out.find("big " + v), std::string::npos);
    }
    void expect_absent()
    {
        std::vector<std::string> left = drive.tree("c/TALM");
        EXPECT_TRUE(left == (std::vector<std::string>{"BIN", "BIN/TARVEN.CFG", "packages"})
                    || left == (std::vector<std::string>{"BIN", "BIN/TARVEN.CFG"}))
            << left.size() << " paths left";
    }

    // DOSDIR's tree kept aside, and put back: a round starts where the
    // last one began without a run of its own.
    void keep(const std::string &as)
    {
        std::filesystem::remove_all(drive.base + "/" + as);
        std::filesystem::copy(drive.root + "/TALM", drive.base + "/" + as, std::filesystem::copy_options::recursive);
    }
    void restore(const std::string &from)
    {
        std::filesystem::remove_all(drive.root + "/TALM");
        std::filesystem::copy(drive.base + "/" + from, drive.root + "/TALM", std::filesystem::copy_options::recursive);
    }

    // How long the run takes uncut.
    std::chrono::microseconds timed(const std::vector<std::string> &args)
    {
        auto start = std::chrono::steady_clock::now();
        drive.run(args);
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }

    // Starts the run and kills it after the fraction of its time.
    void kill_at(const std::vector<std::string> &args, std::chrono::microseconds whole, double fraction)
    {
        background_run r;
        r.start(drive, args);
        std::this_thread::sleep_for(std::chrono::microseconds(long(whole.count() * fraction)));
        ::kill(r.pid, SIGKILL);
        r.finish();
    }
};

TEST_F(KillNine, install_cut_anywhere_is_repaired_by_installing_again)
{
    repository("C:\\PKGS1\\");
    keep("empty");
    auto whole = timed({"install", "big"});
    expect_whole("1.0");
    for (int k = 0; k < kill_points; k++) {
        restore("empty");
        double fraction = (k + 0.5) / kill_points;
        SCOPED_TRACE("killed at " + std::to_string(fraction));
        kill_at({"install", "big"}, whole, fraction);
        // Installed again, or found whole already (killed after its end).
        run_result r = drive.run({"install", "big"});
        ASSERT_TRUE(r.out.find("2000 files extracted, 0 errors.") != std::string::npos
                    || r.out.find("Package big is already installed!") != std::string::npos)
            << r.out.substr(0, 400);
        expect_whole("1.0");
        if (HasFailure()) return;
    }
}

TEST_F(KillNine, update_cut_anywhere_is_repaired_by_the_next_update)
{
    repository("C:\\PKGS1\\");
    drive.run({"install", "big"});
    repository("C:\\PKGS2\\");
    keep("old");
    auto whole = timed({"update"});
    expect_whole("2.0");
    for (int k = 0; k < kill_points; k++) {
        double fraction = (k + 0.5) / kill_points;
        SCOPED_TRACE("killed at " + std::to_string(fraction));
        restore("old");
        kill_at({"update"}, whole, fraction);
        drive.run({"update"});
        if (drive.has("c/TALM/packages/big.lst"))
            expect_whole("2.0");
        else
            expect_absent();
        if (HasFailure()) return;
    }
}

} // namespace
