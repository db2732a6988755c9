// LSM versions, the installed-package scan, file lists and removal, on
// hand-written .lst and LSM files in a scratch DOSDIR.
#include <gtest/gtest.h>

#include "local_packages.h"
#include "talmora/crt.h"
#include "zip_test_util.h"

using namespace ziptest;

namespace {

struct LocalPackages : ::testing::Test {
    scratch_dir drive;
    std::string dosdir = dos_path(drive / "talm");

    std::string capture_begin()
    {
        testing::internal::CaptureStdout();
        return "";
    }
    std::string capture_end()
    {
        crt::fflush(crt::c_stdout);
        return console_text(testing::internal::GetCapturedStdout());
    }
    void lst(const std::string &name, const std::string &text) { write_file(drive / ("talm/packages/" + name), text); }
    void lsm(const std::string &name, const std::string &text) { write_file(drive / ("talm/appinfo/" + name), text); }
};

TEST_F(LocalPackages, lsm_version_lines)
{
    static const struct {
        const char *text;
        int rc;
        const char *version;
    } cases[] = {
        {"Begin3\r\nTitle: x\r\nVersion: 1.2\r\nEnd\r\n", 0, "1.2"},
        {"BEGIN3\nversion:2.0\nVERSION :  2.1b \t\n", 0, "2.1b"}, // the last one counts
        {"begin3\nTitle: x\n", 0, ""},
        {"begin3\n:version: 9\nversion\n", 0, ""},
        {"begin3\nversion: a:b\n", 0, "a:b"},
        {"begin4\nversion: 1\n", -1, ""},
        {"", -1, ""},
        {"Title: x\nbegin3\nversion: 1\n", -1, ""},
    };
    for (const auto &c : cases) {
        lsm("x.lsm", c.text);
        std::string v = "junk";
        EXPECT_EQ(lsm_read_version(dos_path(drive / "talm/appinfo/x.lsm").c_str(), v, 64), c.rc) << c.text;
        if (c.rc == 0) {
            EXPECT_EQ(v, c.version) << c.text;
        }
    }
    lsm("x.lsm", "begin3\nversion: 1234567890\n");
    std::string v;
    EXPECT_EQ(lsm_read_version(dos_path(drive / "talm/appinfo/x.lsm").c_str(), v, 5), 0);
    EXPECT_EQ(v, "1234");
    EXPECT_EQ(lsm_read_version(dos_path(drive / "talm/appinfo/none.lsm").c_str(), v, 64), -1);
}

TEST_F(LocalPackages, listlocal_sorts_filters_and_reads_versions)
{
    capture_begin();
    list_local_packages(nullptr, dosdir.c_str());
    EXPECT_EQ(capture_end(), "Error: Could not access the " + dosdir + "\\packages directory.\n");

    lst("zeta.lst", "");
    lst("Alpha.LST", "");
    lst("beta.lst", "");
    lst(".hidden.lst", "");
    lst(".lst", "");
    lst("notes.txt", "");
    lsm("zeta.lsm", "begin3\nversion: 3.0\n");
    lsm("alpha.lsm", "no begin\n");
    lsm("beta.lsm", "begin3\n");
    capture_begin();
    list_local_packages(nullptr, dosdir.c_str());
    EXPECT_EQ(capture_end(), "Alpha (unknown version)\nbeta \nzeta 3.0\n");

    capture_begin();
    list_local_packages("ETA", dosdir.c_str());
    list_local_packages("nothing", dosdir.c_str());
    list_local_packages(".LST", dosdir.c_str());
    EXPECT_EQ(capture_end(),
              "beta \nzeta 3.0\nNo package matched the search.\n"
              "Alpha (unknown version)\nbeta \nzeta 3.0\n");
}

TEST_F(LocalPackages, file_list_takes_absolute_relative_and_directory_lines)
{
    lst("foo.lst", "C:\\X\\bin\\foo.exe\r\nbin/foo.cfg  \t\r\n\r\ndoc\\foo\\\r\n\\abs\\x.txt\n");
    capture_begin();
    list_package_files("foo", dosdir.c_str());
    list_package_files("bar", dosdir.c_str());
    EXPECT_EQ(capture_end(),
              "\\abs\\x.txt\n" + dosdir
                  + "\\bin\\foo.cfg\nC:\\X\\bin\\foo.exe\n"
                    "Error: Local package bar not found.\n");
}

TEST_F(LocalPackages, remove_deletes_files_and_directories_only_it_used)
{
    std::string t = dosdir;
    write_file(drive / "talm/bin/foo.exe", "x");
    write_file(drive / "talm/bin/bar.exe", "other package");
    write_file(drive / "talm/doc/foo/readme.txt", "x");
    write_file(drive / "talm/doc/foo/deep/a.txt", "x");
    write_file(drive / "talm/appinfo/foo.lsm", "x");
    lst("foo.lst",
        t + "\\bin\\foo.exe\r\n" + t
            + "\\doc\\foo\\readme.txt\r\ndoc\\foo\\deep\\a.txt\r\n"
              "appinfo/foo.lsm\r\npackages\\foo.lst\r\n"
            + t + "\\gone\\never.txt\r\n");
    capture_begin();
    EXPECT_EQ(remove_package("foo", dosdir.c_str()), 0);
    // The LSM goes first: a removal cut short leaves the package known to be incomplete.
    EXPECT_EQ(capture_end(),
              "removing " + t + "\\appinfo\\foo.lsm\n" + "removing " + t
                  + "\\bin\\foo.exe\n"
                    "removing "
                  + t
                  + "\\doc\\foo\\readme.txt\n"
                    "removing "
                  + t
                  + "\\doc\\foo\\deep\\a.txt\n"
                    "removing "
                  + t
                  + "\\gone\\never.txt\n"
                    "Package foo has been removed.\n");
    EXPECT_FALSE(exists(drive / "talm/bin/foo.exe"));
    EXPECT_TRUE(exists(drive / "talm/bin/bar.exe"));
    EXPECT_FALSE(exists(drive / "talm/doc"));
    EXPECT_FALSE(exists(drive / "talm/appinfo"));
    EXPECT_FALSE(exists(drive / "talm/packages/foo.lst"));
    EXPECT_TRUE(exists(drive / "talm/packages")); // not named by any line
    EXPECT_TRUE(exists(drive.path));

    capture_begin();
    EXPECT_EQ(remove_package("foo", dosdir.c_str()), -1);
    EXPECT_EQ(capture_end(), "Package foo is not installed, so not removed.\n");
}

} // namespace
