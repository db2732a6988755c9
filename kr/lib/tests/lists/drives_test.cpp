// Drive classes, panel paths and the drive test.
#include "drives.h"
#include "lists_fixture.h"

namespace {

// Mounts a floppy, a remote and a CD drive beside C:, each on a scratch directory of its own, and
// runs the path functions on the fixture's one panel list. The tests write a path into the record,
// call a function on the list, and read back the class, the flags and the path it left. DOS's
// current drive and directories are shared state, so the steps inside a test depend on their
// order.
struct drives : lists_test {
    scratch_dir a{"kr-a"}, d{"kr-d"}, e{"kr-e"};
    void SetUp() override
    {
        lists_test::SetUp();
        mount("A=" + a.root + ",floppy;D=" + d.root + ",remote;E=" + e.root + ",cdfs");
    }
    int classify(const char *path, uint16_t *flags = nullptr)
    {
        set_path(path);
        // Both bits are set beforehand, so a result of 0 proves that the classification clears
        // stale flags and does not just leave them alone.
        record.flags = uint16_t(record.flags | path_removable | path_network); // cleared unless set again
        const int r = list_classify_path(list);
        if (flags) *flags = record.flags & (path_removable | path_network);
        return r;
    }
};

TEST_P(drives, classes_of_drives_and_paths)
{
    struct {
        const char *path;
        int kind;
        uint16_t flags;
    } cases[] = {
        {"A:\\", class_floppy, 0x0080},
        {"a:\\x", class_floppy, 0x0080},
        {"C:\\", class_local, 0},
        {"D:\\", class_network, 0x0180},
        {"E:\\dir", class_network, 0x0180},
        {"\\\\server\\share", class_network, 0x0180},
        {"Q:\\", class_none, 0},
        {"\\dir", class_none, 0},
        {"", class_none, 0},
    };
    for (const auto &k : cases) {
        uint16_t flags = 0;
        EXPECT_EQ(classify(k.path, &flags), k.kind) << k.path;
        EXPECT_EQ(flags, k.flags) << k.path;
    }
}

TEST_P(drives, panel_paths_follow_the_current_directory)
{
    c.mkdirs("WORK/DEEP");
    ASSERT_EQ(change_directory("C:\\WORK"), 0);
    // Drive 2 is C:, whose directory is now C:\WORK; the useless path "junk" is replaced by that.
    set_current_drive(2);
    set_path("junk");
    EXPECT_EQ(panel_set_path(list), class_local);
    EXPECT_STREQ(record.path, "C:\\WORK");
    // A path that can be entered becomes current; one that cannot falls back to the drive's own.
    set_path("C:\\WORK\\DEEP");
    EXPECT_EQ(panel_init_directory(list), 1);
    EXPECT_STREQ(record.path, "C:\\WORK\\DEEP");
    char here[260];
    EXPECT_STREQ(get_current_directory(here, sizeof here, 0), "C:\\WORK\\DEEP");
    set_path("C:\\GONE");
    // C:\GONE cannot be entered, so the path becomes C:'s current directory, still WORK\DEEP from
    // the step before.
    EXPECT_EQ(panel_init_directory(list), 1);
    EXPECT_STREQ(record.path, "C:\\WORK\\DEEP");
    // An empty path is the current directory; a floppy's path is read again from DOS.
    record.path[0] = 0;
    EXPECT_EQ(panel_init_directory(list), 1);
    EXPECT_STREQ(record.path, "C:\\WORK\\DEEP");
    a.mkdirs("FD");
    set_path("a:\\fd");
    EXPECT_EQ(panel_init_directory(list), class_floppy);
    EXPECT_EQ(get_current_drive(), 0);
    // The lower-case path typed above comes back in the spelling DOS reports.
    EXPECT_STREQ(record.path, "A:\\FD");
    // Changing drives leaves the drive list and any archive.
    record.flags |= path_drive_list | path_in_zip;
    // DOS keeps a current directory for each drive, so going back to C: finds WORK\DEEP again.
    list_change_drive(2, list);
    EXPECT_EQ(record.flags & (path_drive_list | path_in_zip), 0);
    EXPECT_STREQ(record.path, "C:\\WORK\\DEEP");
}

TEST_P(drives, a_path_of_no_drive_shows_the_error_and_takes_the_current_one)
{
    // Static, so the handler can use it without a capture; it also outlives one run, hence the
    // clear before the second parameter's run.
    static std::string shown;
    shown.clear();
    init_directory_error = [](const char *path) { shown = path; };
    set_current_drive(2);
    set_path("\\\\?bad");
    record.path[0] = 'x';
    record.path[1] = 0;
    EXPECT_EQ(panel_init_directory(list), class_local);
    EXPECT_EQ(shown, "x");
    EXPECT_STREQ(record.path, "C:\\");
    init_directory_error = [](const char *) {};
}

TEST_P(drives, an_empty_root_is_ready_and_a_missing_drive_is_not_a_drive)
{
    EXPECT_NE(drive_ready(0), 0); // A: holds nothing at all
    EXPECT_NE(drive_ready(2), 0);
    // Drive 16 is Q:, which is not mounted: the change reports 0, where a present drive gives 1.
    EXPECT_EQ(change_drive_retry(16), 0);
    EXPECT_EQ(change_drive_retry(2), 1);
}

INSTANTIATE_TEST_SUITE_P(lists, drives, testing::Bool(), lfn_name);

} // namespace
