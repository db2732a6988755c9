// IOCTL and drive facts: free space, volume information, serial and label,
// drive kinds; truename forms and the same-file test.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

TEST(facts, fixed_free_space_in_both_forms)
{
    // The first string holds the options of C:, the second defines further drives. Drive numbers
    // count from 1, so C: is 3 and D: is 4.
    scratch_drive c("free=1048576,total=4194304", "D=/tmp,free=50000000000,total=100000000000");
    uint16_t spc, free_clusters, bps, total;
    ASSERT_EQ(dos::free_space(3, spc, free_clusters, bps, total), 0);
    EXPECT_EQ(uint32_t(spc) * bps * free_clusters, 1048576u);
    EXPECT_EQ(uint32_t(spc) * bps * total, 4194304u);
    // Large drives clamp as DOS does: 32 KiB clusters, at most 65535 of them.
    ASSERT_EQ(dos::free_space(4, spc, free_clusters, bps, total), 0);
    // 32768 * 65535 is just under 2 GiB, so a program asking this way sees that much of D:, both
    // free and total, though 50 GB are free.
    EXPECT_EQ(spc * bps, 32768);
    EXPECT_EQ(total, 65535);
    EXPECT_EQ(free_clusters, 65535);
    dos::ext_free_space x;
    ASSERT_EQ(dos::lfn_free_space("D:\\", x), 0);
    // The long form does not clamp; it only rounds down to whole 4096-byte clusters, here to
    // 49999998976.
    EXPECT_EQ(x.free_bytes(), 50000000000ull / 4096 * 4096);
    EXPECT_EQ(dos::free_space(5, spc, free_clusters, bps, total), dos::error_invalid_drive);
    EXPECT_EQ(dos::lfn_free_space("Q:\\", x), dos::error_invalid_drive);
}

TEST(facts, volume_information_label_and_serial)
{
    scratch_drive c("label=SYSTEM,serial=1234-ABCD", "E=/tmp,cdfs,label=DISK1;F=/tmp,nolfn");
    dos::volume_info v;
    ASSERT_EQ(dos::lfn_volume_info("C:\\", v), 0);
    EXPECT_EQ(v.fs_name, "FAT");
    // Both bits must be set; others may be set as well.
    EXPECT_EQ(v.flags & 0x4002, 0x4002);
    EXPECT_EQ(v.max_name, 255);
    EXPECT_EQ(v.max_path, 260);
    ASSERT_EQ(dos::lfn_volume_info("E:\\", v), 0);
    EXPECT_EQ(v.fs_name, "CDFS");
    // A drive marked nolfn refuses the long-name call, yet get_media_info below still answers for
    // it as drive 6.
    EXPECT_EQ(dos::lfn_volume_info("F:\\", v), dos::lfn_unsupported);
    dos::media_info m;
    ASSERT_EQ(dos::get_media_info(3, m), 0);
    // The two halves of the setting join into one 32-bit number, 1234h the high word.
    EXPECT_EQ(m.serial, 0x1234ABCDu);
    // The label is 11 bytes padded with blanks, so its length is given instead of relying on a
    // NUL.
    EXPECT_EQ(std::string(m.label, 11), "SYSTEM     ");
    ASSERT_EQ(dos::get_media_info(6, m), 0);
    EXPECT_EQ(std::string(m.label, 11), "NO NAME    ");
    dos::media_info again;
    ASSERT_EQ(dos::get_media_info(6, again), 0);
    EXPECT_EQ(m.serial, again.serial); // stable without a setting
    EXPECT_EQ(dos::get_media_info(9, m), dos::error_invalid_drive);
}

TEST(facts, drive_kinds)
{
    scratch_drive c("", "A=/tmp,floppy;B=/tmp,floppy;N=/tmp,remote");
    bool removable;
    ASSERT_EQ(dos::ioctl_is_removable(1, removable), 0);
    EXPECT_TRUE(removable);
    ASSERT_EQ(dos::ioctl_is_removable(3, removable), 0);
    EXPECT_FALSE(removable);
    uint16_t dx;
    ASSERT_EQ(dos::ioctl_is_remote(14, dx), 0);
    EXPECT_TRUE(dx & 0x1000);
    // Drive 0 is the default drive, here a local one, so neither bit of the mask may be set.
    ASSERT_EQ(dos::ioctl_is_remote(0, dx), 0);
    EXPECT_FALSE(dx & 0x9000);
    EXPECT_EQ(dos::ioctl_is_remote(25, dx), dos::error_invalid_drive);
    uint8_t last;
    ASSERT_EQ(dos::ioctl_get_drive_map(2, last), 0);
    // Nonzero means that several letters share one drive; C: has its own and gives 0.
    EXPECT_NE(last, 0); // B: shares the physical drive of A:
    ASSERT_EQ(dos::ioctl_get_drive_map(3, last), 0);
    EXPECT_EQ(last, 0);
}

TEST(facts, device_information_of_handles)
{
    scratch_drive c;
    uint16_t h, info, n;
    ASSERT_EQ(dos::create("C:\\F.TXT", 0, h), 0);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    EXPECT_EQ(info & 0x80, 0);
    // The low six bits count drives from 0, so C: is 2 here but 3 in calls that take a drive
    // number.
    EXPECT_EQ(info & 0x3F, 2); // drive C:
    dos::close(h);
    ASSERT_EQ(dos::open("C:\\F.TXT", 2, h), 0);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    // Bit 40h is set on a freshly opened file and goes away with the first write, so the order of
    // open, query and write matters.
    EXPECT_TRUE(info & 0x40); // not written since opened
    dos::write(h, "x", 1, n);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    EXPECT_FALSE(info & 0x40);
    // Information can be set for devices only; a disk file's handle is refused.
    EXPECT_EQ(dos::ioctl_set_info(h, 0x20), dos::error_invalid_data);
    dos::close(h);
    ASSERT_EQ(dos::open("C:\\CLOCK$", 0, h), 0);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    EXPECT_EQ(info, 0x8088);
    dos::close(h);
    ASSERT_EQ(dos::open("CON", 1, h), 0);
    ASSERT_EQ(dos::ioctl_set_info(h, 0x00A0), 0);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    // Setting A0h adds only bit 20h to what CON reports, giving 80F3h.
    EXPECT_EQ(info, 0x80D3 | 0x20);
    // A value with anything in its high byte is refused.
    EXPECT_EQ(dos::ioctl_set_info(h, 0x0120), dos::error_invalid_function);
    dos::close(h);
    EXPECT_EQ(dos::ioctl_get_info(19, info), dos::error_invalid_handle);
}

TEST(facts, truename_forms)
{
    scratch_drive c;
    c.mkdirs("Program Files/Sub");
    // The relative paths below start from this directory, which has a long name, so their results
    // show its short alias.
    ASSERT_EQ(dos::chdir("C:\\Program Files"), 0);
    std::string t;
    struct {
        const char *path;
        // -1 stands for the plain truename call; 0 to 2 are passed on to the long-name call. Form
        // 2 gives existing parts in their stored long form, "sub" as "Sub", and leaves a new name
        // as typed.
        int form;
        const char *want;
    } cases[] = {
        {"sub\\x.txt", -1, "C:\\PROGRA~1\\SUB\\X.TXT"},
        {"c:/program files/./sub/../SUB", -1, "C:\\PROGRA~1\\SUB"},
        {"Sub\\A Long New Name", 0, "C:\\PROGRA~1\\SUB\\A LONG NEW NAME"},
        {"C:\\Program Files\\Sub", 0, "C:\\PROGRA~1\\SUB"},
        {"Sub", 1, "C:\\PROGRA~1\\SUB"},
        {"sub\\new name.txt", 2, "C:\\Program Files\\Sub\\new name.txt"},
        {"C:\\DIR\\NUL", -1, "C:/NUL"},
        {"*.txt", -1, "C:\\PROGRA~1\\????????.TXT"},
        {"\\", -1, "C:\\"},
    };
    // A device name loses its directory, which need not exist, and comes back behind a forward
    // slash. A "*" becomes question marks up to the eight characters of the name.
    for (auto &k : cases) {
        dos::err e = k.form < 0 ? dos::truename(k.path, t) : dos::lfn_truename(k.path, uint8_t(k.form), t);
        ASSERT_EQ(e, 0) << k.path;
        EXPECT_EQ(t, k.want) << k.path << " form " << k.form;
    }
    // An undefined drive is "path not found" here, not the "invalid drive" that the free space
    // calls give.
    EXPECT_EQ(dos::truename("Q:\\X", t), dos::error_path_not_found);
    EXPECT_EQ(dos::truename("", t), dos::error_path_not_found);
}

TEST(facts, same_file_compares_host_identities)
{
    scratch_drive c;
    c.put("ONE.TXT", "1");
    c.mkdirs("SUB");
    // A hard link gives one host file two unrelated DOS names, which no comparison of paths could
    // match.
    ASSERT_EQ(link(c.host("ONE.TXT").c_str(), c.host("SUB/TWO.TXT").c_str()), 0);
    c.put("THREE.TXT", "1");
    EXPECT_TRUE(dos::same_file("C:\\ONE.TXT", "c:\\sub\\..\\one.txt"));
    EXPECT_TRUE(dos::same_file("C:\\ONE.TXT", "C:\\SUB\\TWO.TXT"));
    // Equal contents do not make two files the same.
    EXPECT_FALSE(dos::same_file("C:\\ONE.TXT", "C:\\THREE.TXT"));
    // Neither name exists, so there is no host file to compare; the names match apart from case.
    EXPECT_TRUE(dos::same_file("C:\\NEW.TXT", "c:\\new.txt"));
    // A device is the same one from any directory and with any extension.
    EXPECT_TRUE(dos::same_file("C:\\NUL", "C:\\SUB\\NUL.TXT"));
}

TEST(facts, long_name_time_setters)
{
    scratch_drive c;
    c.put("T.TXT", "");
    // DOS packs the date as years since 1980, month and day, here 279Fh, and the time as hours,
    // minutes and two-second units, BF40h for 23:58:00.
    uint16_t date = uint16_t(((1999 - 1980) << 9) | (12 << 5) | 31), time = uint16_t((23 << 11) | (58 << 5));
    // Selector 3 sets the time that get_file_time reads back through a handle.
    ASSERT_EQ(dos::lfn_set_file_time("C:\\T.TXT", 3, time, date), 0);
    uint16_t h, t, d;
    ASSERT_EQ(dos::open("C:\\T.TXT", 0, h), 0);
    ASSERT_EQ(dos::get_file_time(h, t, d), 0);
    EXPECT_EQ(t, time);
    EXPECT_EQ(d, date);
    dos::close(h);
    EXPECT_EQ(dos::lfn_set_file_time("C:\\T.TXT", 7, time, date), 0);
    EXPECT_EQ(dos::lfn_set_file_time("C:\\NONE.TXT", 3, time, date), dos::error_file_not_found);
    // From here C: is this second drive. T.TXT is made on it too, so the refusal comes from nolfn
    // and not from a missing file.
    scratch_drive plain("nolfn");
    plain.put("T.TXT", "");
    EXPECT_EQ(dos::lfn_set_file_time("C:\\T.TXT", 3, time, date), dos::lfn_unsupported);
}

} // namespace
