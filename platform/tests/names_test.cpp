// Name services: delete, rename, attributes, directories and the current
// directory, with long names on and off.
#include <sys/stat.h>
#include <unistd.h>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

using names = drive_test;

// With one drive mapped, a target on D: is an unknown path. The test after this one maps both
// drives and gets a different error for the same kind of call.
TEST_P(names, rename_never_replaces_an_existing_target)
{
    scratch_drive c(words());
    c.put("A.TXT", "a");
    c.put("B.TXT", "b");
    // The target is spelled in lower case on purpose: it has to be recognised as the existing
    // B.TXT, or the host would gain a second file beside it.
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\b.txt"), dos::error_access_denied);
    EXPECT_EQ(c.get("B.TXT"), "b");
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\C.TXT"), 0);
    EXPECT_EQ(dos::rename("C:\\NONE.TXT", "C:\\D.TXT"), dos::error_file_not_found);
    EXPECT_EQ(dos::rename("C:\\C.TXT", "D:\\C.TXT"), dos::error_path_not_found);
    EXPECT_EQ(c.list(), "B.TXT|C.TXT");
    // Changing only the case of a name is a rename onto itself.
    EXPECT_EQ(dos::rename("C:\\c.txt", "C:\\c.txt"), 0);
    if (lfn()) {
        // The long name service writes the new case to the host, as the listing below shows.
        EXPECT_EQ(dos::lfn_rename("C:\\C.TXT", "C:\\c.txt"), 0);
        EXPECT_EQ(c.list(), "B.TXT|c.txt");
    } else {
        EXPECT_EQ(dos::lfn_rename("C:\\C.TXT", "C:\\c.txt"), dos::lfn_unsupported);
    }
}

// A rename stays on its drive; a directory is renamed within its parent only.
TEST_P(names, rename_keeps_to_its_drive_and_a_directory_to_its_parent)
{
    scratch_drive c(words());
    scratch_drive d; // remaps C: to itself; map both below
    // The nolfn flag has to be repeated for C:, or the run without long names would test a drive
    // that has them.
    setenv("TALMORA_DRIVES", ("C=" + c.root + (lfn() ? "" : ",nolfn") + ";D=" + d.root).c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    c.put("A.TXT", "a");
    c.mkdirs("DIR");
    c.mkdirs("OTHER");
    EXPECT_EQ(dos::rename("C:\\A.TXT", "D:\\A.TXT"), dos::error_not_same_device);
    // The refused rename has not left a copy on the target drive either.
    EXPECT_EQ(d.list(), "");
    EXPECT_EQ(dos::rename("C:\\DIR", "C:\\OTHER\\DIR"), dos::error_access_denied);
    EXPECT_EQ(dos::rename("C:\\DIR", "C:\\NEWDIR"), 0);
    // The same move that was refused for a directory is allowed for a file.
    EXPECT_EQ(dos::rename("C:\\A.TXT", "C:\\OTHER\\A.TXT"), 0);
    EXPECT_EQ(c.list(), "NEWDIR|OTHER");
    EXPECT_EQ(c.list("OTHER"), "A.TXT");
}

// The host lets root write to a file whatever its mode, and deleting depends on the directory's
// permissions, so the refusals must come from the DOS layer. Write access and create are tried as
// well, since either could change the content.
TEST_P(names, a_read_only_file_cannot_be_deleted_even_by_root)
{
    scratch_drive c(words());
    c.put("RO.TXT", "keep");
    ASSERT_EQ(dos::set_attributes("C:\\RO.TXT", dos::attr_readonly), 0);
    struct stat st;
    ASSERT_EQ(stat(c.host("RO.TXT").c_str(), &st), 0);
    // The attribute is kept on the host as a missing owner write permission.
    EXPECT_EQ(st.st_mode & S_IWUSR, 0u);
    EXPECT_EQ(dos::delete_file("C:\\RO.TXT"), dos::error_access_denied);
    uint16_t h;
    EXPECT_EQ(dos::open("C:\\RO.TXT", 1, h), dos::error_access_denied);
    EXPECT_EQ(dos::create("C:\\RO.TXT", 0, h), dos::error_access_denied);
    EXPECT_EQ(c.get("RO.TXT"), "keep");
    ASSERT_EQ(dos::set_attributes("C:\\RO.TXT", 0), 0);
    EXPECT_EQ(dos::delete_file("C:\\RO.TXT"), 0);
    EXPECT_EQ(dos::delete_file("C:\\RO.TXT"), dos::error_file_not_found);
    // A wildcard is refused as a bad path, not reported as a file that was not found.
    EXPECT_EQ(dos::delete_file("C:\\*.TXT"), dos::error_path_not_found);
}

TEST_P(names, attributes_round_trip)
{
    scratch_drive c(words());
    c.put("F.TXT", "");
    // The leading dot alone makes this file hidden; no attribute is set on it.
    c.put(".hidden", "");
    c.mkdirs("D");
    uint16_t a;
    ASSERT_EQ(dos::get_attributes("C:\\F.TXT", a), 0);
    EXPECT_EQ(a, dos::attr_archive);
    ASSERT_EQ(dos::get_attributes("C:\\D", a), 0);
    EXPECT_EQ(a, dos::attr_directory);
    ASSERT_EQ(dos::get_attributes("C:\\.hidden", a), 0);
    EXPECT_TRUE(a & dos::attr_hidden);
    // Archive is left out here, and the exact comparison below shows that setting replaces the old
    // attributes instead of adding to them.
    ASSERT_EQ(dos::set_attributes("C:\\F.TXT", dos::attr_hidden | dos::attr_system), 0);
    ASSERT_EQ(dos::get_attributes("C:\\F.TXT", a), 0);
    EXPECT_EQ(a, dos::attr_hidden | dos::attr_system);
    EXPECT_EQ(dos::set_attributes("C:\\F.TXT", dos::attr_volume), dos::error_access_denied);
    EXPECT_EQ(dos::set_attributes("C:\\F.TXT", dos::attr_directory), dos::error_access_denied);
    EXPECT_EQ(dos::get_attributes("C:\\NONE", a), dos::error_file_not_found);
}

TEST_P(names, directories_and_the_current_directory)
{
    scratch_drive c(words());
    ASSERT_EQ(dos::mkdir("C:\\ONE"), 0);
    ASSERT_EQ(dos::mkdir("C:\\ONE\\TWO"), 0);
    EXPECT_EQ(dos::mkdir("C:\\ONE"), dos::error_access_denied);
    EXPECT_EQ(dos::mkdir("C:\\NONE\\X"), dos::error_path_not_found);
    ASSERT_EQ(dos::chdir("C:\\ONE\\TWO"), 0);
    std::string cwd;
    // Drive 0 is the current drive, 3 is C: and 5 is E:, which is not mapped. The result has
    // neither a drive letter nor a leading backslash.
    ASSERT_EQ(dos::get_cwd(0, cwd), 0);
    EXPECT_EQ(cwd, "ONE\\TWO");
    EXPECT_EQ(dos::rmdir("C:\\ONE\\TWO"), dos::error_current_directory); // the current directory of C:
    EXPECT_EQ(dos::rmdir("C:\\ONE"), dos::error_access_denied);          // not empty
    EXPECT_EQ(dos::rmdir("C:\\"), dos::error_access_denied);
    EXPECT_EQ(dos::rmdir("C:"), dos::error_current_directory); // "C:" is that same directory
    EXPECT_EQ(dos::rmdir(""), dos::error_path_not_found);
    EXPECT_EQ(dos::chdir("C:\\NONE"), dos::error_path_not_found);
    // Moving up to ONE is what allows TWO to be removed below, where the relative name is resolved
    // from ONE.
    ASSERT_EQ(dos::chdir(".."), 0);
    ASSERT_EQ(dos::get_cwd(3, cwd), 0);
    EXPECT_EQ(cwd, "ONE");
    ASSERT_EQ(dos::rmdir("TWO"), 0);
    EXPECT_EQ(c.list("ONE"), "");
    EXPECT_EQ(dos::get_cwd(5, cwd), dos::error_invalid_drive);
}

TEST_P(names, the_current_directory_in_short_and_long_form)
{
    scratch_drive c(words());
    c.mkdirs("Program Files/Sub Dir");
    ASSERT_EQ(dos::chdir("C:\\program files\\sub dir"), 0);
    std::string cwd;
    ASSERT_EQ(dos::get_cwd(0, cwd), 0);
    // The alias drops the blank, takes the first six characters in upper case and adds a number:
    // "Program Files" gives PROGRA~1. "Sub Dir" is short enough, but its blank still calls for an
    // alias.
    EXPECT_EQ(cwd, "PROGRA~1\\SUBDIR~1");
    dos::err e = dos::lfn_get_cwd(0, cwd);
    if (lfn()) {
        ASSERT_EQ(e, 0);
        EXPECT_EQ(cwd, "Program Files\\Sub Dir");
    } else {
        EXPECT_EQ(e, dos::lfn_unsupported);
    }
}

// Runs each test twice, with lfn() false and true.
INSTANTIATE_TEST_SUITE_P(drive, names, ::testing::Bool(), lfn_name);

} // namespace
