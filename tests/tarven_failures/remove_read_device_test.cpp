// remove that cannot delete, readers whose reads fail, device names given
// as package names, and output to a pipe from a write-protected drive.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "failure_drive.h"

namespace {

struct Failures : ::testing::Test {
    failure_drive drive;
    std::map<std::string, std::string> pkg_files = {{"bin/foo.exe", member_text("foo", "1.0")},
                                                    {"doc/foo.txt", member_text("doc", "1.0")}};

    void install_foo()
    {
        drive.publish("foo", "1.0", pkg_files);
        ASSERT_NE(drive.run({"install", "C:\\PKGS\\FOO.ZIP"}).out.find("3 files extracted, 0 errors."),
                  std::string::npos);
    }
};

// A file that stays is reported, keeps its line in the list, and the
// removal can be repeated; 4.5 comes only when the package is gone.
TEST_F(Failures, remove_reports_what_stays_and_can_be_repeated)
{
    const struct {
        const char *what;
        const char *fault;    // TALMORA_FAULT, or ""
        const char *readonly; // a file made read-only (as ATTRIB +R leaves it), or ""
        const char *stays;    // the path reported as staying
    } cases[] = {
        {"read-only file", "", "c/TALM/BIN/foo.exe", "C:\\TALM\\bin\\foo.exe"},
        {"first delete fails", "unlink:1:EACCES", "", "C:\\TALM\\appinfo\\foo.lsm"},
        {"list cannot be deleted", "unlink:4:EIO", "", "C:\\TALM\\packages\\foo.lst"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        install_foo();
        if (*c.readonly) chmod((drive.base + "/" + c.readonly).c_str(), 0444);
        std::map<std::string, std::string> env;
        if (*c.fault) env["TALMORA_FAULT"] = c.fault;
        run_result r = drive.run({"remove", "foo"}, env);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Error: Could not remove " + std::string(c.stays) + "!"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("Package foo was not removed completely."), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("has been removed"), std::string::npos) << r.out;
        EXPECT_TRUE(drive.has("c/TALM/packages/foo.lst"));
        // The list holds what is left: listfiles shows it, the rest is gone.
        std::string listed = drive.run({"listfiles", "foo"}).out;
        if (std::string(c.stays).find("foo.lst") == std::string::npos) {
            EXPECT_EQ(listed, std::string(c.stays) + "\n");
        }
        if (*c.readonly) chmod((drive.base + "/" + c.readonly).c_str(), 0644);
        r = drive.run({"remove", "foo"});
        EXPECT_NE(r.out.find("Package foo has been removed."), std::string::npos) << r.out;
        EXPECT_EQ(drive.tree("c/TALM"), (std::vector<std::string>{"BIN", "BIN/TARVEN.CFG", "packages"}));
    }
}

// Every read failing in turn: no reader takes it for the end of its file.
// remove deletes all or nothing of what its list names; the configuration
// never loses its DIR line (the package would land in C:\TALM\games).
TEST_F(Failures, a_failed_read_is_never_the_end_of_the_file)
{
    drive.write("TALM/BIN/TARVEN.CFG", "# a comment line\r\nDIR games D:\\GAMES\r\n");
    pkg_files["games/tet.exe"] = member_text("tet", "1.0");
    for (int n = 1; n <= 12; n++) {
        std::string fault = "read:" + std::to_string(n) + ":EIO";
        SCOPED_TRACE(fault);
        drive.publish("foo", "1.0", pkg_files);
        run_result r = drive.run({"install", "C:\\PKGS\\FOO.ZIP"}, {{"TALMORA_FAULT", fault}});
        EXPECT_FALSE(drive.has("c/TALM/games")) << r.out;
        if (r.code == 5) {
            EXPECT_NE(r.out.find("Error: Could not read config file"), std::string::npos) << r.out;
        }

        drive.run({"install", "C:\\PKGS\\FOO.ZIP"});
        ASSERT_TRUE(drive.has("d/GAMES/tet.exe"));
        r = drive.run({"remove", "foo"}, {{"TALMORA_FAULT", fault}});
        bool removed = r.out.find("Package foo has been removed.") != std::string::npos;
        if (removed) {
            EXPECT_FALSE(drive.has("c/TALM/packages/foo.lst"));
            EXPECT_FALSE(drive.has("d/GAMES/tet.exe"));
        } else {
            // Nothing is deleted, least of all the list.
            EXPECT_TRUE(drive.has("c/TALM/packages/foo.lst")) << r.out;
            EXPECT_TRUE(drive.has("c/TALM/BIN/foo.exe")) << r.out;
            EXPECT_TRUE(drive.has("d/GAMES/tet.exe")) << r.out;
            EXPECT_TRUE(r.out.find("Error") != std::string::npos) << r.out;
            drive.run({"remove", "foo"});
        }
        ASSERT_FALSE(drive.has("c/TALM/packages/foo.lst"));
    }
}

// The database's readers (the cache, the index) with every read failing in
// turn: search shows every package, or says what failed; never a shorter
// list in silence.
TEST_F(Failures, a_failed_read_never_shortens_the_database_in_silence)
{
    for (const char *name : {"alpha", "beta", "gamma"}) drive.publish(name, "1.0", {{"bin/x.exe", name}});
    for (bool cached : {true, false}) {
        for (int n = 1; n <= 8; n++) {
            std::string fault = "read:" + std::to_string(n) + ":EIO";
            SCOPED_TRACE(fault + (cached ? " from the cache" : " from the index"));
            std::remove((drive.root + "/TEMP/tarven.db").c_str());
            if (cached) drive.run({"search"});
            run_result r = drive.run({"search"}, {{"TALMORA_FAULT", fault}});
            int listed = 0;
            for (const char *name : {"alpha -", "beta -", "gamma -"}) listed += r.out.find(name) != std::string::npos;
            bool said = r.out.find("Error") != std::string::npos || r.out.find("Warning") != std::string::npos
                || r.out.find("error") != std::string::npos;
            EXPECT_TRUE(listed == 3 || said) << r.out;
        }
    }
}

// A catalogue whose read fails is not half used: the built-in texts serve,
// and the failure is said.
TEST_F(Failures, a_catalogue_that_cannot_be_read_is_not_used)
{
    drive.write("NLS/TARVEN.xx", "4.0:Paket %s ist nicht installiert.\n");
    std::map<std::string, std::string> env = {{"LANG", "xx"}, {"NLSPATH", "C:\\NLS"}};
    EXPECT_EQ(drive.run({"remove", "foo"}, env).out, "Paket foo ist nicht installiert.\n");
    env["TALMORA_FAULT"] = "read:1:EIO";
    run_result r = drive.run({"remove", "foo"}, env);
    EXPECT_EQ(r.out,
              "Error: Could not read the message catalogue C:\\NLS\\TARVEN.xx.\n"
              "Package foo is not installed, so not removed.\n");
}

// A package name that is a DOS device is refused before any file is opened.
TEST_F(Failures, device_names_are_no_package_names)
{
    install_foo();
    std::vector<std::string> before = drive.tree("c");
    const struct {
        std::vector<std::string> args;
        const char *name;
    } cases[] = {
        {{"remove", "con"}, "con"},           {{"remove", "NUL"}, "NUL"},
        {{"install", "con"}, "con"},          {{"install", "C:\\PKGS\\AUX.ZIP"}, "AUX"},
        {{"listfiles", "prn"}, "prn"},        {{"update", "lpt1"}, "lpt1"},
        {{"remove", "com1.lst"}, "com1.lst"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        // What a device would read from standard input names a file.
        run_result r = run_tarven_input(drive, c.args, "C:\\TALM\\bin\\foo.exe\r\n",
                                        {{"TALMORA_DRIVES", "C=" + drive.root + ";D=" + drive.d}});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "Error: '" + std::string(c.name) + "' is the name of a device, not of a package.\n");
        EXPECT_EQ(drive.tree("c"), before);
    }
}

// Standard handles the host opened are no files of the current drive: its
// write protection does not swallow what goes to a pipe or a host file.
TEST_F(Failures, output_reaches_a_pipe_and_a_file_from_a_write_protected_drive)
{
    drive.c_words = ",ro";
    run_result r = drive.run({"listlocal"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "ERROR: Unable to write in the 'C:\\TEMP' directory. Check your %TEMP% variable.\n");

    std::string out = drive.base + "/out.txt";
    std::string cmd = "cd '" + drive.root + "' && env -i 'TALMORA_DRIVES=C=" + drive.root
        + ",ro' 'DOSDIR=C:\\TALM' 'TEMP=C:\\TEMP' '" TALMORA_BIN_DIR "/tarven' license >'" + out + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(drive.read("out.txt").find("sublicense"), std::string::npos) << drive.read("out.txt");
}

} // namespace
