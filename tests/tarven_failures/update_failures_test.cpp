// An update that fails part-way counts as failed and says so, and the next
// update (or install of the name) finds the package and repairs it.
#include <gtest/gtest.h>

#include "failure_drive.h"

namespace {

const std::map<std::string, std::string> files(const std::string &version)
{
    std::map<std::string, std::string> f;
    for (int i = 0; i < 6; i++) {
        f["prog/tool" + std::to_string(i) + ".exe"] = member_text("tool" + std::to_string(i), version);
        f["games/lev" + std::to_string(i) + ".dat"] = member_text("lev" + std::to_string(i), version);
    }
    return f;
}

// games\ mapped to D:\GAMES; DOSDIR on C: or D: (TEMP stays on C:).
struct UpdateFailures : ::testing::Test {
    failure_drive drive;

    void SetUp() override
    {
        drive.write("TALM/BIN/TARVEN.CFG", "REPO C:\\PKGS\\\r\nDIR games D:\\GAMES\r\nMAXCACHETIME 0\r\n");
    }
    static std::map<std::string, std::string> env(char dosdir)
    {
        return {{"DOSDIR", std::string(1, dosdir) + ":\\TALM"}, {"TARVEN.CFG", "C:\\TALM\\BIN\\TARVEN.CFG"}};
    }

    // The package is whole at version v under DOSDIR (host folder talm):
    // every file of it and its LSM.
    void expect_whole(const std::string &v, const std::string &talm)
    {
        for (const auto &[member, content] : files(v)) {
            std::string at = member.rfind("games/", 0) == 0 ? "d/GAMES/" + member.substr(6) : talm + "/" + member;
            EXPECT_EQ(drive.read(at), content) << at;
        }
        EXPECT_NE(drive.read(talm + "/appinfo/foo.lsm").find("Version: " + v), std::string::npos);
    }
};

TEST_F(UpdateFailures, a_failed_update_is_counted_and_repaired_by_the_next)
{
    const struct {
        const char *what;
        char dosdir;
        const char *d_words; // D: during the failing update
        const char *said;    // what the failing update must say
    } cases[] = {
        // Half of the new version's files land on a disk that is full.
        {"disk full half-way", 'C', ",full", "Error while extracting 'games\\lev0.dat' to 'D:\\GAMES\\lev0.dat'! [-4]"},
        {"new list not created", 'D', ",full", "Error: Could not create D:\\TALM\\packages\\foo.lst!"},
        {"write-protected DOSDIR", 'D', ",ro", "Error: Could not remove D:\\TALM\\appinfo\\foo.lsm!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string talm = c.dosdir == 'C' ? "c/TALM" : "d/TALM";
        drive.d_words = "";
        drive.publish("foo", "1.0", files("1.0"));
        ASSERT_NE(drive.run({"install", "foo"}, env(c.dosdir)).out.find("13 files extracted, 0 errors."),
                  std::string::npos);
        drive.publish("foo", "2.0", files("2.0"));

        drive.d_words = c.d_words;
        run_result r = drive.run({"update"}, env(c.dosdir));
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("1 package(s) checked, 0 package(s) updated, 1 package(s) failed."), std::string::npos)
            << r.out;

        // Nothing is taken for done: the package is still to be updated.
        drive.d_words = "";
        r = drive.run({"checkupdates"}, env(c.dosdir));
        EXPECT_NE(r.out.find("1 package update(s) found."), std::string::npos) << r.out;
        r = drive.run({"update"}, env(c.dosdir));
        EXPECT_NE(r.out.find("1 package(s) checked, 1 package(s) updated, 0 package(s) failed."), std::string::npos)
            << r.out;
        expect_whole("2.0", talm);
        EXPECT_NE(drive.run({"checkupdates"}, env(c.dosdir)).out.find("0 package update(s) found."), std::string::npos);
        EXPECT_NE(drive.run({"remove", "foo"}, env(c.dosdir)).out.find("Package foo has been removed."),
                  std::string::npos);
    }
}

// An install cut short (its list there, its LSM not) is installed again by
// install NAME and by update NAME, saying so.
TEST_F(UpdateFailures, an_incomplete_package_is_installed_again)
{
    drive.publish("foo", "1.0", files("1.0"));
    ASSERT_NE(drive.run({"install", "foo"}, env('D')).out.find("13 files extracted, 0 errors."), std::string::npos);
    drive.publish("foo", "2.0", files("2.0"));
    for (const char *action : {"install", "update"}) {
        SCOPED_TRACE(action);
        std::remove((drive.base + "/d/TALM/appinfo/foo.lsm").c_str());
        std::remove((drive.base + "/d/GAMES/lev3.dat").c_str());
        EXPECT_NE(drive.run({"listlocal"}, env('D')).out.find("foo (unknown version)"), std::string::npos);
        run_result r = drive.run({action, "foo"}, env('D'));
        EXPECT_NE(r.out.find("Package foo was not installed completely. Installing it again..."), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("Package foo installed: 13 files extracted, 0 errors."), std::string::npos) << r.out;
        expect_whole("2.0", "d/TALM");
        EXPECT_NE(drive.run({"install", "foo"}, env('D')).out.find("Package foo is already installed!"),
                  std::string::npos);
    }
}

} // namespace
