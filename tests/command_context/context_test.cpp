// bin/command end to end: ALIAS and alias expansion, HISTORY, the directory
// stack (DIRS, PUSHD, POPD), DOSKEY and MEMORY's figures of the context
// store, and the shell's end when the store cannot be had.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "shell_run.h"

namespace {

// The lines as typed, each ended by CR LF.
std::string typed(const std::vector<std::string> &lines)
{
    std::string s;
    for (const std::string &l : lines) s += l + "\r\n";
    return s;
}

// What the shell shows for typed lines: the prompt and the echoed line,
// then the command's own output.
struct step {
    std::string line, out;
};

std::string transcript(const std::vector<step> &steps, const std::string &prompt = "C:\\>")
{
    std::string s;
    for (const step &st : steps) s += prompt + st.line + "\r\n" + st.out;
    return s + prompt;
}

std::vector<std::string> lines_of(const std::vector<step> &steps)
{
    std::vector<std::string> l;
    for (const step &st : steps) l.push_back(st.line);
    return l;
}

std::string without_heap_figure(const std::string &out)
{
    return std::regex_replace(out, std::regex("Heap                   : free +[0-9]+ bytes"), "Heap: <n>");
}

TEST(alias_command, defines_lists_and_deletes)
{
    shell_drive drive;
    std::vector<step> steps = {
        {"ALIAS LL=DIR /W", ""},
        {"alias ab =  ECHO two  ", ""},
        {"ALIAS", "LL=DIR /W\r\nAB=ECHO two\r\n"},
        {"ALIAS LL=", ""},
        {"ALIAS", "AB=ECHO two\r\n"},
        {"ALIAS =X", ""},
        {"ALIAS LL", ""},
        {"ALIAS L+L=X", ""},
        {"ALIAS L.L=X", ""},
        {"ALIAS /X", ""},
        {"ALIAS", "AB=ECHO two\r\n"},
    };
    shell_result r = run_shell(drive, {}, typed(lines_of(steps)));
    EXPECT_EQ(after_banner(r.out), transcript(steps));
    EXPECT_EQ(r.err,
              "Syntax error.\r\n"
              "Syntax error.\r\n"
              "Invalid alias name: L+L\r\n"
              "Invalid alias name: L.L\r\n"
              "Invalid switch. - /X\r\n");
    EXPECT_EQ(r.code, 0);
}

TEST(alias_expansion, first_word_star_and_recursion)
{
    shell_drive drive;
    const std::string long_text(240, 'x');
    std::vector<step> steps = {
        {"ALIAS REM=ECHO aliased", ""},
        {"REM", "aliased\r\n"},
        {"*REM", ""},                // the internal REM, not the alias: nothing shown
        {"ALIAS ECHO=ECHO [s]", ""}, // its own name with more words
        {"ECHO hi", "[s] hi\r\n"},   // expands once
        {"ALIAS E2=ECHO two", ""},
        {"e2 three", "[s] two three\r\n"}, // the new first word expands too
        {"ALIAS LONG=" + long_text, ""},
        {"LONG 123456789012345", ""}, // 256 characters: too long, runs as typed
    };
    shell_result r = run_shell(drive, {}, typed(lines_of(steps)));
    std::string out = after_banner(r.out);
    EXPECT_EQ(out, transcript(steps));
    EXPECT_EQ(r.err,
              "Command line too long after alias expansion!\r\n"
              "Bad command or file name - \"LONG\"\r\n");
}

TEST(alias_expansion, star_runs_the_internal_command_of_an_aliased_name)
{
    shell_drive drive;
    drive.write("ONE.TXT", "1");
    std::vector<step> steps = {
        {"ALIAS DIR=ECHO aliased", ""},
        {"DIR /B", "aliased /B\r\n"},
        {"*DIR /B", "ONE.TXT\r\n"},
        {"  *dir /B", "ONE.TXT\r\n"},
    };
    shell_result r = run_shell(drive, {}, typed(lines_of(steps)));
    EXPECT_EQ(after_banner(r.out), transcript(steps));
    EXPECT_EQ(r.err, "");
}

TEST(history_command, lists_typed_lines_and_checks_a_size)
{
    shell_drive drive;
    std::vector<step> steps = {
        {"HISTORY", "0001=HISTORY\r\n1 items shown.\r\n"},
        {"", ""}, // an empty line is not kept
        {"ECHO one", "one\r\n"},
        {"HISTORY 100", ""},
        {"HISTORY 512", "HISTORY: To change to size of the history is not implemented, yet\r\n"},
        {"HISTORY 40000", ""},
        {"HISTORY 5x", ""},
        {"HISTORY",
         "0001=HISTORY\r\n0002=ECHO one\r\n0003=HISTORY 100\r\n0004=HISTORY 512\r\n"
         "0005=HISTORY 40000\r\n0006=HISTORY 5x\r\n0007=HISTORY\r\n7 items shown.\r\n"},
        {"DOSKEY", "The line editing of DOSKEY is already built into this shell.\r\n"},
    };
    shell_result r = run_shell(drive, {}, typed(lines_of(steps)));
    EXPECT_EQ(after_banner(r.out), transcript(steps));
    EXPECT_EQ(r.err, "Invalid size - 100\r\nInvalid size - 40000\r\nInvalid size - 5x\r\n");
}

TEST(history_command, empty_without_typed_lines)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {"/C", "HISTORY"});
    EXPECT_EQ(r.out, "No commands stored.\r\n");
}

TEST(directory_stack, pushd_and_popd_across_drives)
{
    shell_drive drive;
    std::string d = drive.base + "/d";
    std::filesystem::create_directories(d + "/TMP");
    std::filesystem::create_directories(drive.root + "/SUB");
    std::string input = typed({"PUSHD D:\\TMP", "DIRS", "POPD", "DIRS", "POPD", "PUSHD SUB", "PUSHD \\", "DIRS", "POPD",
                               "POPD *", "DIRS", "PUSHD NOWHERE", "DIRS"});
    shell_result r = run_shell(drive, {}, input, {{"TALMORA_DRIVES", "C=" + drive.root + ";D=" + d}});
    EXPECT_EQ(after_banner(r.out),
              "C:\\>PUSHD D:\\TMP\r\n"
              "D:\\TMP>DIRS\r\n0001=C:\\\r\n1 items shown.\r\n"
              "D:\\TMP>POPD\r\n"
              "C:\\>DIRS\r\nThe directory stack is empty.\r\n"
              "C:\\>POPD\r\nThe directory stack is empty.\r\n"
              "C:\\>PUSHD SUB\r\n"
              "C:\\SUB>PUSHD \\\r\n"
              "C:\\>DIRS\r\n0001=C:\\\r\n0002=C:\\SUB\r\n2 items shown.\r\n"
              "C:\\>POPD\r\n"
              "C:\\SUB>POPD *\r\n"
              "C:\\SUB>DIRS\r\nThe directory stack is empty.\r\n"
              "C:\\SUB>PUSHD NOWHERE\r\n"
              // pushed before the change failed
              "C:\\SUB>DIRS\r\n0001=C:\\SUB\r\n1 items shown.\r\n"
              "C:\\SUB>");
    EXPECT_EQ(r.err, "CDD failed for 'NOWHERE'.\r\n");
}

TEST(memory_command, figures_of_a_fresh_shell)
{
    shell_drive drive;
    shell_result r = run_shell(drive, {"/C", "MEMORY"});
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(r.out, m, std::regex("Environment segment    : max +[0-9]+ bytes; free +[0-9]+ bytes\r\n")));
    EXPECT_EQ(without_heap_figure(m.suffix()),
              "Context segment        : max  2304 bytes; free  2281 bytes\r\n"
              "  Aliases        : limit  1024 bytes, current     5 bytes,     0 items\r\n"
              "  History        : limit   256 bytes, current     5 bytes,     0 items\r\n"
              "  Directory stack: limit   256 bytes, current     5 bytes,     0 items\r\n"
              "  Last directory : used     0 bytes,     0 items\r\n"
              "  Batch nesting  : used     5 bytes,     0 items\r\n"
              "  Swap info      : used     0 bytes,     0 items\r\n"
              "Heap: <n>\r\n");
}

// The block filled with aliases and long history lines: a new 20-byte
// alias drops the oldest history line, and the figures show it.
TEST(memory_command, new_alias_evicts_the_oldest_history_line)
{
    shell_drive drive;
    std::vector<std::string> input;
    for (int i = 0; i < 9; i++) // 9 aliases of 99 bytes; each line 111 bytes of history
        input.push_back("ALIAS A0" + std::to_string(i) + "=" + std::string(94, 'x'));
    input.push_back("REM " + std::string(196, 'r')); // 207 bytes
    input.push_back("REM " + std::string(118, 's')); // 129 bytes
    input.push_back("MEMORY");                       // 13 bytes: 42 left
    input.push_back("ALIAS ABCDEFGH=0123456789");    // 32 bytes of history, then the alias of 20
    input.push_back("MEMORY");
    input.push_back("HISTORY");
    shell_result r = run_shell(drive, {}, typed(input));
    std::string out = without_heap_figure(r.out);
    auto figures = [](unsigned free, unsigned aliases, unsigned alias_items, unsigned history, unsigned history_items) {
        char buf[640];
        std::snprintf(buf, sizeof buf,
                      "Context segment        : max  2304 bytes; free %5u bytes\r\n"
                      "  Aliases        : limit  1024 bytes, current %5u bytes, %5u items\r\n"
                      "  History        : limit   256 bytes, current %5u bytes, %5u items\r\n"
                      "  Directory stack: limit   256 bytes, current     5 bytes,     0 items\r\n",
                      free, aliases, alias_items, history, history_items);
        return std::string(buf);
    };
    size_t first = out.find("Context segment");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.substr(first, figures(0, 0, 0, 0, 0).size()), figures(42, 896, 9, 1353, 12));
    size_t second = out.find("Context segment", first + 1);
    ASSERT_NE(second, std::string::npos);
    // the alias line fit (10 left); the alias did not, so line 1 (111 bytes) went
    EXPECT_EQ(out.substr(second, figures(0, 0, 0, 0, 0).size()), figures(88, 916, 10, 1287, 13));
    EXPECT_EQ(out.find("0001="), std::string::npos);
    EXPECT_NE(out.find("0002=ALIAS A01="), std::string::npos);
    EXPECT_NE(out.find("000d=ALIAS ABCDEFGH=0123456789\r\n"), std::string::npos);
    EXPECT_NE(out.find("000f=HISTORY\r\n14 items shown."), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// History and directory stack both far over their limits, the block nearly
// full: the next line drops the oldest entry of the tag with the larger
// ratio of used bytes to limit, and of the history on a tie.
TEST(memory_command, eviction_takes_the_larger_ratio_and_history_on_a_tie)
{
    const std::string deep = "AAAAAAAA\\BBBBBBBB\\CCCCCCCC\\DDDDDDDD";
    struct {
        size_t last_rem; // its length sets the history's bytes
        bool history_loses;
    } cases[] = {
        {31, true},  // both tags at 1130 bytes, 31 bytes free
        {30, false}, // the history one byte shorter
    };
    for (const auto &c : cases) {
        shell_drive drive;
        std::filesystem::create_directories(drive.root + "/AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD");
        // history: 261 bytes, 25 lines of 12, then REM lines up to 1130 bytes;
        // directory stack: 25 times the deep path (45 bytes each)
        std::vector<std::string> input = {"REM " + std::string(250, 'a')};
        for (int i = 0; i < 25; i++) input.push_back("PUSHD");
        input.push_back("REM " + std::string(250, 'b'));
        input.push_back("REM " + std::string(250, 'c'));
        input.push_back("REM " + std::string(c.last_rem, 'd'));
        input.push_back("REM " + std::string(29, 'e')); // 40 bytes: no room without an eviction
        input.push_back("HISTORY");
        input.push_back("DIRS");
        shell_result r = run_shell(drive, {}, typed(input), {}, "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD");
        bool first_line_kept = r.out.find("0001=REM aaaa") != std::string::npos;
        bool first_dir_kept = r.out.find("0001=C:\\" + deep + "\r\n") != std::string::npos;
        EXPECT_EQ(first_line_kept, !c.history_loses) << c.last_rem;
        EXPECT_EQ(first_dir_kept, c.history_loses) << c.last_rem;
        EXPECT_NE(r.out.find(c.history_loses ? "25 items shown." : "24 items shown."), std::string::npos);
        EXPECT_EQ(r.err, "");
    }
}

// A program runs while the store's block is put aside; afterwards every
// alias, line and directory is back.
TEST(context_park, the_store_survives_a_program)
{
    shell_drive drive;
    drive.write("HI.COM", "#!/bin/sh\necho ran\n");
    std::vector<step> steps = {
        {"ALIAS X=ECHO y", ""},
        {"PUSHD", ""},
        {"HI", "ran\n"},
        {"ALIAS", "X=ECHO y\r\n"},
        {"DIRS", "0001=C:\\\r\n1 items shown.\r\n"},
        {"HISTORY",
         "0001=ALIAS X=ECHO y\r\n0002=PUSHD\r\n0003=HI\r\n0004=ALIAS\r\n0005=DIRS\r\n0006=HISTORY\r\n"
         "6 items shown.\r\n"},
    };
    shell_result r = run_shell(drive, {}, typed(lines_of(steps)));
    EXPECT_EQ(after_banner(r.out), transcript(steps));
    EXPECT_EQ(r.err, "");
}

// No memory for the store: message 18, then the shell ends through its
// normal exit (code 0). In 112 KB of conventional memory an outer shell's
// large environment stays while the inner shell runs (the outer one keeps
// only its resident part then), and the inner shell's own block takes
// 48 KB; the inner shell sizes its environment with /E. Where that just
// fits, the store no longer does (a window of about the store's size, so
// steps of 1000 bytes meet it); even the message cannot be loaded then.
TEST(context_start, no_memory_for_the_store_ends_the_shell)
{
    shell_drive drive;
    std::string self = std::string(TALMORA_BIN_DIR) + "/command";
    ASSERT_EQ(symlink(self.c_str(), (drive.root + "/COMMAND.COM").c_str()), 0);
    int fatal_runs = 0;
    for (int size = 16000; size <= 32000; size += 1000) {
        std::string e = "/E:" + std::to_string(size);
        shell_result r = run_shell(drive, {"/E:32000", "/C", "COMMAND", e, "/C", "ECHO", "ran"}, "",
                                   {{"TALMORA_MEMORY", "112"}, {"TALMORA_UMB", "none"}});
        EXPECT_EQ(r.code, 0) << e;
        bool fatal = r.err.find("String #18\r\n") != std::string::npos
            || r.err.find("Allocation of DOS memory failed.\r\n") != std::string::npos;
        if (fatal) {
            fatal_runs++;
            EXPECT_EQ(r.out.find("ran"), std::string::npos) << e; // the command string never ran
        } else {
            EXPECT_EQ(r.out, "ran\r\n") << e << ": " << r.err;
        }
    }
    EXPECT_GT(fatal_runs, 0);
}

} // namespace
