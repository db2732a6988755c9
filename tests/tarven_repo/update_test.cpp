// bin/tarven checkupdates and update against an HTTP and a local repository,
// and a whole journey from an empty DOSDIR back to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "repo_drive.h"

namespace {

struct RepoUpdate : ::testing::Test {
    repo_drive c;

    void SetUp() override { ASSERT_TRUE(c.serve()); }
    std::string both_loaded() const { return loaded(c.http_repo()) + loaded(c.local_repo()); }
    static std::string looking(int percent, const std::string &name)
    {
        return "Looking for updates... " + std::to_string(percent) + "% (" + name + ")        \r";
    }
    static bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }
};

} // namespace

TEST_F(RepoUpdate, checkupdates_then_update_of_one_and_of_all)
{
    c.config("MAXCACHETIME 0\r\n");
    c.publish(c.http_dir, "bar", "2.0");
    c.publish(c.http_dir, "foo", "1.0", true);
    // Installed with DOSDIR in other case: the update still owns its old files.
    for (const char *name : {"foo", "bar"})
        ASSERT_TRUE(has(run_tarven(c, {"install", name}, {{"DOSDIR", "c:\\talm"}}).out, " installed: ")) << name;

    EXPECT_EQ(run_tarven(c, {"checkupdates"}).out,
              both_loaded() + looking(0, "bar") + looking(50, "foo") + line_clear + "0 package update(s) found.\n");
    c.publish(c.local_dir, "foo", "1.1", true);
    EXPECT_EQ(run_tarven(c, {"checkupdates"}).out,
              both_loaded() + looking(0, "bar") + looking(50, "foo") + line_clear + "foo (local version: 1.0)\n"
                  + line_clear + "  version 1.1 at C:\\PKGS\\\n\n" + line_clear + "1 package update(s) found.\n");

    EXPECT_EQ(run_tarven(c, {"update", "bar"}).out, both_loaded() + "No update found for the 'bar' package.\n");
    EXPECT_EQ(run_tarven(c, {"update", "baz"}).out, both_loaded() + "Package baz is not installed.\n");

    run_result r = run_tarven(c, {"update", "foo"});
    EXPECT_EQ(r.out,
              both_loaded()
                  + "\n"
                    "removing c:\\talm\\appinfo\\foo.lsm\n"
                    "removing c:\\talm\\links\\foo.bat\n"
                    "removing c:\\talm\\bin\\foo.exe\n"
                    "Package foo has been removed.\n"
                    " links\\foo.bat -> C:\\TALM\\links\\\n"
                    " bin\\foo.exe -> C:\\TALM\\bin\\\n"
                    " appinfo\\foo.lsm -> C:\\TALM\\appinfo\\\n"
                    "Package foo installed: 3 files extracted, 0 errors.\n")
        << r.err;
    EXPECT_TRUE(c.read("TALM/BIN/foo.exe") == repo_drive::program("foo", "1.1"));
    EXPECT_EQ(c.read("TALM/links/foo.bat"),
              "@ECHO OFF\r\nREM TARVEN link file\r\nC:\\TALM\\bin\\foo.exe %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n");
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "bar 2.0\nfoo 1.1\n");

    // Update of all: foo over HTTP, a bar whose index CRC is wrong fails and stays.
    c.publish(c.http_dir, "foo", "1.2", true);
    c.publish(c.local_dir, "bar", "2.1", false, "00000000");
    r = run_tarven(c, {"update"});
    std::string foo_found = "\n" + line_clear + "An update of 'foo' has been found. Update in progress...\n";
    std::string bar_found = "\n" + line_clear + "An update of 'bar' has been found. Update in progress...\n";
    EXPECT_EQ(r.out.substr(0, both_loaded().size() + looking(0, "bar").size() + bar_found.size()),
              both_loaded() + looking(0, "bar") + bar_found);
    EXPECT_TRUE(has(r.out,
                    bar_found + "Error: Downloaded package had wrong CRC. Installation aborted.\n" + looking(50, "foo")
                        + foo_found + "Downloading package " + c.http_repo() + "foo.zip...\n"))
        << r.out;
    EXPECT_TRUE(has(r.out,
                    "Package foo installed: 3 files extracted, 0 errors.\n" + line_clear
                        + "2 package(s) checked, 1 package(s) updated, 1 package(s) failed.\n"))
        << r.out;
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "bar 2.0\nfoo 1.2\n");
    EXPECT_TRUE(c.read("TALM/BIN/bar.exe") == repo_drive::program("bar", "2.0"));

    c.publish(c.local_dir, "bar", "1.0");
    EXPECT_EQ(run_tarven(c, {"update"}).out,
              both_loaded() + looking(0, "bar") + looking(50, "foo") + line_clear
                  + "2 package(s) checked, 0 package(s) updated, 0 package(s) failed.\n");
}

TEST_F(RepoUpdate, nothing_installed)
{
    c.config();
    c.publish(c.http_dir, "foo", "1.0");
    // No package was ever installed: there is no packages directory yet.
    const std::string no_dir = "Error: Could not access the C:\\TALM\\packages directory.\n";
    EXPECT_EQ(run_tarven(c, {"update"}).out,
              both_loaded() + no_dir + line_clear
                  + "0 package(s) checked, 0 package(s) updated, 0 package(s) failed.\n");
    EXPECT_EQ(run_tarven(c, {"checkupdates"}).out,
              "Package database loaded from local cache.\n" + no_dir + line_clear + "0 package update(s) found.\n");
}

TEST_F(RepoUpdate, whole_journey_ends_where_it_began)
{
    c.publish(c.http_dir, "foo", "1.0", true);
    c.publish(c.http_dir, "bar", "3.1");
    c.publish(c.local_dir, "baz", "0.9");
    c.publish(c.local_dir, "foo", "0.8");
    c.config();
    std::vector<std::string> before = c.tree("TALM");

    run_result r = run_tarven(c, {"search"});
    EXPECT_EQ(r.out, both_loaded() + "\nbar - The bar tool\nbaz - The baz tool\nfoo - The foo tool\n") << r.err;
    EXPECT_EQ(run_tarven(c, {"search", "BA"}).out,
              "Package database loaded from local cache.\n\nbar - The bar tool\nbaz - The baz tool\n");
    for (const char *name : {"foo", "bar", "baz"}) {
        r = run_tarven(c, {"install", name});
        EXPECT_TRUE(has(r.out, std::string("Package ") + name + " installed: ")) << r.out;
    }
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "bar 3.1\nbaz 0.9\nfoo 1.0\n");

    // A newer foo in the local repository; the user drops the cache to see it at once.
    c.publish(c.local_dir, "foo", "1.1", true);
    std::filesystem::remove(c.root + "/TEMP/tarven.db");
    r = run_tarven(c, {"checkupdates"});
    EXPECT_TRUE(has(r.out,
                    "foo (local version: 1.0)\n" + line_clear + "  version 1.1 at C:\\PKGS\\\n\n" + line_clear
                        + "1 package update(s) found.\n"))
        << r.out;
    r = run_tarven(c, {"update"});
    EXPECT_TRUE(has(r.out, "3 package(s) checked, 1 package(s) updated, 0 package(s) failed.\n")) << r.out;
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "bar 3.1\nbaz 0.9\nfoo 1.1\n");
    EXPECT_EQ(run_tarven(c, {"update", "foo"}).out,
              "Package database loaded from local cache.\nNo update found for the 'foo' package.\n");

    for (const char *name : {"foo", "bar", "baz"})
        EXPECT_TRUE(has(run_tarven(c, {"remove", name}).out, std::string("Package ") + name + " has been removed."));
    EXPECT_EQ(run_tarven(c, {"listlocal"}).out, "No package matched the search.\n");
    // The packages directory stays, empty; nothing else is left behind.
    before.push_back("packages");
    std::sort(before.begin(), before.end());
    EXPECT_EQ(c.tree("TALM"), before);
}
