// CD, CHDIR, CDD, MD and RD end to end: the directory shown or changed,
// the messages, and the directories on the drive afterwards.
#include <gtest/gtest.h>

#include "files_fixture.h"

namespace {

// A C: and a D: with a directory tree on each.
struct two_drives {
    // Sessions start on c; d is reached only through its letter in env.
    shell_drive c, d;
    std::map<std::string, std::string> env;
    two_drives()
    {
        host_mkdir(c, "DOS");
        host_mkdir(c, "SUB/DEEP");
        c.write("FILE.TXT", "x");
        host_mkdir(d, "TMP");
        host_mkdir(d, "EMPTY");
        d.write("TMP/FILE.TXT", "x");
        // Both roots go into one value, separated by a semicolon, and the tests pass env with each
        // session so that D: is there.
        env["TALMORA_DRIVES"] = "C=" + c.root + ";D=" + d.root;
    }
};

TEST(cd, shows_and_changes_the_directory)
{
    two_drives t;
    struct {
        const char *lines, *out, *err;
    } cases[] = {
        {"CD\n", "C:\\>CD\r\nC:\\\r\nC:\\>", ""},
        {"CD DOS\nCD\n", "C:\\>CD DOS\r\nC:\\DOS>CD\r\nC:\\DOS\r\nC:\\DOS>", ""},
        {"CD DOS\nCD \\\n", "C:\\>CD DOS\r\nC:\\DOS>CD \\\r\nC:\\>", ""},
        {"CD C:\\DOS\\\n", "C:\\>CD C:\\DOS\\\r\nC:\\DOS>", ""},
        {"CHDIR SUB\\DEEP\\\\\nCD..\n", "C:\\>CHDIR SUB\\DEEP\\\\\r\nC:\\SUB\\DEEP>CD..\r\nC:\\SUB>", ""},
        {"CD\\SUB\n", "C:\\>CD\\SUB\r\nC:\\SUB>", ""},
        // a drive alone shows that drive's directory and changes nothing
        {"CD D:\\TMP\nCD D:\n", "C:\\>CD D:\\TMP\r\nC:\\>CD D:\r\nD:\\TMP\r\nC:\\>", ""},
        {"CD NOWHERE\n", "C:\\>CD NOWHERE\r\nC:\\>", "CHDIR failed for 'NOWHERE'.\r\n"},
        {"CD FILE.TXT\n", "C:\\>CD FILE.TXT\r\nC:\\>", "CHDIR failed for 'FILE.TXT'.\r\n"},
        {"CD DOS SUB\n", "C:\\>CD DOS SUB\r\nC:\\>", "Syntax error.\r\n"},
        {"CD /X\n", "C:\\>CD /X\r\nC:\\>", "Invalid switch. - /X\r\n"},
    };
    for (const auto &k : cases) {
        session_result r = session(t.c, k.lines, t.env);
        EXPECT_EQ(r.out, k.out) << k.lines;
        EXPECT_EQ(r.err, k.err) << k.lines;
    }
}

TEST(cd, dash_returns_to_the_last_directory)
{
    two_drives t;
    session_result probe = session(t.c, "CD DOS\nCD -\n", t.env);
    EXPECT_EQ(probe.out, "C:\\>CD DOS\r\nC:\\DOS>CD -\r\nC:\\>");
    // each change saves the directory it leaves, so a second CD - goes back again
    session_result r = session(t.c, "CD DOS\nCD \\SUB\nCD -\nCD -\n", t.env);
    EXPECT_EQ(r.out, "C:\\>CD DOS\r\nC:\\DOS>CD \\SUB\r\nC:\\SUB>CD -\r\nC:\\DOS>CD -\r\nC:\\SUB>");
    EXPECT_EQ(r.err, ""); // CDD - goes back across drives
    r = session(t.c, "CDD D:\\TMP\nCDD -\nCDD -\n", t.env);
    EXPECT_EQ(r.out, "C:\\>CDD D:\\TMP\r\nD:\\TMP>CDD -\r\nC:\\>CDD -\r\nD:\\TMP>");
    EXPECT_EQ(r.err, "");
}

TEST(cd, dash_without_a_last_directory_changes_nothing)
{
    two_drives t;
    session_result r = session(t.c, "CD -\n", t.env);
    // With nothing saved the command is silent: no message on standard error and the same prompt
    // again.
    EXPECT_EQ(r.out, "C:\\>CD -\r\nC:\\>");
    EXPECT_EQ(r.err, "");
}

TEST(cdd, changes_drive_and_directory)
{
    two_drives t;
    struct {
        const char *lines, *out, *err;
    } cases[] = {
        // a file names its directory
        {"CDD D:\\TMP\\FILE.TXT\n", "C:\\>CDD D:\\TMP\\FILE.TXT\r\nD:\\TMP>", ""},
        {"CDD D:\\TMP\n", "C:\\>CDD D:\\TMP\r\nD:\\TMP>", ""},
        {"CDD D:\n", "C:\\>CDD D:\r\nD:\\>", ""},
        {"CDD SUB\\DEEP\n", "C:\\>CDD SUB\\DEEP\r\nC:\\SUB\\DEEP>", ""},
        // a bare file in the current directory changes nothing
        {"CDD FILE.TXT\n", "C:\\>CDD FILE.TXT\r\nC:\\>", ""},
        {"CDD\n", "C:\\>CDD\r\nC:\\\r\nC:\\>", ""},
        {"CDD Q:\\\n", "C:\\>CDD Q:\\\r\nC:\\>", "Invalid drive Q:\r\n"},
        {"CDD D:\\NOWHERE\n", "C:\\>CDD D:\\NOWHERE\r\nD:\\>", "CDD failed for 'D:\\NOWHERE'.\r\n"},
    };
    // The two failing cases differ in where they end. Q: is no drive, so the prompt stays at C:\,
    // but D:\NOWHERE has a valid drive, so D: becomes current at its root although the directory
    // is refused.
    for (const auto &k : cases) {
        session_result r = session(t.c, k.lines, t.env);
        EXPECT_EQ(r.out, k.out) << k.lines;
        EXPECT_EQ(r.err, k.err) << k.lines;
    }
}

TEST(md_rd, make_and_remove_directories)
{
    shell_drive c;
    session_result r = session(c, "MD NEW\nMD NEW\\INNER\\\nMD ONE TWO\nMD\n");
    EXPECT_EQ(r.err, "Syntax error.\r\nSyntax error.\r\n");
    EXPECT_TRUE(host_exists(c, "NEW/INNER"));
    EXPECT_FALSE(host_exists(c, "ONE"));

    // This session goes on from the directories the first one left. MD NEW fails because NEW
    // exists, the first RD NEW because it still holds INNER. Once INNER is removed, RD NEW works
    // without a message, and the last RD NEW fails because nothing is left.
    r = session(c, "MD NEW\nRD NEW\nRD NEW\\INNER\\\nRD NEW\nRD NEW\n");
    EXPECT_EQ(r.err,
              "MKDIR failed for 'NEW'.\r\n"
              "RMDIR failed for 'NEW'.\r\n"
              "RMDIR failed for 'NEW'.\r\n");
    EXPECT_FALSE(host_exists(c, "NEW"));
}

TEST(md_rd, a_long_name_keeps_its_spelling)
{
    shell_drive c;
    // The second MD spells the parent in lower case and must still land in the existing directory.
    // CD then gets there by short names, and the prompt has to show the long names as they were
    // created.
    session_result r = session(c, "MD \"Long Name Dir\"\nMD \"long name dir\\Inner One\"\nCD LONGNA~1\\INNERO~1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(std::filesystem::is_directory(c.root + "/Long Name Dir/Inner One")) << r.out;
    EXPECT_NE(r.out.find("C:\\Long Name Dir\\Inner One>"), std::string::npos) << r.out;
}

TEST(md_rd, a_current_directory_is_never_removed)
{
    two_drives t;
    // C:'s own directory, and D:'s while C: is current
    session_result r =
        session(t.c, "CD SUB\\DEEP\nRD \\SUB\\DEEP\nCD D:\\EMPTY\nRD D:\\EMPTY\nCD \\\nRD SUB\\DEEP\n", t.env);
    EXPECT_EQ(r.err, "RMDIR failed for '\\SUB\\DEEP'.\r\nRMDIR failed for 'D:\\EMPTY'.\r\n");
    EXPECT_TRUE(host_exists(t.d, "EMPTY"));
    EXPECT_FALSE(host_exists(t.c, "SUB/DEEP"));
}

} // namespace
