// The line editor on the headless console: each case types a key script at
// the prompt and reads back the screen the script leaves (the run ends when
// the script is used up while the editor waits), the cursor, its shape and
// the beeps.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

struct editor_screen {
    int status = -1;
    std::string rows;   // the rows below the banner, trailing empty rows cut
    std::string cursor; // "ROW,COLUMN" (from 0)
    std::string shape;
    int beeps = 0;
    std::string dump;
};

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The last screen of the dump file.
void read_dump(editor_screen &s)
{
    size_t at = s.dump.rfind("--- screen ");
    if (at == std::string::npos) return;
    std::istringstream in(s.dump.substr(at));
    std::string line, word;
    std::getline(in, line);
    std::istringstream head(line);
    head >> word >> word >> word >> word >> s.cursor >> word >> s.shape;
    std::vector<std::string> rows;
    while (std::getline(in, line) && line.rfind("--- ", 0) != 0) rows.push_back(line);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    for (size_t i = 2; i < rows.size(); i++) s.rows += rows[i] + "\n"; // below the blank row and the banner
    for (size_t p = 0; (p = s.dump.find("--- beep tone", p)) != std::string::npos; p++) s.beeps++;
}

// Runs bin/command with keys as its script. Standard input and output are a
// character device other than NUL (the machine's CON), or input is a file
// when one is given.
editor_screen type_keys(const shell_drive &drive, const std::string &keys, const std::string &screen = "80x25",
                        const std::string &drives = "", const std::string &input_file = "")
{
    std::ofstream(drive.base + "/keys") << keys;
    std::remove((drive.base + "/dump").c_str());
    std::string map = drives.empty() ? "C=" + drive.root : drives;
    std::string input = input_file.empty() ? "/dev/zero" : input_file;
    std::string cmd = "cd '" + drive.root + "' && env -i 'TALMORA_DRIVES=" + map
        + "' TALMORA_CONSOLE=headless TALMORA_SCREEN=" + screen + " TALMORA_KEYS='" + drive.base
        + "/keys' TALMORA_SCREEN_DUMP='" + drive.base + "/dump' timeout 60 '" + TALMORA_BIN_DIR + "/command' < '"
        + input + "' > /dev/zero 2> '" + drive.base + "/err'";
    editor_screen s;
    int st = std::system(cmd.c_str());
    s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    s.dump = slurp(drive.base + "/dump");
    read_dump(s);
    return s;
}

std::string repeat(const std::string &text, int n)
{
    std::string out;
    while (n-- > 0) out += text;
    return out;
}

struct key_case {
    const char *name;
    std::string keys;
    std::string rows; // the screen below the banner
    std::string cursor, shape;
    int beeps;
    std::string screen = "80x25";
};

// 22 empty lines bring the prompt of a 40x25 screen to the bottom row.
const std::string to_bottom = repeat("key Enter\n", 22);
const std::string bottom_prompts = repeat("C:\\>\n", 22);

const std::vector<key_case> key_cases = {
    {"the 255th key of a line beeps", "text " + std::string(254, 'x') + "y\n",
     "C:\\>" + std::string(76, 'x') + "\n" + std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n"
         + std::string(18, 'x') + "\n",
     "5,18", "0607", 1},
    {"insert then overwrite, with their cursor shapes", "text abcd\nkey Left Left\ntext X\nkey Ins\ntext Y\n",
     "C:\\>abXYd\n", "2,8", "0107", 0},
    {"Ins twice is insert again", "text abcd\nkey Home Ins Ins\ntext X\n", "C:\\>Xabcd\n", "2,5", "0607", 0},
    {"F1 and F3 copy from the newest line; F5 moves to the next row and F3 brings the line back",
     "text echo one\nkey Enter F1 F1 F3 Enter\ntext dir x\nkey F5 F3\n",
     "C:\\>echo one\none\nC:\\>echo one\none\nC:\\>@\n    dir x\n", "7,9", "0607", 0},
    {"Right at the end of the line copies from the template", "text echo one\nkey Enter\ntext ex\nkey Right Right\n",
     "C:\\>echo one\none\nC:\\>exho\n", "4,8", "0607", 0},
    {"Up stops at the oldest entry", "text echo a\nkey Enter\ntext echo b\nkey Enter Up Up Up\n",
     "C:\\>echo a\na\nC:\\>echo b\nb\nC:\\>echo a\n", "6,10", "0607", 0},
    {"Down from the newest entry gives an empty line and then does nothing",
     "text echo a\nkey Enter\ntext echo b\nkey Enter Up Up Down Down Down\n", "C:\\>echo a\na\nC:\\>echo b\nb\nC:\\>\n",
     "6,4", "0607", 0},
    {"Up on an empty history does nothing", "key Up\ntext a\n", "C:\\>a\n", "2,5", "0607", 0},
    {"Ctrl-Left and Ctrl-Right stop at the beginnings of words",
     "text copy a.txt b.txt\nkey Ctrl+Left Ctrl+Left Ctrl+Left Ctrl+Left Ctrl+Right\ntext X\n",
     "C:\\>copy Xa.txt b.txt\n", "2,10", "0607", 0},
    {"Backspace from the first column of a row takes the last character of the row above",
     "text " + std::string(77, 'b') + "\nkey BS BS\n", "C:\\>" + std::string(75, 'b') + "\n", "2,79", "0607", 0},
    {"Backspace and Del inside the line", "text abcdef\nkey Left Left BS Left Del\n", "C:\\>abef\n", "2,6", "0607", 0},
    {"Esc blanks the line", "text abcdef\nkey Esc\ntext z\n", "C:\\>z\n", "2,5", "0607", 0},
    {"Ctrl-C blanks the line; with echo off it turns echo on and the line goes behind the prompt",
     "text abc\nkey Ctrl+C\ntext echo off\nkey Enter\ntext ab\nkey Ctrl+C\ntext z\n", "C:\\>echo off\nC:\\>z\n", "3,5",
     "0607", 0},
    {"a key without an action beeps", "text ab\nkey F7 Ctrl+Z\n", "C:\\>ab\n", "2,6", "0607", 2},
    {"Tab inside the line beeps", "text ab\nkey Left Tab\n", "C:\\>ab\n", "2,5", "0607", 1},
    {"a line wrapping in the bottom row: Home after the scroll",
     to_bottom + "text " + std::string(50, 'a') + "\nkey Home\ntext Z\n",
     bottom_prompts.substr(5) + "C:\\>Z" + std::string(35, 'a') + "\n" + std::string(15, 'a') + "\n", "23,5", "0607", 0,
     "40x25"},
    {"a line wrapping in the bottom row: End after Home",
     to_bottom + "text " + std::string(50, 'a') + "\nkey Home End\ntext E\n",
     bottom_prompts.substr(5) + "C:\\>" + std::string(36, 'a') + "\n" + std::string(14, 'a') + "E\n", "24,15", "0607",
     0, "40x25"},
    {"a line wrapping in the bottom row: Esc blanks both rows",
     to_bottom + "text " + std::string(50, 'a') + "\nkey Esc\ntext Z\n", bottom_prompts.substr(5) + "C:\\>Z\n", "23,5",
     "0607", 0, "40x25"},
    {"a line that scrolls the bottom row twice keeps Home",
     to_bottom + "text " + std::string(100, 'a') + "\nkey Home\ntext Z\n",
     bottom_prompts.substr(10) + "C:\\>Z" + std::string(35, 'a') + "\n" + std::string(40, 'a') + "\n"
         + std::string(25, 'a') + "\n",
     "22,5", "0607", 0, "40x25"},
    {"F5 in the bottom row scrolls", to_bottom + "text dir x\nkey F5 F3\n",
     bottom_prompts.substr(5) + "C:\\>@\n    dir x\n", "24,9", "0607", 0, "40x25"},
};

TEST(editor_keys, table_of_key_scripts)
{
    for (const key_case &c : key_cases) {
        SCOPED_TRACE(c.name);
        shell_drive drive;
        editor_screen s = type_keys(drive, c.keys, c.screen);
        EXPECT_EQ(s.status, 99) << s.dump; // the script used up while the editor waits
        EXPECT_EQ(s.rows, c.rows) << s.dump;
        EXPECT_EQ(s.cursor, c.cursor) << s.dump;
        EXPECT_EQ(s.shape, c.shape);
        EXPECT_EQ(s.beeps, c.beeps) << s.dump;
    }
}

TEST(editor_completion, copy_a_pr_completes_the_common_part_then_lists_both)
{
    shell_drive drive;
    drive.write("a/PROG1.EXE", "1");
    drive.write("a/PROG2.EXE", "2");
    drive.write("a/OTHER.TXT", "3");
    editor_screen s =
        type_keys(drive, "text COPY A:\\PR\nkey Tab Tab\n", "80x25", "C=" + drive.root + ";A=" + drive.base + "/c/a");
    EXPECT_EQ(s.rows, "C:\\>COPY A:\\PROG\nPROG1.EXE     PROG2.EXE\nC:\\>COPY A:\\PROG\n") << s.dump;
    EXPECT_EQ(s.cursor, "4,16");
    EXPECT_EQ(s.beeps, 1); // the first Tab: more than one name
}

TEST(editor_completion, a_single_directory_completes_in_lower_case_with_its_backslash)
{
    shell_drive drive;
    drive.write("WINDOWS/SYSTEM.INI", "");
    drive.write("README.TXT", "");
    editor_screen s = type_keys(drive, "text cd \\win\nkey Tab\ntext x\n");
    EXPECT_EQ(s.rows, "C:\\>cd \\windows\\x\n") << s.dump;
    EXPECT_EQ(s.beeps, 0);
}

TEST(editor_completion, no_match_beeps_and_a_listing_shows_directories_in_brackets)
{
    shell_drive drive;
    drive.write("DOCS/A.TXT", "");
    drive.write("DATA.BIN", "");
    editor_screen s = type_keys(drive, "text type zz\nkey Tab Tab Esc\ntext dir d\nkey Tab Tab\n");
    EXPECT_EQ(s.rows, "C:\\>dir d\nDATA.BIN      [DOCS]\nC:\\>dir d\n") << s.dump;
    EXPECT_EQ(s.beeps, 3); // no match twice; then two names
}

TEST(editor_completion, listing_five_to_a_row_and_a_long_name_on_a_row_of_its_own)
{
    shell_drive drive;
    for (const char *name : {"A1.TXT", "A2.TXT", "A3.TXT", "A4.TXT", "A5.TXT", "A6.TXT", "A7.TXT", "Abc_long_name.txt"})
        drive.write(name, "");
    // short names without LFNFOR COMPLETE, long ones with it
    editor_screen s = type_keys(drive,
                                "text dir a\nkey Tab Tab Esc\ntext lfnfor complete on\nkey Enter\n"
                                "text dir a\nkey Tab Tab\n");
    const std::string five = "A1.TXT        A2.TXT        A3.TXT        A4.TXT        A5.TXT\n";
    EXPECT_EQ(s.rows,
              "C:\\>dir a\n" + five + "A6.TXT        A7.TXT        ABC_LO~1.TXT\nC:\\>lfnfor complete on\nC:\\>dir a\n"
                  + five + "A6.TXT        A7.TXT\nAbc_long_name.txt\nC:\\>dir a\n")
        << s.dump;
}

// Whatever goes into the line is held to its 254 characters: a completion
// that would pass them leaves the line as it was, a longer history entry
// and the template are cut, each with a beep.
TEST(editor_room, a_completion_without_room_leaves_the_line)
{
    shell_drive drive;
    drive.write("WINDOWS/SYSTEM.INI", "");
    std::string line = "echo " + std::string(244, 'x') + " \\win"; // 254 characters; "\windows\" would need 259
    editor_screen s = type_keys(drive, "text " + line + "\nkey Tab\n");
    EXPECT_EQ(s.rows,
              "C:\\>" + line.substr(0, 76) + "\n" + line.substr(76, 80) + "\n" + line.substr(156, 80) + "\n"
                  + line.substr(236) + "\n")
        << s.dump;
    EXPECT_EQ(s.beeps, 1);
}

TEST(editor_room, a_long_history_entry_and_template_are_cut_to_the_line)
{
    // Lines read from a file may be longer than the editor's; CTTY CON then hands the prompt to the editor.
    shell_drive drive;
    std::string long_line = "echo " + std::string(251, 'x');
    drive.write("input.txt", long_line + "\r\nctty con\r\n");
    std::string cut = long_line.substr(0, 254);
    std::string shown = "C:\\>" + cut.substr(0, 76) + "\n" + cut.substr(76, 80) + "\n" + cut.substr(156, 80) + "\n"
        + cut.substr(236) + "\n";
    editor_screen up = type_keys(drive, "key Up Up\n", "80x25", "", drive.root + "/input.txt");
    EXPECT_EQ(up.rows.substr(up.rows.rfind("C:\\>", up.rows.size() - 200)), shown) << up.dump;
    EXPECT_EQ(up.beeps, 1);
    editor_screen f3 = type_keys(drive, "key Up Esc F3 F1\n", "80x25", "", drive.root + "/input.txt");
    EXPECT_EQ(f3.rows.substr(f3.rows.rfind("C:\\>", f3.rows.size() - 200)), shown) << f3.dump;
    EXPECT_EQ(f3.beeps, 2); // F3 cut, F1 with the line full
}

} // namespace

namespace {

// Not the console: lines are read whole, a Tab or an escape byte is text.
TEST(editor_not_console, piped_and_file_input_is_read_as_whole_lines)
{
    shell_drive drive;
    drive.write("NOTES.TXT", "");
    const std::string input = "echo no\ttes\r\necho a\x1b[Db\r\nexit\r\n";
    for (bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "file");
        shell_result r = piped ? run_shell_piped(drive, {}, input) : run_shell(drive, {}, input);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("C:\\>echo no\ttes\r\nno\ttes\r\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("C:\\>echo a\x1b[Db\r\na\x1b[Db\r\n"), std::string::npos) << r.out;
    }
}

} // namespace
