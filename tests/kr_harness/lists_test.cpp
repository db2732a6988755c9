// The drive selection and the filter dialog through the harness, as a user
// meets them: a floppy that is not ready until its disk arrives, on a real
// terminal; "Select disk" and "Operation Filters" driven by key scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_dir.h"
#include "kr_harness_run.h"
#include "tmux_session.h"

namespace {

// The harness headless with a key script; its output.
std::string headless(const scratch_dir &d, const std::string &drives, const std::string &args, const std::string &keys,
                     int &status)
{
    std::ofstream(d.host("keys")) << "wait 10\n" << keys; // the first event is the key start-up drops
    const std::string cmd = "env -i 'TALMORA_DRIVES=" + drives + "' TALMORA_CONSOLE=headless TALMORA_KEYS='"
        + d.host("keys") + "' TALMORA_SCREEN_DUMP='" + d.host("dump") + "' timeout 60 " + test_bin("kr_harness") + " "
        + args + " < /dev/null 2>&1";
    std::string out;
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(kr_drives, try_again_once_the_floppy_is_in)
{
    if (!tmux_session::available()) GTEST_SKIP() << "no tmux";
    scratch_dir d{"kr-drives"};
    d.mkdirs("c");
    const std::string floppy = d.host("a"); // missing: the drive is not ready
    tmux_session t(test_bin("kr_harness") + " drive A", 80, 25,
                   {{"TALMORA_DRIVES", "C=" + d.host("c") + ";A=" + floppy + ",floppy"}});
    ASSERT_TRUE(t.wait_for("Drive not ready")) << t.capture();
    EXPECT_TRUE(t.wait_for("Unable to read drive A:")) << t.capture();
    EXPECT_TRUE(t.wait_for("No such file or directory")) << t.capture();
    ASSERT_TRUE(t.wait_reading());
    ASSERT_EQ(::mkdir(floppy.c_str(), 0755), 0);
    t.send_keys("t");
    // Drive A: taken, and no critical-error report follows.
    EXPECT_TRUE(t.wait_for("DRIVE A REPORT 0")) << t.capture();
    t.send_keys("Enter");
    EXPECT_EQ(t.exit_status(), 0);
}

TEST(kr_drives, select_disk_offers_the_drives_there_are)
{
    scratch_dir d{"kr-drives"};
    d.mkdirs("c");
    d.mkdirs("d");
    const std::string drives = "C=" + d.host("c") + ";D=" + d.host("d");
    int status = 0;
    // No drive Q:: "Select disk" comes up; D chooses drive D:.
    std::string out = headless(d, drives, "drive Q", "dump\ntext d\nkey Enter\n", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("DRIVE D REPORT 0"), std::string::npos) << out;
    std::ifstream dump(d.host("dump"));
    const std::string screen((std::istreambuf_iterator<char>(dump)), std::istreambuf_iterator<char>());
    EXPECT_NE(screen.find("Select disk"), std::string::npos) << screen;
    // Cancelled, the drive asked for stays.
    out = headless(d, drives, "drive Q", "key Esc\nkey Enter\n", status);
    EXPECT_NE(out.find("DRIVE Q"), std::string::npos) << out;
}

TEST(kr_filter, ok_with_dates_and_sizes_typed)
{
    scratch_dir d{"kr-filter"};
    d.mkdirs("c");
    int status = 0;
    const std::string keys = "key Alt+E\ntext *.bak\n"    // exclude
                             "key Alt+F\ntext 01.02.03\n" // after
                             "key Alt+V\ntext 65536\n"    // above
                             "key Alt+H\nkey Space\n"     // hidden box cleared
                             "key Alt+O\nkey Enter\n";
    std::string out = headless(d, "C=" + d.host("c"), "filter", keys, status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ACTIVE 1"), std::string::npos) << out;
    EXPECT_NE(out.find("INCLUDE [*.*] EXCLUDE [*.bak]"), std::string::npos) << out;
    EXPECT_NE(out.find("DATES 2E41 0000 SIZES 65536 0 MASK FFFD"), std::string::npos) << out;
}

TEST(kr_filter, clear_and_cancel)
{
    scratch_dir d{"kr-filter"};
    d.mkdirs("c");
    int status = 0;
    // Typed, then cleared, then Ok: nothing of what was typed is left.
    std::string out = headless(d, "C=" + d.host("c"), "filter",
                               "key Alt+W\ntext 99\nkey Alt+L\nkey Enter\nkey Alt+O\nkey Enter\n", status);
    EXPECT_NE(out.find("ACTIVE 1"), std::string::npos) << out;
    EXPECT_NE(out.find("SIZES 0 0 MASK FFFF"), std::string::npos) << out;
    // Cancel: no filter in force.
    out = headless(d, "C=" + d.host("c"), "filter", "key Alt+W\ntext 99\nkey Esc\n", status);
    EXPECT_NE(out.find("ACTIVE 0"), std::string::npos) << out;
}

} // namespace
