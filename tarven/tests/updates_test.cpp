// check_updates on hand-written installed packages against a database built
// in memory: which versions count as newer and how they are reported.
#include <gtest/gtest.h>

#include "pkgdb.h"
#include "talmora/crt.h"
#include "updates.h"
#include "zip_test_util.h"

using namespace ziptest;

namespace {

const std::string line_clear = "\r" + std::string(39, ' ') + "\r";
const std::vector<std::string> repos = {"http://h/r/", "C:\\PKGS\\"};

struct Updates : ::testing::Test {
    scratch_dir drive;
    std::string dosdir = dos_path(drive / "talm");
    pkgdb *db = pkgdb_new();

    ~Updates() override { pkgdb_free(&db); }

    // An installed package; a null version leaves its LSM out.
    void install(const std::string &name, const char *version)
    {
        write_file(drive / ("talm/packages/" + name + ".lst"), "C:\\TALM\\bin\\" + name + ".exe\r\n");
        if (version)
            write_file(drive / ("talm/appinfo/" + name + ".lsm"),
                       std::string("Begin3\r\nVersion: ") + version + "\r\n");
    }
    // Offered versions, merged in the order given (so the last heads the list).
    void offer(const char *name, const std::vector<std::pair<int, const char *>> &versions)
    {
        pkgdb_package *previous = nullptr;
        pkgdb_package *pkg = pkgdb_find(db, name, &previous);
        if (!pkg) pkg = pkgdb_add_package(db, previous, name, "x");
        for (const auto &[repo, version] : versions) ASSERT_TRUE(pkgdb_add_version(pkg, repo, version, 0));
    }
    std::string checked(const char *name, int *rc)
    {
        crt::fflush(crt::c_stdout);
        testing::internal::CaptureStdout();
        *rc = check_updates(dosdir.c_str(), db, repos, name);
        crt::fflush(crt::c_stdout);
        return console_text(testing::internal::GetCapturedStdout());
    }
};

} // namespace

TEST_F(Updates, only_newer_versions_are_reported)
{
    install("alpha", "1.0");
    install("beta", "2.0");      // newer than anything offered
    install("delta", nullptr);   // a list without its LSM: an install cut short
    install("gamma", "1.0beta"); // not a valid version
    install("omega", "1.0");     // not offered
    offer("alpha", {{0, "0.9"}, {1, "1.2"}, {0, "1.0"}, {0, "1.10"}});
    offer("beta", {{0, "1.9"}, {1, "2.0"}});
    offer("delta", {{0, "9.0"}});
    offer("gamma", {{0, "9.0"}});
    int rc = 0;
    std::string out = checked(nullptr, &rc);
    auto looking = [](int percent, const char *name) {
        return "Looking for updates... " + std::to_string(percent) + "% (" + name + ")        \r";
    };
    EXPECT_EQ(out,
              looking(0, "alpha") + line_clear + "alpha (local version: 1.0)\n" + line_clear
                  + "  version 1.10 at http://h/r/\n" + line_clear + "  version 1.2 at C:\\PKGS\\\n\n"
                  + looking(20, "beta") + looking(40, "delta") + line_clear
                  + "delta was not installed completely: update installs it again.\n" + looking(60, "gamma")
                  + looking(80, "omega") + line_clear + "2 package update(s) found.\n");
    EXPECT_EQ(rc, -1); // the last package examined has none

    // One package by name: an empty line when it has an update, nothing else.
    static const struct {
        const char *name;
        int rc;
        const char *out;
    } cases[] = {
        {"alpha", 0, "\n"}, {"ALPHA", 0, "\n"}, {"beta", -1, ""}, {"delta", -1, ""},
        {"gamma", -1, ""},  {"omega", -1, ""},  {"none", -1, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(checked(c.name, &rc), c.out) << c.name;
        EXPECT_EQ(rc, c.rc) << c.name;
    }
}
