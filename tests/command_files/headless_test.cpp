// The commands on the headless console: CTTY CON makes it the shell's
// console, keys come from a script and the screen is read back from the
// dump written when the shell ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

#include "files_fixture.h"

namespace {

struct headless_result {
    // Stays -1 when the command did not exit normally, so a check for 0 fails then too.
    int status = -1;
    std::string screen; // the rows of the exit dump
    std::string dump;   // everything dumped and logged
};

// Runs the shell with the key script (a "text" line and Enter per typed line).
headless_result run_headless(const shell_drive &c, const std::vector<std::string> &typed,
                             const std::string &extra_keys = "")
{
    // For DEL *.* the script becomes "text DEL *.*" and "key Enter". Answers to single-key
    // questions belong in extra_keys, because each typed line here adds an Enter.
    std::string script;
    for (const std::string &line : typed) script += "text " + line + "\nkey Enter\n";
    script += extra_keys;
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the shell starts.
    std::ofstream(c.base + "/keys") << script;
    // Standard input is /dev/null, so a command can get its keys only from the script. The timeout
    // turns a shell that waits for a missing key into a nonzero status.
    std::string cmd = "env -i TALMORA_DRIVES=C=" + c.root + " TALMORA_CONSOLE=headless TALMORA_KEYS=" + c.base
        + "/keys TALMORA_SCREEN_DUMP=" + c.base + "/dump timeout 60 " + TALMORA_BIN_DIR
        + "/command /K CTTY CON < /dev/null > /dev/null 2> " + c.base + "/err";
    headless_result r;
    int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(c.base + "/dump", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    r.dump = ss.str();
    // The last screen block is the one wanted. Without a marker, from is the end of the dump and
    // screen stays empty.
    size_t at = r.dump.rfind("--- screen");
    size_t from = at == std::string::npos ? r.dump.size() : r.dump.find('\n', at) + 1;
    size_t to = r.dump.find("--- attributes", from);
    // Takes the rows up to the attributes, or to the end if there are none. The loop below then
    // drops the blank rows at the bottom, so a test can compare the whole screen.
    r.screen = r.dump.substr(from, to == std::string::npos ? std::string::npos : to - from);
    while (r.screen.size() >= 2 && r.screen.compare(r.screen.size() - 2, 2, "\n\n") == 0) r.screen.pop_back();
    return r;
}

TEST(headless, del_asks_before_deleting_everything)
{
    shell_drive c;
    for (const char *n : {"A.TXT", "B.TXT"}) c.write(n, n);
    headless_result r = run_headless(c, {"DEL *.*"}, "key n\ntext EXIT\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.dump;
    // On the screen only the letter remains after the question, as the backspace that follows it
    // merely moves the cursor.
    EXPECT_NE(r.screen.find("C:\\>DEL *.*\nAll files in '*.*' will be deleted!\nAre you sure (Y/N)? n\nC:\\>EXIT\n"),
              std::string::npos)
        << r.screen;
    EXPECT_TRUE(host_exists(c, "A.TXT"));
    EXPECT_TRUE(host_exists(c, "B.TXT"));
}

TEST(headless, per_file_answers)
{
    shell_drive c;
    for (const char *n : {"A.TXT", "B.TXT", "C.TXT"}) c.write(n, n);
    // The three keys answer one question each; Esc means no and leaves nothing visible after its
    // question mark.
    headless_result r = run_headless(c, {"DEL *.* /P"}, "key y Esc y\ntext EXIT\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.dump;
    EXPECT_NE(r.screen.find("Delete 'C:\\A.TXT' (Yes/No/All/Quit) ? y\n"
                            "Delete 'C:\\B.TXT' (Yes/No/All/Quit) ?\n"
                            "Delete 'C:\\C.TXT' (Yes/No/All/Quit) ? y\n"
                            "2 files removed.\n"),
              std::string::npos)
        << r.screen;
    EXPECT_FALSE(host_exists(c, "A.TXT"));
    EXPECT_TRUE(host_exists(c, "B.TXT"));
    EXPECT_FALSE(host_exists(c, "C.TXT"));
}

TEST(headless, cls_clears_the_screen_and_beep_sounds)
{
    shell_drive c;
    headless_result r = run_headless(c, {"BEEP", "ECHO left-over", "CLS", "ECHO after", "EXIT"});
    ASSERT_EQ(r.status, 0) << r.dump;
    // The comparison is exact, so any trace of the lines before CLS fails it.
    EXPECT_EQ(r.screen, "C:\\>ECHO after\nafter\nC:\\>EXIT\n");
    // 900 Hz on the speaker for 200 ms
    EXPECT_NE(r.dump.find("--- beep tone "), std::string::npos) << r.dump;
    // The beep is looked for in dump, which also holds the log and is not emptied by CLS.
    EXPECT_NE(r.dump.find(" for 200 ms\n"), std::string::npos) << r.dump;
    // Three rows are filled after CLS, so the cursor ends at the start of row 3, counted from 0.
    EXPECT_NE(r.dump.find("cursor 3,0"), std::string::npos) << r.dump;
}

TEST(headless, pause_takes_a_key_from_the_script)
{
    shell_drive c;
    headless_result r = run_headless(c, {"PAUSE"}, "key x\ntext EXIT\nkey Enter\n");
    ASSERT_EQ(r.status, 0) << r.dump;
    EXPECT_NE(r.screen.find("C:\\>PAUSE\nPress any key to continue . . .\nC:\\>EXIT\n"), std::string::npos) << r.screen;
}

} // namespace
