// TALMORA_DRIVES: drive words, bad values, and the current drive and
// directory taken from the host working directory.
#include <unistd.h>

#include <climits>
#include <cstring>

#include "fs_state.h"
#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

TEST(drives, words_and_bad_values)
{
    struct {
        const char *text;
        bool ok;
        const char *why;
    } cases[] = {
        {"C=/tmp", true, ""},
        {"c=/tmp;D=/tmp,cdfs,label=DISK1,serial=0001-ABCD", true, ""},
        {"A=,floppy,notready;C=/tmp,ro,nolfn,free=100,total=200,full", true, ""},
        {"C=/tmp;;", true, ""},
        {"1=/tmp", false, "bad drive"},
        {"C:/tmp", false, "bad drive"},
        {"C=", false, "no host directory"},
        {"C=/tmp,colour=red", false, "unknown drive word"},
        {"C=/tmp,label=TWELVE_CHARS", false, "1 to 11 characters"},
        {"C=/tmp,serial=12345-6789", false, "bad serial"},
        {"C=/tmp,free=lots", false, "bad byte count"},
    };
    for (auto &k : cases) {
        // A zeroed state for each case keeps drives parsed from one text out of the next.
        auto st = std::make_unique<fs::fs_state>();
        std::memset(st.get(), 0, sizeof *st);
        std::string why;
        EXPECT_EQ(fs::parse_drives(k.text, *st, why), k.ok ? 0 : -1) << k.text;
        // An empty why is found in every string, so for the accepted rows only the result above
        // tells anything.
        EXPECT_NE(why.find(k.why), std::string::npos) << k.text << ": " << why;
    }
    auto st = std::make_unique<fs::fs_state>();
    std::memset(st.get(), 0, sizeof *st);
    std::string why;
    ASSERT_EQ(fs::parse_drives("D=/tmp,cdfs,label=DISK1,serial=0001-ABCD,free=5", *st, why), 0);
    // Drives are indexed from A: as 0, so D: is 3.
    const fs::drive_entry &d = st->drives[3];
    EXPECT_TRUE(d.mapped);
    EXPECT_EQ(d.kind, fs::kind_cdfs);
    EXPECT_STREQ(d.label, "DISK1");
    // The two groups of hex digits form the high and low halves of one 32-bit number.
    EXPECT_EQ(d.serial, 0x0001ABCDu);
    EXPECT_EQ(d.free_bytes, 5u);
}

TEST(drives, a_bad_setting_is_reported_and_refused)
{
    scratch_drive place;
    setenv("TALMORA_DRIVES", ("C=" + place.root + ",bogus").c_str(), 1);
    ::testing::internal::CaptureStderr();
    // The setting is read from the environment during this call, so only the call sits between the
    // capture of stderr and its end.
    int rc = fs::init_fresh_machine("/nonexistent/probe");
    std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(report, "TALMORA_DRIVES: unknown drive word \"bogus\"\n");
}

TEST(drives, the_host_working_directory_gives_the_current_drive_and_directory)
{
    scratch_drive c;
    EXPECT_EQ(dos::boot_drive(), 3); // C:
    c.mkdirs("Work Dir/inner");
    char here[PATH_MAX];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(c.host("Work Dir/inner").c_str()), 0);
    setenv("TALMORA_DRIVES", ("D=" + c.root).c_str(), 1);
    int rc = fs::init_fresh_machine("/nonexistent/probe");
    // The working directory belongs to the whole process, so it is put back before the result is
    // asserted: a failed ASSERT leaves the test at once.
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(rc, 0);
    // get_drive counts from 0 for A:, unlike boot_drive, so 3 here is D:.
    EXPECT_EQ(dos::get_drive(), 3);
    EXPECT_EQ(dos::boot_drive(), 4) << "without a C: the machine boots from the drive it starts on (1 = A:)";
    std::string cwd;
    ASSERT_EQ(dos::get_cwd(0, cwd), 0);
    // The short form drops the space, keeps six letters and adds ~1, while "inner" fits and is
    // only upper-cased. Neither form carries a drive letter or a leading backslash.
    EXPECT_EQ(cwd, "WORKDI~1\\INNER");
    ASSERT_EQ(dos::lfn_get_cwd(0, cwd), 0);
    EXPECT_EQ(cwd, "Work Dir\\inner");
    // Outside every drive: C:\, and the program's directory becomes Z:.
    setenv("TALMORA_DRIVES", ("C=" + c.root).c_str(), 1);
    ASSERT_EQ(chdir("/"), 0);
    // The program path leads to a sibling of the directory mapped as C:, so no configured drive
    // covers it.
    rc = fs::init_fresh_machine((c.root + "/../prog").c_str());
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(dos::get_drive(), 2);
    std::string host;
    // Despite its name, host receives the DOS path here.
    EXPECT_TRUE(fs::dos_path_of_host(c.root + "/../prog", host));
    EXPECT_EQ(host, "Z:\\PROG");
}

} // namespace
