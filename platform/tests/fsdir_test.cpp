// The listing tool run as a user would, on a fixture drive: aliases,
// attributes and long names as DIR /A shows them.
#include <sys/stat.h>

#include <cstdio>

#include "program_run.h"
#include "scratch_drive.h"

namespace {

// The listing tool on the drive map, started in dir under a clean environment.
std::string run_fsdir(const std::string &dir, const std::string &drives, const std::string &arg)
{
    program_run run;
    run.program = std::string(TALMORA_BIN_DIR) + "/../test-bin/fsdir";
    run.args = {arg};
    run.env = {"TZ=UTC", "TALMORA_DRIVES=" + drives};
    run.dir = dir;
    return run_program(run).out;
}

using listing = drive_test;

TEST_P(listing, shows_aliases_attributes_and_long_names)
{
    scratch_drive c;
    c.put("Long Name.txt", "hello world!");
    c.put("MAKEFILE", "all:\n");
    c.put(".profile", "x");
    c.put("a\\b", "odd");
    c.mkdirs("Sub Dir");
    c.mkdirs("BIN");
    std::string touch = "cd '" + c.root + "' && TZ=UTC touch -h -d '2001-02-03 04:05:06' * .profile";
    ASSERT_EQ(system(touch.c_str()), 0);
    std::string drives = "C=" + c.root + ",label=FIXTURE,serial=1234-ABCD" + (lfn() ? "" : ",nolfn");
    std::string out = run_fsdir(c.root, drives, "C:\\");
    // Without long names the last column stays empty.
    auto line = [this](const char *classic, const char *long_name) {
        return std::string(classic) + " " + (lfn() ? long_name : "") + "\r\n";
    };
    std::string want = " Volume in drive C is FIXTURE\r\n"
                       " Volume Serial Number is 1234-ABCD\r\n"
        + line("A_B~1                 3 2001-02-03 04:05 ---A", "A_B~1")
        + line("BIN          <DIR>      2001-02-03 04:05 ----", "BIN")
        + line("LONGNA~1 TXT         12 2001-02-03 04:05 ---A", "Long Name.txt")
        + line("MAKEFILE              5 2001-02-03 04:05 ---A", "MAKEFILE")
        + line("PROFIL~1              1 2001-02-03 04:05 -H-A", ".profile")
        + line("SUBDIR~1     <DIR>      2001-02-03 04:05 ----", "Sub Dir");
    EXPECT_EQ(out, want);
    // A pattern, and a file that is not there.
    std::string one = run_fsdir(c.root, drives, "*.TXT");
    EXPECT_NE(one.find("LONGNA~1 TXT"), std::string::npos);
    EXPECT_EQ(one.find("MAKEFILE"), std::string::npos);
    std::string none = run_fsdir(c.root, drives, "C:\\NONE.*");
    EXPECT_NE(none.find("File not found"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(drive, listing, ::testing::Bool(), lfn_name);

} // namespace
