// bin/tarven install of local zips made by Info-ZIP zip, 7-Zip and Python's
// zipfile, then listlocal, listfiles and remove, on scratch drives C: and D:.
#include <gtest/gtest.h>

#include "install_drive.h"

namespace {

// Takes packages through install, listing and removal with the real tarven binary, and checks its
// printed text, the files on the scratch drives and the package's .lst file. A test writes a
// source tree under src, packs it into C:\PKGS with an outside archiver, sets TARVEN.CFG where the
// defaults will not do, and runs tarven. The fixture gives each test its own drives, so state
// carries from run to run within a test, where the order of steps matters, but not between tests.
const char *const launcher_tail = " %1 %2 %3 %4 %5 %6 %7 %8 %9\r\n";

// Package trees under src/<name>/ and zips of them in C:\PKGS.
struct InstallRun : ::testing::Test {
    install_drive drive;

    // Writes the smallest package that has all three parts the tests look at: an LSM with a
    // version, a program, and a link file whose one line names that program relative to the
    // package root.
    void foo_tree()
    {
        drive.write("src/foo/appinfo/foo.lsm", "Begin3\r\nTitle: foo\r\nVersion: 1.0\r\nEnd\r\n");
        drive.write("src/foo/bin/foo.exe", program_bytes(70000));
        drive.write("src/foo/links/foo.bat", "bin\\foo.exe\r\n");
    }

    // Returns the same n bytes on each call, mixing data that compresses badly with data that
    // compresses well. Of every 300 bytes the first 100 are generator noise and the other 200 run
    // through the letters A to W. Byte 100, for example, is 'A' + 100 % 23, which is 'I'.
    static std::string program_bytes(size_t n)
    {
        std::string s(n, '\0');
        uint32_t x = 7;
        for (size_t i = 0; i < n; i++) {
            // The unsigned 32-bit product wraps by definition, so the sequence is the same on
            // every host.
            x = x * 1103515245u + 12345u;
            s[i] = (i / 100) % 3 ? char('A' + i % 23) : char(x >> 24);
        }
        return s;
    }

    // Info-ZIP zip of src/<tree> into C:\PKGS\<zip_name>.
    void info_zip(const std::string &tree, const std::string &zip_name, const std::string &options = "",
                  const std::string &what = "appinfo bin links")
    {
        // A failed ASSERT returns from this helper only, and the calling test goes on. options and
        // what are pasted in unquoted so that each can hold several words.
        ASSERT_TRUE(
            drive.shell("src/" + tree, "zip -q -r " + options + " '" + drive.c + "/PKGS/" + zip_name + "' " + what));
    }
};

TEST_F(InstallRun, info_zip_package_installs_lists_and_removes)
{
    foo_tree();
    // zip creates the archive but not the directory it goes into.
    drive.shell("c", "mkdir -p PKGS");
    info_zip("foo", "FOO.ZIP");
    // Has a second tool accept the archive first, so that a failure further down points at tarven
    // rather than at the zip.
    ASSERT_TRUE(drive.shell("c/PKGS", "unzip -t -q FOO.ZIP >/dev/null"));

    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_EQ(r.code, 0);
    // The zip was made in the order appinfo, bin, links. Install is expected to report the
    // reverse, which puts the LSM last.
    EXPECT_EQ(r.out,
              " links\\foo.bat -> C:\\TALM\\links\\\n"
              " bin\\foo.exe -> C:\\TALM\\bin\\\n"
              " appinfo\\foo.lsm -> C:\\TALM\\appinfo\\\n"
              "Package foo installed: 3 files extracted, 0 errors.\n");
    // The list file keeps the order of installation and ends its lines with CRLF.
    EXPECT_EQ(drive.read("c/TALM/packages/foo.lst"),
              "C:\\TALM\\links\\foo.bat\r\nC:\\TALM\\bin\\foo.exe\r\nC:\\TALM\\appinfo\\foo.lsm\r\n");
    // The link file is not copied as it is: its one line becomes a batch file that calls the
    // program by its full path and passes on nine arguments.
    EXPECT_EQ(drive.read("c/TALM/links/foo.bat"),
              std::string("@ECHO OFF\r\nREM TARVEN link file\r\nC:\\TALM\\bin\\foo.exe") + launcher_tail);
    // The host path says BIN although tarven prints bin: the fixture had already made BIN, and the
    // file has to land there rather than in a second directory. Comparing inside EXPECT_TRUE keeps
    // 70000 bytes of binary out of a failure message.
    EXPECT_TRUE(drive.read("c/TALM/BIN/foo.exe") == drive.read("src/foo/bin/foo.exe")) << "content differs";

    EXPECT_EQ(run_tarven(drive, {"listlocal"}).out, "foo 1.0\n");
    // Both the action and the search word are accepted in another case, and part of a name is
    // enough to match.
    EXPECT_EQ(run_tarven(drive, {"LISTLOCAL", "FO"}).out, "foo 1.0\n");
    EXPECT_EQ(run_tarven(drive, {"showinstalled", "zz"}).out, "No package matched the search.\n");
    // Listed alphabetically here, unlike the order stored in foo.lst.
    EXPECT_EQ(run_tarven(drive, {"listfiles", "foo"}).out,
              "C:\\TALM\\appinfo\\foo.lsm\nC:\\TALM\\bin\\foo.exe\nC:\\TALM\\links\\foo.bat\n");
    EXPECT_EQ(run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"}).out,
              "Package foo is already installed! You might want to use the 'update' action.\n");

    // bar shares bin\ and appinfo\ with foo.
    drive.write("src/bar/APPINFO/BAR.LSM", "begin3\nversion: 2.0\n");
    drive.write("src/bar/BIN/BAR.EXE", "bar");
    info_zip("bar", "bar.zip", "", "APPINFO BIN");
    // The members are stored as BIN/BAR.EXE and APPINFO/BAR.LSM; the names come out in lower case.
    EXPECT_EQ(run_tarven(drive, {"install", "C:\\PKGS\\bar.zip"}).out,
              " bin\\bar.exe -> C:\\TALM\\bin\\\n"
              " appinfo\\bar.lsm -> C:\\TALM\\appinfo\\\n"
              "Package bar installed: 2 files extracted, 0 errors.\n");
    // bar's LSM has bare LF line ends and no title, and its version is still found.
    EXPECT_EQ(run_tarven(drive, {"listlocal"}).out, "bar 2.0\nfoo 1.0\n");

    r = run_tarven(drive, {"remove", "foo"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "removing C:\\TALM\\appinfo\\foo.lsm\n"
              "removing C:\\TALM\\links\\foo.bat\n"
              "removing C:\\TALM\\bin\\foo.exe\n"
              "Package foo has been removed.\n");
    // links held only foo's launcher, so the emptied directory goes as well. BIN and appinfo stay
    // because bar still has files in them.
    EXPECT_FALSE(drive.exists("c/TALM/links"));
    EXPECT_FALSE(drive.exists("c/TALM/BIN/foo.exe"));
    EXPECT_TRUE(drive.exists("c/TALM/BIN/bar.exe"));
    EXPECT_TRUE(drive.exists("c/TALM/appinfo/bar.lsm"));
    EXPECT_FALSE(drive.exists("c/TALM/packages/foo.lst"));
    EXPECT_EQ(run_tarven(drive, {"listlocal"}).out, "bar 2.0\n");
    EXPECT_EQ(run_tarven(drive, {"remove", "foo"}).out, "Package foo is not installed, so not removed.\n");
    EXPECT_EQ(run_tarven(drive, {"listfiles", "foo"}).out, "Error: Local package foo not found.\n");
}

TEST_F(InstallRun, lzma_packages_from_7zip_and_python_pass_their_crc)
{
    std::string seven = seven_zip();
    // 7-Zip is required: without it the test fails instead of being skipped.
    ASSERT_FALSE(seven.empty()) << "7-Zip is missing";
    drive.write("src/lz/appinfo/lz.lsm", "begin3\nversion: 0.9\n");
    drive.write("src/lz/bin/lz.exe", program_bytes(300000));
    // An empty member and one of 5000 equal bytes cover the two extremes next to the mixed data of
    // lz.exe.
    drive.write("src/lz/doc/empty.txt", "");
    drive.write("src/lz/doc/lz.txt", std::string(5000, 'z'));
    drive.shell("c", "mkdir -p PKGS");
    ASSERT_TRUE(
        drive.shell("src/lz", seven + " a -tzip -mm=LZMA -bso0 -bsp0 '" + drive.c + "/PKGS/LZ.ZIP' appinfo bin doc"));
    // The package is named after its zip, so LZPY.ZIP needs appinfo/lzpy.lsm. Only that member is
    // renamed: replace turns the first "lz" of appinfo/lz.lsm into "lzpy", while bin/lz.exe and
    // the doc files keep their names.
    ASSERT_TRUE(drive.shell("src/lz",
                            "python3 -c \"import zipfile\n"
                            "with zipfile.ZipFile('"
                                + drive.c
                                + "/PKGS/LZPY.ZIP', 'w', zipfile.ZIP_LZMA) as z:\n"
                                  "    [z.write(n, n.replace('lz', 'lzpy', 1) if n.startswith('appinfo') else n)"
                                  " for n in ('appinfo/lz.lsm', 'bin/lz.exe', 'doc/empty.txt', 'doc/lz.txt')]\""));
    // 7-Zip checks both archives, including the one Python wrote, before tarven reads them.
    ASSERT_TRUE(drive.shell("c/PKGS", seven + " t -bso0 -bsp0 LZ.ZIP && " + seven + " t -bso0 -bsp0 LZPY.ZIP"));

    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\LZ.ZIP"});
    EXPECT_NE(r.out.find("Package lz installed: 4 files extracted, 0 errors.\n"), std::string::npos) << r.out;
    EXPECT_TRUE(drive.read("c/TALM/BIN/lz.exe") == drive.read("src/lz/bin/lz.exe")) << "content differs";
    EXPECT_TRUE(drive.read("c/TALM/doc/lz.txt") == drive.read("src/lz/doc/lz.txt")) << "content differs";
    EXPECT_TRUE(drive.exists("c/TALM/doc/empty.txt"));
    // Both packages contain bin\lz.exe, and install refuses a file that already exists, so lz has
    // to go before lzpy can be installed.
    EXPECT_EQ(run_tarven(drive, {"remove", "lz"}).code, 0);
    EXPECT_FALSE(drive.exists("c/TALM/BIN/lz.exe"));

    r = run_tarven(drive, {"install", "C:\\PKGS\\LZPY.ZIP"});
    EXPECT_NE(r.out.find("Package lzpy installed: 4 files extracted, 0 errors.\n"), std::string::npos) << r.out;
    EXPECT_TRUE(drive.read("c/TALM/BIN/lz.exe") == drive.read("src/lz/bin/lz.exe")) << "content differs";
    EXPECT_EQ(drive.read("c/TALM/doc/empty.txt"), "");
    EXPECT_EQ(run_tarven(drive, {"listlocal"}).out, "lzpy 0.9\n");
}

// What install refuses, before anything outside TEMP is written.
TEST_F(InstallRun, refusals_leave_the_drive_as_it_was)
{
    // One refused package: make builds C:\PKGS\FOO.ZIP and whatever else the case needs on the
    // drive, and printed is the start of the expected output.
    struct refusal {
        const char *what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // fixture is passed in instead.
        void (*make)(InstallRun &);
        std::string printed;
    };
    // Being static, this helper can be used by those lambdas without a capture. names is pasted in
    // as Python source, so callers supply the quotes: "'bin/a.b.c'" gives a zip of appinfo/foo.lsm
    // and bin/a.b.c.
    static const auto python_names = [](InstallRun &t, const std::string &names) {
        ASSERT_TRUE(t.drive.shell("c/PKGS",
                                  "python3 -c \"import zipfile\n"
                                  "with zipfile.ZipFile('FOO.ZIP', 'w') as z:\n"
                                  "    [z.writestr(n, 'x') for n in ('appinfo/foo.lsm', "
                                      + names + ")]\""));
    };
    // Method 12 is bzip2 in the zip format. The message names foo.exe because zip stores a member
    // that compression would not shrink, as with the tiny LSM and link file. In the encrypted case
    // -D leaves out directory entries, so the name reported is a file's.
    static const refusal cases[] = {
        {"bzip2", [](InstallRun &t) { t.info_zip("foo", "FOO.ZIP", "-Z bzip2"); },
         "Error: Package contains a file compressed with an unsupported method (12):\n bin\\foo.exe\n"},
        {"encrypted", [](InstallRun &t) { t.info_zip("foo", "FOO.ZIP", "-P secret -D"); },
         "Error: Package contains an encrypted file:\n links\\foo.bat\n"},
        {"parent directory", [](InstallRun &t) { python_names(t, "'../evil.txt'"); },
         "Error: Package contains an invalid filename:\n ..\\evil.txt\n"},
        {"long name", [](InstallRun &t) { python_names(t, "'bin/verylongname.exe'"); },
         "Error: Package contains an invalid filename:\n bin\\verylongname.exe\n"},
        {"two dots", [](InstallRun &t) { python_names(t, "'bin/a.b.c'"); },
         "Error: Package contains an invalid filename:\n bin\\a.b.c\n"},
        {"device name", [](InstallRun &t) { python_names(t, "'bin/aux.exe'"); },
         "Error: Package contains an invalid filename:\n bin\\aux.exe\n"},
        {"data descriptors from a pipe",
         [](InstallRun &t) {
             // Behind a pipe zip cannot seek back to fill in sizes, so it writes them in a
             // descriptor after the data. The cat is what makes its output a pipe; redirecting
             // straight to the file would not.
             ASSERT_TRUE(t.drive.shell("src/foo", "zip -q -r - appinfo bin | cat > '" + t.drive.c + "/PKGS/FOO.ZIP'"));
         },
         "unknown zip sig: 0x"},
        {"a file in another case on the host",
         [](InstallRun &t) {
             t.info_zip("foo", "FOO.ZIP");
             // FOO.EXE and the package's foo.exe are two names on a case-sensitive host but one on
             // a DOS drive, so this has to count as a clash.
             t.drive.write("c/TALM/BIN/FOO.EXE", "someone else's");
         },
         "Error: Package contains a file that already exists locally:\n C:\\TALM\\bin\\foo.exe\n"},
        {"no LSM", [](InstallRun &t) { t.info_zip("foo", "FOO.ZIP", "", "bin links"); },
         "Error: Package do not contain the appinfo\\foo.lsm file! Not a valid Talmora package.\n"},
    };
    // The drive outside TEMP (where tarven proves it can write).
    auto outside_temp = [this] {
        std::vector<std::string> paths;
        // rfind from position 0 is a prefix test. It drops what lies in TEMP but keeps the TEMP
        // entry itself.
        for (const std::string &p : drive.tree("c"))
            if (p.rfind("TEMP/", 0) != 0) paths.push_back(p);
        return paths;
    };
    foo_tree();
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's zip and the FOO.EXE of the clash case, which would otherwise
        // make later packages fail for the wrong reason.
        drive.shell("c", "rm -rf PKGS TALM/BIN/FOO.EXE && mkdir PKGS");
        c.make(*this);
        // Taken after make, since the zip and a planted FOO.EXE belong to the starting state.
        std::vector<std::string> before = outside_temp();
        tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
        // A refusal still exits with 0, so the evidence is in the printed text and the unchanged
        // listing.
        EXPECT_EQ(r.code, 0);
        // Only the beginning is compared, as "unknown zip sig: 0x" is followed by digits the table
        // does not fix.
        EXPECT_EQ(r.out.substr(0, c.printed.size()), c.printed) << r.out;
        EXPECT_EQ(outside_temp(), before) << r.out;
    }
    // The pipe's archive: the scan fails, then install says why.
    drive.shell("c", "rm -rf PKGS && mkdir PKGS");
    // The last case in the table left a different FOO.ZIP, so the piped one is built again.
    drive.shell("src/foo", "zip -q -r - appinfo bin | cat > '" + drive.c + "/PKGS/FOO.ZIP'");
    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_NE(r.out.find("\nError: Invalid zip archive! Package not installed.\n"), std::string::npos) << r.out;
}

TEST_F(InstallRun, configuration_shapes_what_is_installed)
{
    foo_tree();
    drive.write("src/foo/source/foo.c", "int main(void) { return 0; }\n");
    drive.write("src/foo/games/tet/tet.exe", "tetris");
    drive.write("src/foo/games/readme.txt", "games");
    drive.write("src/foo/links/tet.bat", "games\\tet\\tet.exe\n");
    drive.shell("c", "mkdir -p PKGS");
    info_zip("foo", "FOO.ZIP", "", "appinfo bin links source games");
    // Replaces the configuration written by the fixture. The DIR line swaps the leading games for
    // D:\GAMES and keeps what is below it, so games\tet\tet.exe goes to D:\GAMES\tet.
    drive.write("c/TALM/BIN/TARVEN.CFG", "SKIPLINKS 1\r\nINSTALLSOURCES 0\r\nDIR games D:\\GAMES\r\n");

    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_NE(r.out.find(" games\\tet\\tet.exe -> D:\\GAMES\\tet\\\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" games\\readme.txt -> D:\\GAMES\\\n"), std::string::npos) << r.out;
    // The zip holds seven files. Two launchers and one source are left out, which leaves the LSM,
    // foo.exe and the two games files.
    EXPECT_NE(r.out.find("Package foo installed: 4 files extracted, 0 errors.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(drive.exists("c/TALM/links"));
    EXPECT_FALSE(drive.exists("c/TALM/source"));
    EXPECT_EQ(drive.read("d/GAMES/tet/tet.exe"), "tetris");
    // The list has to match what was really installed: no skipped launchers, and mapped files
    // under their D: paths.
    std::string lst = drive.read("c/TALM/packages/foo.lst");
    EXPECT_EQ(lst.find("links"), std::string::npos);
    EXPECT_NE(lst.find("D:\\GAMES\\tet\\tet.exe\r\n"), std::string::npos);

    r = run_tarven(drive, {"remove", "foo"});
    EXPECT_NE(r.out.find("removing D:\\GAMES\\tet\\tet.exe\n"), std::string::npos) << r.out;
    // Removal clears the emptied D:\GAMES but stops at the root of the drive.
    EXPECT_FALSE(drive.exists("d/GAMES"));
    EXPECT_TRUE(drive.exists("d"));

    // install-wsrc brings the sources back for this run; the launchers stay off.
    drive.write("c/TALM/BIN/TARVEN.CFG", "SKIPLINKS 1\r\nINSTALLSOURCES 0\r\nDIR games D:\\GAMES\r\n");
    r = run_tarven(drive, {"install-wsrc", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_NE(r.out.find(" source\\foo.c -> C:\\TALM\\source\\\n"), std::string::npos) << r.out;
    EXPECT_FALSE(drive.exists("c/TALM/links"));
    // Each round ends with a removal, as the next install would otherwise report foo as already
    // installed.
    run_tarven(drive, {"remove", "foo"});

    // install-nosrc leaves the sources out although the configuration has them.
    drive.write("c/TALM/BIN/TARVEN.CFG", "SKIPLINKS 1\r\nDIR games D:\\GAMES\r\n");
    // Without an INSTALLSOURCES line sources are installed, as the count of 7 in the last round
    // shows. The 4 here is therefore due to the action.
    r = run_tarven(drive, {"install-nosrc", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_NE(r.out.find("Package foo installed: 4 files extracted, 0 errors.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(drive.exists("c/TALM/source"));
    run_tarven(drive, {"remove", "foo"});

    // With launchers on, one that names a DIR-mapped program calls it there.
    drive.write("c/TALM/BIN/TARVEN.CFG", "DIR games D:\\GAMES\r\n");
    r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
    EXPECT_NE(r.out.find("Package foo installed: 7 files extracted, 0 errors.\n"), std::string::npos) << r.out;
    // tet.bat names games\tet\tet.exe, so the launcher must follow the DIR mapping to D: instead
    // of pointing below DOSDIR.
    EXPECT_EQ(drive.read("c/TALM/links/tet.bat"),
              std::string("@ECHO OFF\r\nREM TARVEN link file\r\nD:\\GAMES\\tet\\tet.exe") + launcher_tail);
}

// Members that land on a full disk fail one by one: each is listed, reported
// with its code, counted, and leaves no partial file behind.
TEST_F(InstallRun, members_on_a_full_disk_fail_and_leave_nothing)
{
    foo_tree();
    drive.write("src/foo/games/tet.exe", program_bytes(100000));
    drive.write("src/foo/games/tet.txt", "tetris");
    drive.shell("c", "mkdir -p PKGS");
    // Runs before tet.dat is written, so the zip made here has only the other games files.
    info_zip("foo", "FOO.ZIP", "-D", "appinfo bin links games");
    // And an LZMA member, appended by Python's zipfile.
    drive.write("src/foo/games/tet.dat", program_bytes(60000));
    // Mode 'a' adds to the existing archive, which then mixes LZMA with the members Info-ZIP
    // wrote.
    ASSERT_TRUE(drive.shell("src/foo",
                            "python3 -c \"import zipfile\n"
                            "with zipfile.ZipFile('"
                                + drive.c
                                + "/PKGS/FOO.ZIP', 'a', zipfile.ZIP_LZMA) as z:\n"
                                  "    z.write('games/tet.dat')\""));
    // Sends only games to D:, so the other members still find room on C: and the two outcomes meet
    // in one run.
    drive.write("c/TALM/BIN/TARVEN.CFG", "DIR games D:\\GAMES\r\n");
    // run_tarven builds the drive map anew for each call, so this applies from the next run on.
    drive.d_words = ",full";

    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"});
    // The code depends on the member: -4 for the six-byte tet.txt and the LZMA tet.dat, -1 for the
    // large tet.exe.
    EXPECT_NE(r.out.find("Error while extracting 'games\\tet.txt' to 'D:\\GAMES\\tet.txt'! [-4]\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Error while extracting 'games\\tet.exe' to 'D:\\GAMES\\tet.exe'! [-1]\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Error while extracting 'games\\tet.dat' to 'D:\\GAMES\\tet.dat'! [-4]\n"), std::string::npos)
        << r.out;
    // The LSM is held back: the package stays incomplete until installed whole.
    EXPECT_NE(r.out.find("Error: C:\\TALM\\appinfo\\foo.lsm not installed: the package is incomplete.\n"),
              std::string::npos)
        << r.out;
    // Of six members, foo.exe and foo.bat are installed. The four errors are the three games files
    // and the LSM that was held back.
    EXPECT_NE(r.out.find("Package foo installed: 2 files extracted, 4 errors.\n"), std::string::npos) << r.out;
    EXPECT_FALSE(drive.exists("c/TALM/appinfo/foo.lsm"));
    EXPECT_FALSE(drive.exists("d/GAMES/tet.exe"));
    EXPECT_FALSE(drive.exists("d/GAMES/tet.txt"));
    EXPECT_FALSE(drive.exists("d/GAMES/tet.dat"));
    std::string lst = drive.read("c/TALM/packages/foo.lst");
    // The failed files are still listed, so the removal below has to cope with entries that have
    // no file behind them.
    EXPECT_NE(lst.find("D:\\GAMES\\tet.exe\r\n"), std::string::npos);
    EXPECT_NE(lst.find("D:\\GAMES\\tet.txt\r\n"), std::string::npos);
    EXPECT_NE(lst.find("D:\\GAMES\\tet.dat\r\n"), std::string::npos);
    EXPECT_EQ(run_tarven(drive, {"remove", "foo"}).code, 0);
    EXPECT_FALSE(drive.exists("c/TALM/packages/foo.lst"));
}

// With DOSDIR itself on a full disk the file list cannot be written: it is
// said once, no member is installed and no list is left.
TEST_F(InstallRun, file_list_on_a_full_disk_installs_nothing_unlisted)
{
    foo_tree();
    drive.shell("c", "mkdir -p PKGS");
    info_zip("foo", "FOO.ZIP", "-D");
    drive.d_words = ",full";
    // The added DOSDIR overrides the default one. TARVEN.CFG is named explicitly because the
    // configuration is on C:, outside the new DOSDIR.
    tarven_result r = run_tarven(drive, {"install", "C:\\PKGS\\FOO.ZIP"},
                                 {"DOSDIR=D:\\TALM", "TARVEN.CFG=C:\\TALM\\BIN\\TARVEN.CFG"});
    // Comparing the whole output shows that the message comes once and that no member line follows
    // it.
    EXPECT_EQ(r.out, "Error: Could not create D:\\TALM\\packages\\foo.lst!\n");
    EXPECT_FALSE(drive.exists("d/TALM/packages/foo.lst"));
    // D: has no BIN directory beforehand whose spelling would be reused, so both spellings are
    // checked.
    EXPECT_FALSE(drive.exists("d/TALM/BIN/foo.exe"));
    EXPECT_FALSE(drive.exists("d/TALM/bin/foo.exe"));
}

} // namespace
