// install_prepare on the local-zip road and install_extract, on packages
// made by zip and Python's zipfile in a scratch folder.
#include <gtest/gtest.h>

#include "install.h"
#include "local_packages.h"
#include "zip_test_util.h"

using namespace ziptest;

namespace {

// The scratch folder holds the package tree, the zip made from it and the DOSDIR "talm". SetUp
// does not create talm, so a test can tell from its absence that nothing was installed. The drive
// is declared first because dosdir is computed from it. Tests set dirs and flags before they call
// install().
struct Install : ::testing::Test {
    scratch_dir drive;
    std::string dosdir = dos_path(drive / "talm");
    std::vector<custom_dir> dirs;
    uint32_t flags = 0;
    std::string printed;

    // A package tree under pkg/: foo's LSM, program and launcher.
    void SetUp() override
    {
        write_file(drive / "pkg/appinfo/foo.lsm", "Begin3\r\nTitle: foo\r\nVersion: 1.0\r\nEnd\r\n");
        write_file(drive / "pkg/bin/foo.exe", pattern(40000));
        write_file(drive / "pkg/links/foo.bat", "bin\\foo.exe\r\n");
    }

    std::string zip(const std::string &what = "appinfo bin links", const std::string &options = "")
    {
        std::string z = drive / "foo.zip";
        // zip adds to an archive that already exists, so members of an earlier one would survive
        // in the new package.
        run("rm -f '" + z + "'");
        // Run from inside pkg so that the stored names are relative, such as bin/foo.exe.
        // Directories get entries of their own unless -D is given.
        EXPECT_TRUE(run("cd '" + (drive / "pkg") + "' && zip -q -r " + options + " '" + z + "' " + what));
        return z;
    }

    // A zip of the given member names (as stored), each holding its own name.
    std::string python_zip(const std::vector<std::string> &names)
    {
        std::string z = drive / "foo.zip";
        std::vector<std::string> args = {z};
        args.insert(args.end(), names.begin(), names.end());
        // zipfile stores the names as passed, which allows upper case and "../" without such files
        // on the disk.
        EXPECT_TRUE(python("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                           "    for n in sys.argv[2:]:\n"
                           "        z.writestr(n, n)\n",
                           args));
        return z;
    }

    // install_prepare, then install_extract when it succeeds; the errors, or
    // -100 when preparing refused. What was printed lands in `printed`.
    long install(const std::string &zip_host, std::string name = "foo")
    {
        testing::internal::CaptureStdout();
        crt::FILE *zf = nullptr;
        config_settings cfg;
        cfg.dirs = dirs;
        // On success this returns the entry list and leaves the archive open in zf for
        // install_extract; closing it is then the caller's task. On refusal both must be null, so
        // there is nothing to close.
        zip_entry *list =
            install_prepare(nullptr, name, "C:\\TEMP", dos_path(zip_host).c_str(), flags, cfg, &zf, "", dosdir.c_str());
        // Real results are error counts from 0 upwards, so -100 cannot be mistaken for one.
        long rc = -100;
        if (list) {
            rc = install_extract(name.c_str(), dosdir.c_str(), dirs, list, zf);
            crt::fclose(zf);
        } else {
            EXPECT_EQ(zf, nullptr);
        }
        // The crt stream has its own buffer. Text still in it when the capture ends would be
        // missing from printed.
        crt::fflush(crt::c_stdout);
        printed = console_text(testing::internal::GetCapturedStdout());
        return rc;
    }
};

TEST_F(Install, info_zip_package_installs_with_list_and_launcher)
{
    // The archive also has entries for the three directories, but just the three files are counted
    // and listed.
    ASSERT_EQ(install(zip()), 0) << printed;
    std::string t = dosdir;
    EXPECT_NE(printed.find(" appinfo\\foo.lsm -> " + t + "\\appinfo\\\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" bin\\foo.exe -> " + t + "\\bin\\\n"), std::string::npos);
    EXPECT_NE(printed.find(" links\\foo.bat -> " + t + "\\links\\\n"), std::string::npos);
    EXPECT_NE(printed.find("Package foo installed: 3 files extracted, 0 errors.\n"), std::string::npos);

    EXPECT_TRUE(read_file(drive / "talm/bin/foo.exe") == pattern(40000)) << "content differs";
    // The launcher in the package holds only a relative target. It is rewritten as a batch file
    // that calls the full path and passes on nine arguments.
    EXPECT_EQ(read_file(drive / "talm/links/foo.bat"),
              "@ECHO OFF\r\nREM TARVEN link file\r\n" + t + "\\bin\\foo.exe %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n");
    // Entry-list order: the reverse of the archive.
    EXPECT_EQ(read_file(drive / "talm/packages/foo.lst"),
              t + "\\links\\foo.bat\r\n" + t + "\\bin\\foo.exe\r\n" + t + "\\appinfo\\foo.lsm\r\n");

    // Without the update flag, a package that is already installed is refused before its files are
    // looked at.
    EXPECT_EQ(install(zip()), -100);
    EXPECT_EQ(printed, "Package foo is already installed! You might want to use the 'update' action.\n");
}

TEST_F(Install, names_are_lowered_and_mapped)
{
    dirs = {{"games", dos_path(drive / "d/games") + "\\"}};
    // The member names mix cases, while the files are looked up by lower-case names below. Each
    // member's content is its stored name, which shows that only names are changed.
    python_zip({"APPINFO/FOO.LSM", "FOO/BIN/FOO.EXE", "games/tetris/tetris.exe", "games/readme.txt", "gamesx/y.txt"});
    write_file(drive / "pkg/appinfo/foo.lsm", "");
    ASSERT_EQ(install(drive / "foo.zip"), 0) << printed;
    EXPECT_TRUE(exists(drive / "talm/foo/bin/foo.exe"));
    EXPECT_EQ(read_file(drive / "talm/foo/bin/foo.exe"), "FOO/BIN/FOO.EXE");
    EXPECT_TRUE(exists(drive / "d/games/tetris/tetris.exe"));
    EXPECT_TRUE(exists(drive / "d/games/readme.txt"));
    // Shares its first letters with the mapped "games" but is another directory, so it stays under
    // DOSDIR.
    EXPECT_TRUE(exists(drive / "talm/gamesx/y.txt"));
}

TEST_F(Install, skiplinks_and_installsources_drop_members)
{
    write_file(drive / "pkg/source/foo.c", "int main;\n");
    // Two of the four files are dropped. Their directories are not created either, although the
    // archive has entries for them.
    flags = install_no_links | install_no_sources;
    ASSERT_EQ(install(zip("appinfo bin links source")), 0) << printed;
    EXPECT_NE(printed.find("Package foo installed: 2 files extracted, 0 errors."), std::string::npos);
    EXPECT_FALSE(exists(drive / "talm/links"));
    EXPECT_FALSE(exists(drive / "talm/source"));
    EXPECT_EQ(read_file(drive / "talm/packages/foo.lst").find("links"), std::string::npos);

    // The package must be removed first, as a second install would be refused as already
    // installed.
    ASSERT_EQ(remove_package("foo", dosdir.c_str()), 0);
    flags = 0;
    ASSERT_EQ(install(zip("appinfo bin links source")), 0) << printed;
    EXPECT_TRUE(exists(drive / "talm/source/foo.c"));
    EXPECT_TRUE(exists(drive / "talm/links/foo.bat"));
}

// Every refusal comes before anything is written outside the package's zip.
TEST_F(Install, refusals_write_nothing)
{
    // Each case builds its package through the fixture and returns the host path. The lambdas
    // capture nothing, so that they fit a plain function pointer and the table can be static.
    struct refusal {
        const char *what;
        std::string (*make)(Install &);
        // Compared as a beginning only, since the message on an unknown signature goes on with a
        // number.
        std::string printed;
    };
    static const refusal cases[] = {
        {"bzip2 member", [](Install &t) { return t.zip("appinfo bin links", "-Z bzip2"); },
         "Error: Package contains a file compressed with an unsupported method (12):\n bin\\foo.exe\n"},
        {"encrypted member", [](Install &t) { return t.zip("appinfo bin links", "-P secret"); },
         "Error: Package contains an encrypted file:\n links\\foo.bat\n"},
        {"no LSM member", [](Install &t) { return t.zip("bin links"); },
         "Error: Package do not contain the appinfo\\foo.lsm file! Not a valid Talmora package.\n"},
        {"parent directory",
         [](Install &t) {
             return t.python_zip({"appinfo/foo.lsm", "../evil.txt"});
         },
         "Error: Package contains an invalid filename:\n ..\\evil.txt\n"},
        {"long name",
         [](Install &t) {
             return t.python_zip({"appinfo/foo.lsm", "bin/verylongname.exe"});
         },
         "Error: Package contains an invalid filename:\n bin\\verylongname.exe\n"},
        {"two dots",
         [](Install &t) {
             return t.python_zip({"bin/a.b.c", "appinfo/foo.lsm"});
         },
         "Error: Package contains an invalid filename:\n bin\\a.b.c\n"},
        {"device name",
         [](Install &t) {
             return t.python_zip({"appinfo/foo.lsm", "bin/nul.txt"});
         },
         "Error: Package contains an invalid filename:\n bin\\nul.txt\n"},
        {"another package's file list",
         [](Install &t) {
             return t.python_zip({"appinfo/foo.lsm", "PACKAGES/BAR.LST"});
         },
         "Error: Package contains an invalid filename:\n packages\\bar.lst\n"},
        {"data descriptors",
         [](Install &t) {
             // Piped through cat, the output cannot be rewound, so zip writes sizes and CRC after
             // each member's data instead of in its header. Such archives are refused.
             run("cd '" + (t.drive / "pkg") + "' && zip -q -r - appinfo bin | cat > '" + (t.drive / "foo.zip") + "'");
             return t.drive / "foo.zip";
         },
         "unknown zip sig: 0x"},
        {"not a zip",
         [](Install &t) {
             write_file(t.drive / "foo.zip", "");
             return t.drive / "foo.zip";
         },
         "Error: Invalid zip archive! Package not installed.\n"},
        {"no such file", [](Install &t) { return t.drive / "none.zip"; },
         "Error: Invalid zip archive! Package not installed.\n"},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        std::string z = c.make(*this);
        EXPECT_EQ(install(z), -100);
        EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
        // DOSDIR itself must still be missing, which covers files, directories and the package
        // list at once.
        EXPECT_FALSE(exists(drive / "talm")) << printed;
    }
}

// A directory name the disk takes for packages\ in another case of the code
// page (0x88 is e with circumflex, upper case E) must not reach the file lists.
TEST_F(Install, code_page_case_of_packages_is_refused)
{
    // The X holds the place of the code page byte, which zipfile would not store as a single raw
    // byte.
    std::string z = python_zip({"appinfo/foo.lsm", "bin/foo.exe", "packagXs/foo.lst"});
    std::string bytes = read_file(z);
    // The name stands in both the local header and the central directory, so the loop goes on
    // until no copy is left. Offset 6 in "packagXs" is the X. The length stays the same and a
    // member's CRC does not cover its name, so the archive remains valid.
    for (size_t at; (at = bytes.find("packagXs")) != std::string::npos;) bytes[at + 6] = char(0x88);
    write_file(z, bytes);
    // Unlike the cases above, this one passes install_prepare and is stopped during extraction, so
    // the result is an error count and not -100.
    EXPECT_EQ(install(z), 2); // the refused member, and the LSM held back for it
    EXPECT_NE(printed.find("Error: Package contains an invalid filename:\n packag\x88s\\foo.lst\n"), std::string::npos)
        << printed;
    EXPECT_FALSE(exists(drive / "talm/appinfo/foo.lsm"));
    // The refused member is left out of the list, but the held-back LSM is in it. The package can
    // thus still be removed, as the lines below check.
    EXPECT_EQ(read_file(drive / "talm/packages/foo.lst"),
              dosdir + "\\bin\\foo.exe\r\n" + dosdir + "\\appinfo\\foo.lsm\r\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(remove_package("foo", dosdir.c_str()), 0);
    crt::fflush(crt::c_stdout);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(exists(drive / "talm/bin/foo.exe"));
    EXPECT_FALSE(exists(drive / "talm/packages/foo.lst"));
}

TEST_F(Install, existing_file_of_another_package_refuses_all)
{
    // Upper case on the disk against a lower-case member: the check for existing files must ignore
    // case, as DOS does.
    write_file(drive / "talm/BIN/FOO.EXE", "other");
    EXPECT_EQ(install(zip()), -100);
    EXPECT_EQ(printed, "Error: Package contains a file that already exists locally:\n " + dosdir + "\\bin\\foo.exe\n");
    EXPECT_EQ(read_file(drive / "talm/BIN/FOO.EXE"), "other");
    // One clash stops the whole package, including the members that would have had room.
    EXPECT_FALSE(exists(drive / "talm/packages"));
    EXPECT_FALSE(exists(drive / "talm/appinfo"));
}

TEST_F(Install, update_may_overwrite_its_own_files)
{
    ASSERT_EQ(install(zip()), 0);
    // The flag lifts both refusals seen above: the package being installed already and its files
    // being present.
    flags = install_updating;
    write_file(drive / "pkg/bin/foo.exe", "new");
    ASSERT_EQ(install(zip()), 0) << printed;
    EXPECT_EQ(read_file(drive / "talm/bin/foo.exe"), "new");
}

TEST_F(Install, bad_launcher_target_is_deleted_and_counted)
{
    // The target would end up in a batch file, where ">" redirects output, so the launcher's text
    // must pass the same name check as a member.
    write_file(drive / "pkg/links/foo.bat", "bin\\foo.exe > C:\\AUTOEXEC.BAT\r\n");
    EXPECT_EQ(install(zip()), 2); // the launcher, and the LSM held back for it
    EXPECT_NE(printed.find("Error: Package contains an invalid filename:\n bin\\foo.exe > C:\\AUTOEXEC.BAT\n"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(exists(drive / "talm/links/foo.bat"));
    // The deleted launcher is neither reported nor counted as installed.
    EXPECT_EQ(printed.find(" links\\foo.bat -> "), std::string::npos) << printed;
    // Of three files only bin\foo.exe counts as extracted; the launcher and the LSM are the two
    // errors.
    EXPECT_NE(printed.find("Package foo installed: 1 files extracted, 2 errors."), std::string::npos) << printed;
}

TEST_F(Install, launcher_target_follows_dir_mapping)
{
    dirs = {{"games", dos_path(drive / "d/games") + "\\"}};
    write_file(drive / "pkg/games/tet/tet.exe", "x");
    // Forward slashes and a missing line end are both accepted in a launcher's target, which goes
    // through the same directory mapping as member names.
    write_file(drive / "pkg/links/tet.bat", "games/tet/tet.exe");
    ASSERT_EQ(install(zip("appinfo games links")), 0) << printed;
    EXPECT_EQ(read_file(drive / "talm/links/tet.bat"),
              "@ECHO OFF\r\nREM TARVEN link file\r\n" + dos_path(drive / "d/games")
                  + "\\tet\\tet.exe"
                    " %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n");
}

TEST_F(Install, failed_member_is_listed_and_counted)
{
    std::string z = zip("appinfo bin links", "-D");
    // Damage the CRC of the first member (appinfo/foo.lsm: -D stores no directories).
    std::string bytes = read_file(z);
    // In a local file header the CRC starts at byte 14, after the signature (4 bytes) and five
    // 2-byte fields. Without directory entries the first header in the file belongs to
    // appinfo/foo.lsm.
    bytes[14] ^= 1;
    write_file(z, bytes);
    EXPECT_EQ(install(z), 1);
    EXPECT_NE(printed.find("Error while extracting 'appinfo\\foo.lsm' to '" + dosdir + "\\appinfo\\foo.lsm'! [-9]\n"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(exists(drive / "talm/appinfo/foo.lsm"));
    // A member that failed to unpack stays in the list, and the package counts as installed, so it
    // can be removed or updated afterwards.
    EXPECT_NE(read_file(drive / "talm/packages/foo.lst").find("appinfo\\foo.lsm"), std::string::npos);
    EXPECT_TRUE(is_package_installed("foo", dosdir.c_str()));
}

} // namespace
