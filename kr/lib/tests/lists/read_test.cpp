// Reading a directory into a list, long names on and off.
#include <fcntl.h>
#include <unistd.h>

#include "drives.h"
#include "lists_fixture.h"

namespace {

using reading = lists_test;

// Only the parent entry's place is checked as the read left it. The sort starts at the second name
// because the host directory may return SUB and a.txt in either order.
TEST_P(reading, a_root_gets_its_parent_entry_and_directories_pass_the_mask)
{
    c.put("a.txt", "1");
    c.put("b.doc", "22");
    c.mkdirs("SUB");
    c.put("SUB/c.txt", "333");
    set_path("C:\\");
    // The mask filters files but not directories: b.doc drops out and SUB passes, which leaves
    // "..", SUB and a.txt, so 3 entries.
    std::strcpy(record.mask, "*.TXT");
    ASSERT_EQ(list_read_directory(list), 3u);
    EXPECT_EQ(value(entry(0).flags), entry_root_or_drive | 0x90);
    EXPECT_STREQ(entry(0).name, "..");
    std::vector<std::string> got = names();
    std::sort(got.begin() + 1, got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"..", "SUB", "a.txt"}));
    // Below the root, ".." is a plain parent; "." and the search's own ".." are not listed.
    set_path("C:\\SUB");
    record.mask[0] = 0;
    ASSERT_EQ(list_read_directory(list), 2u);
    EXPECT_STREQ(record.mask, "*.*"); // an empty mask means every file
    EXPECT_EQ(value(entry(0).flags), 0x90);
    EXPECT_STREQ(entry(1).name, "c.txt");
    EXPECT_EQ(value(entry(1).size), 3u);
    EXPECT_EQ(entry(1).flags & entry_directory, 0);
}

TEST_P(reading, hidden_files_only_when_shown_and_short_names_in_their_case)
{
    c.put("IO.SYS", "x");
    c.put("README.TXT", "x");
    c.put("SYSONLY.BIN", "x");
    c.mkdirs("DOS");
    // 0x07 is read-only, hidden and system, 0x04 is system alone. Only the hidden bit keeps a file
    // off the list, so SYSONLY.BIN is shown and IO.SYS is not.
    ASSERT_EQ(file_set_attributes("C:\\IO.SYS", 0x07), 0);
    ASSERT_EQ(file_set_attributes("C:\\SYSONLY.BIN", 0x04), 0);
    set_path("C:\\");
    list_read_directory(list);
    std::vector<std::string> got = names();
    std::sort(got.begin(), got.end());
    if (lfn())
        EXPECT_EQ(got, (std::vector<std::string>{"..", "DOS", "README.TXT", "SYSONLY.BIN"}));
    else
        EXPECT_EQ(got, (std::vector<std::string>{"..", "DOS", "Sysonly.bin", "readme.txt"}));
    // The flag takes effect at the next read, so the directory has to be read again before IO.SYS
    // can be found.
    record.flags |= path_hidden_shown;
    list_read_directory(list);
    const int io = list_find("io.sys", list);
    ASSERT_GE(io, 0);
    EXPECT_STREQ(entry(io).name, lfn() ? "IO.SYS" : "Io.sys");
    EXPECT_EQ(entry(io).flags & entry_attributes, 0x07);
}

TEST_P(reading, a_list_holds_at_most_its_capacity)
{
    // With the parent entry the root offers 31 entries. The read stops at 10 and reports the
    // number stored, not the number found.
    for (int i = 0; i < 30; ++i) c.put("f" + std::to_string(i), "");
    file_list small{};
    small.capacity = 10;
    list_attach(small, record);
    ASSERT_NE(list_alloc(small), 0);
    set_path("C:\\");
    EXPECT_EQ(list_read_directory(small), 10u);
    EXPECT_EQ(small.count, 10);
    list_free(small);
}

TEST_P(reading, a_size_past_4_gib_is_saturated_and_marked)
{
    const std::string big = c.host("BIG.IMG");
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0); // sparse: 5 GiB, 1 GiB in its low 32 bits
    ::close(fd);
    c.put("SMALL.TXT", "abc");
    set_path("C:\\");
    list_read_directory(list);
    const int b = list_find("big.img", list), s = list_find("small.txt", list);
    ASSERT_GE(b, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(value(entry(b).size), 0xFFFFFFFFu);
    EXPECT_NE(entry(b).flags & entry_size_saturated, 0);
    // Cleared first, so the 27 below can only come from entry_size_unknown.
    kr_errno = 0;
    EXPECT_TRUE(entry_size_unknown(list_entry_at(list, b)));
    EXPECT_EQ(kr_errno, 27);
    EXPECT_EQ(entry(s).flags & entry_size_saturated, 0);
    EXPECT_FALSE(entry_size_unknown(list_entry_at(list, s)));
}

TEST_P(reading, a_volume_label_joins_its_drive_row)
{
    mount("", ",label=SYSTEM");
    drive_table_init();
    EXPECT_STREQ(drive_table[2].name, "C:");
    EXPECT_EQ(value(drive_table[2].flags), 0x2008);
    EXPECT_EQ(value(drive_table[2].size), 2u);
    c.put("a.txt", "");
    set_path("C:\\");
    list_read_directory(list);
    EXPECT_STREQ(drive_table[2].name, "C: SYSTEM");
    EXPECT_EQ(list.count, 2); // the label itself is not listed
    // A second read must not append the label again, which would give "C: SYSTEM SYSTEM".
    list_read_directory(list);
    EXPECT_STREQ(drive_table[2].name, "C: SYSTEM");
    // A long label loses the dot of its 8.3 form; a path without a drive letter changes no row.
    mount("", ",label=SYSTEMDISK1");
    list_read_directory(list);
    EXPECT_STREQ(drive_table[2].name, "C: SYSTEMDISK1");
    // Puts the row back to the plain "C:", so the last check shows that read_volume_label left it
    // alone for a path without a drive letter.
    drive_table_init();
    set_path("\\");
    read_volume_label(list);
    EXPECT_STREQ(drive_table[2].name, "C:");
}

// Bool runs each test of this suite twice, so expectations that depend on the name form have to
// branch on lfn().
INSTANTIATE_TEST_SUITE_P(lists, reading, testing::Bool(), lfn_name);

} // namespace
