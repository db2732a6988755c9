// The viewer through the harness, headless: the pages of the three modes,
// the moves at the edges, Seek, the searches, Copy and the memory view.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_dump.h"
#include "kr_harness_run.h"
#include "scratch_dir.h"

namespace {

using screen = std::vector<std::string>; // the text rows of a dump, trailing blanks cut

// The text rows of each dump.
std::vector<screen> dumps_of(const std::string &file)
{
    std::vector<screen> out;
    for (const screen_dump &d : parse_headless_log(file).dumps) out.push_back(d.text);
    return out;
}

// Enough polls for the viewer to settle before a dump.
const char *const settle = "wait 1\nwait 1\nwait 1\nwait 1\n";

// Each test gets its own scratch directory, which the harness sees as drive C:, so C:\T.TXT is
// dir/T.TXT. After run(), dumps[0] is the screen before any step, dumps[i] the one after step i,
// and the last is written at exit.
struct viewer_run : testing::Test {
    std::string dir = make_scratch_dir("kr-viewer");
    std::vector<screen> dumps;
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void file(const std::string &name, const std::string &bytes)
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    // Each step: keys, then a dump once the viewer has settled; Esc ends.
    std::string run(const std::vector<std::string> &arguments, const std::vector<std::string> &steps,
                    const char *size = "80x25")
    {
        std::string keys = settle;
        keys += "dump\n";
        for (const std::string &s : steps) keys += s + "\n" + settle + "dump\n";
        keys += "key Esc\n";
        std::ofstream(dir + "/keys") << keys;
        // Without this, a run that ends before its first dump would be judged by the screens of
        // the run before it.
        std::filesystem::remove(dir + "/dump");
        std::string args;
        // Single quotes keep the shell from eating the backslashes of names like C:\T.TXT; an
        // argument must therefore hold no single quote itself.
        for (const std::string &a : arguments) args += " '" + a + "'";
        // env -i leaves only the variables named here, so the caller's environment cannot change a
        // result. The drive mapping stands unquoted, so the scratch path must hold no blanks. A
        // viewer that hangs is ended after 60 seconds; timeout then exits with 124, which fails
        // the status check below.
        const std::string cmd = "cd '" + dir + "' && env -i TALMORA_DRIVES=C=" + dir
            + " TALMORA_CONSOLE=headless TALMORA_SCREEN=" + size + " TALMORA_CLIPBOARD='" + dir
            + "/clip' TALMORA_KEYS='" + dir + "/keys' TALMORA_SCREEN_DUMP='" + dir + "/dump' timeout 60 '"
            + test_bin("kr_harness") + "'" + args + " > '" + dir + "/out' 2>&1";
        const int st = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st << file_text(dir + "/out");
        dumps = dumps_of(file_text(dir + "/dump"));
        // One dump before the steps, one behind each step and one at the exit: two steps must give
        // four.
        EXPECT_EQ(dumps.size(), steps.size() + 2) << file_text(dir + "/out"); // the exit's dump too
        return file_text(dir + "/out");
    }
    bool shows(size_t dump, const std::string &text) const
    {
        if (dump >= dumps.size()) return false;
        for (const std::string &r : dumps[dump])
            if (r.find(text) != std::string::npos) return true;
        return false;
    }
    // Row 0 is the title when the mode shows one. A missing row or dump gives "(none)", which
    // cannot be mistaken for a blank row, since that is "".
    std::string row(size_t dump, size_t y) const
    {
        return dump < dumps.size() && y < dumps[dump].size() ? dumps[dump][y] : "(none)";
    }
};

// The mode strings go to the harness as the argument behind the file name, and its output names
// the mode again, as in "VIEW 2 03". 07 differs from 03 by the hexadecimal page; 00, used for the
// fifty rows below, shows neither title nor key bar.
constexpr const char *title_keys_decimal = "03";
constexpr const char *title_keys_hex = "07";
// Offsets then have eight hexadecimal digits in place of ten decimal ones: byte 31 is 0000001F,
// not 0000000031.
constexpr const char *title_keys_hex_offsets = "17";

struct text_case {
    const char *name;
    std::string bytes;
    std::vector<std::string> rows; // rows 1 on
};

TEST_F(viewer_run, text_pages_follow_the_line_rule_tabs_and_blanks)
{
    // LF LF ends one line only, so b follows on the very next row, while CR LF twice leaves a
    // blank row between. The tab at column 5 fills up to column 8, three blanks. The NUL shows as
    // a blank; its string needs the explicit length 3, or it would stop at the a.
    const text_case cases[] = {
        {"lf lf", std::string("a\n\nb"), {"a", "b", ""}},
        {"cr lf twice", std::string("a\r\n\r\nb"), {"a", "", "b"}},
        {"tab at column 5", std::string("abcde\tX\n"), {"abcde   X", ""}},
        {"nul", std::string("a\0b", 3), {"a b"}},
    };
    for (const text_case &t : cases) {
        SCOPED_TRACE(t.name);
        file("T.TXT", t.bytes);
        run({"view", "C:\\T.TXT", title_keys_decimal}, {});
        for (size_t i = 0; i < t.rows.size(); i++) EXPECT_EQ(row(0, i + 1), t.rows[i]) << i;
    }
}

TEST_F(viewer_run, an_empty_file_shows_its_size_and_only_the_first_keys_act)
{
    file("EMPTY", "");
    // The five keys form one step, so dump 1 shows what all of them together did: no dialog from
    // F3 and no hexadecimal page from F4.
    const std::string out =
        run({"view", "C:\\EMPTY", title_keys_decimal}, {"key F2\nkey F4\nkey F6\nkey F3\nkey Down"});
    // The size at the column of the title's width + 14.
    EXPECT_EQ(row(0, 0).substr(0, 27), " C:\\EMPTY             0byte");
    // The size cannot serve as a divisor here; an empty file counts as wholly shown.
    EXPECT_EQ(row(0, 0).substr(75), "100%");
    // Rows 1 to 23 are the page. Row 24 belongs to the key bar and is left out.
    for (size_t y = 1; y < 24; y++) EXPECT_EQ(row(1, y), "") << y;
    EXPECT_NE(out.find("VIEW 2 03"), std::string::npos) << out; // F2, F4 and F6 changed nothing
}

TEST_F(viewer_run, hexadecimal_rows_and_the_end)
{
    std::string twenty;
    for (int i = 0; i < 20; i++) twenty += char('A' + i);
    file("T20", twenty);
    // Sixteen bytes fill a row, so 20 bytes, 41 to 54, leave four for the second row, whose offset
    // is 16. The text column stays in place behind the short row.
    run({"view", "C:\\T20", title_keys_hex}, {});
    EXPECT_EQ(row(0, 1), "0000000000  41 42 43 44 45 46 47 48 \u2502 49 4A 4B 4C 4D 4E 4F 50  ABCDEFGHIJKLMNOP");
    EXPECT_EQ(row(0, 2), "0000000016  51 52 53 54                                        QRST");

    std::string thousand(1000, '.');
    file("T1000", thousand);
    // 1000 bytes make 62 full rows and one of 8 bytes. End puts the last of these 63 rows at the
    // bottom of the 23 shown, so the top is row 40, at 40 x 16 = 640, and the last starts at 62 x
    // 16 = 992.
    run({"view", "C:\\T1000", title_keys_hex}, {"key End"});
    EXPECT_EQ(row(1, 1).substr(0, 10), "0000000640");
    EXPECT_EQ(row(1, 23), "0000000992  2E 2E 2E 2E 2E 2E 2E 2E                            ........");
    EXPECT_EQ(row(1, 0).substr(75), "100%");
}

TEST_F(viewer_run, sideways_moves_stop_at_the_longest_line)
{
    // The line end counts: 99 x and the LF make a longest line of 100, where the 105 moves to the
    // right must stop.
    file("L100", std::string(99, 'x') + "\n" + std::string(10, 'y') + "\n");
    std::string rights;
    for (int i = 0; i < 105; i++) rights += "key Right\n";
    // run() puts a newline behind each step itself; a second one would leave an empty line in the
    // key script.
    rights.pop_back();
    run({"view", "C:\\L100", title_keys_decimal}, {rights, "key Ctrl+Home", "key 7500"});
    EXPECT_EQ(row(1, 0).substr(61, 9), "col 100  ");
    EXPECT_EQ(row(2, 0).substr(61, 9), "col 0    ");
    EXPECT_EQ(row(3, 0).substr(61, 9), "col 80   "); // Ctrl-End: longest line 100 - 20
    // Of the 99 x, those from column 80 on remain: 99 - 80 = 19.
    EXPECT_EQ(row(3, 1), std::string(19, 'x'));

    // 79 x and the LF make 80, which fits the screen's width, so the same key stays at column 0
    // and does not go to 80 - 20 = 60.
    file("L80", std::string(79, 'x') + "\n");
    run({"view", "C:\\L80", title_keys_decimal}, {"key 7500"});
    EXPECT_EQ(row(1, 0).substr(61, 9), "col 0    ");
}

TEST_F(viewer_run, hexadecimal_mode_keeps_the_first_byte_shown)
{
    file("ABC", "abcdefghijklmnopqrstuvwxyz\n");
    std::string rights;
    for (int i = 0; i < 10; i++) rights += "key Right\n";
    rights += "key F4";
    run({"view", "C:\\ABC", title_keys_decimal}, {rights});
    // Ten columns to the right, the first byte shown is k, 6Bh at offset 10. The hexadecimal page
    // starts exactly there, not at a multiple of 16.
    EXPECT_EQ(row(1, 1).substr(0, 14), "0000000010  6B");
    // The vertical line is three bytes of UTF-8 in the dump.
    EXPECT_EQ(row(1, 1).substr(63 + 2), "klmnopqrstuvwxyz");
}

TEST_F(viewer_run, seek_offers_the_top_and_reads_hexadecimal_and_decimal_back)
{
    std::string data;
    for (int i = 0; i < 64; i++) data += char('0' + i % 10);
    file("SEEK", data);
    std::string bs;
    // More backspaces than the nine characters of an offered offset such as 0000001Fh, so the
    // field is empty before the new text is typed.
    for (int i = 0; i < 12; i++) bs += "key BS\n";
    // 31 is read as decimal and gives 1Fh. The second step only opens the dialog to show what it
    // offers, and the third accepts that unchanged. 1F is taken as hexadecimal without the h, and
    // the last step goes Home first, so that only its own Seek can bring the top back to 1Fh.
    run({"view", "C:\\SEEK", title_keys_hex_offsets},
        {"key F7\nkey End\n" + bs + "text 31\nkey Enter", "key F7", "key Enter",
         "key F7\nkey End\n" + bs + "text 1F\nkey Enter",
         "key Home\nkey F7\nkey End\n" + bs + "text 0000001Fh\nkey Enter"});
    EXPECT_EQ(row(1, 1).substr(0, 8), "0000001F");
    EXPECT_NE(row(2, 17).find("Offset: 0000001Fh"), std::string::npos) << row(2, 17);
    EXPECT_EQ(row(3, 1).substr(0, 8), "0000001F");
    EXPECT_EQ(row(4, 1).substr(0, 8), "0000001F");
    EXPECT_EQ(row(5, 1).substr(0, 8), "0000001F");
}

TEST_F(viewer_run, from_cursor_finds_the_top_and_ctrl_l_the_next)
{
    file("S.TXT", "ab cd ab ef\nab\n--\n"); // 16 bytes at least, or F3 does nothing
    // The radio button "From cursor" is clicked: the dialog sits at 20, 6.
    const std::string from_cursor =
        "key F3\ntext ab\nmouse press 54 11 left\nwait 1\nmouse release 54 11 left\nwait 1\nkey Enter";
    // The hexadecimal page makes each hit readable as an offset: ab stands at 0, 6 and 12. The
    // first search accepts a match at the top itself; the later ones start behind it. Enter at the
    // end closes the message box before run() sends its Esc.
    run({"view", "C:\\S.TXT", title_keys_hex}, {from_cursor, "key 260C", "key 260C", "key 260C", "key Enter"});
    EXPECT_EQ(row(1, 1).substr(0, 14), "0000000000  61");
    EXPECT_EQ(row(2, 1).substr(0, 14), "0000000006  61");
    EXPECT_EQ(row(3, 1).substr(0, 14), "0000000012  61");
    // Nothing after the last: the top stays, and the box says so.
    EXPECT_EQ(row(4, 1).substr(0, 14), "0000000012  61");
    EXPECT_TRUE(shows(4, "Search string not found: 'ab'"));
}

TEST_F(viewer_run, copy_writes_a_range_and_refuses_the_viewed_file)
{
    file("SRC.TXT", "0123456789abcdef");
    // Start is offered as the top; Size and Filename are typed.
    const std::string copy = "key F5\nkey Down\ntext 6\nkey Down\ntext C:\\OUT.TXT\nkey Enter";
    const std::string onto = "key F5\nkey Down\ntext 4\nkey Down\ntext C:\\SRC.TXT\nkey Enter";
    run({"view", "C:\\SRC.TXT", title_keys_decimal}, {copy, onto, "key Enter"});
    EXPECT_EQ(file_text(dir + "/OUT.TXT"), "012345");
    EXPECT_TRUE(shows(2, "Can't copy the file onto itself:"));
    // The refusal must come before the file is opened for writing, or the source would be cut
    // short.
    EXPECT_EQ(file_text(dir + "/SRC.TXT"), "0123456789abcdef");
}

TEST_F(viewer_run, copy_to_the_clipboard_takes_the_bytes_from_the_start)
{
    file("SRC.TXT", "0123456789abcdef");
    // Start is offered as the top, 3; Size is typed, the check box ticked.
    const std::string copy = "key F5\nkey Down\ntext 5\nkey Down\nkey Down\nkey Space\nkey Enter";
    // The argument behind the mode is the offset to start at. Five bytes from 3 are those at 3 to
    // 7.
    run({"view", "C:\\SRC.TXT", title_keys_decimal, "3"}, {copy});
    EXPECT_EQ(file_text(dir + "/clip"), "34567");
}

TEST_F(viewer_run, the_mouse_copies_a_row_and_runs_the_key_bar)
{
    file("M.TXT", "first row   \nsecond\n");
    // Row 1 is the first line below the title, and column 6 is the r of row. The button stays down
    // over three waits before it is released.
    const std::string right = "mouse press 6 1 right\nwait 1\nwait 1\nwait 1\nmouse release 6 1 right";
    const std::string f4 = "mouse press 35 24 left\nwait 1\nwait 1\nwait 1\nmouse release 35 24 left";
    run({"view", "C:\\M.TXT", title_keys_decimal}, {right, f4});
    EXPECT_EQ(file_text(dir + "/clip"), "row"); // from the pointer, trailing blanks cut
    EXPECT_EQ(row(2, 1).substr(0, 14), "0000000000  66");
}

TEST_F(viewer_run, fifty_rows_without_the_bars_hold_fifty_lines)
{
    std::string lines;
    for (int i = 0; i < 120; i++) lines += "row " + std::to_string(i) + "\n";
    file("ROWS", lines);
    // With 50 screen rows and no bars, PgDn moves by all 50 lines, without repeating one: row 49
    // is followed by row 50.
    run({"view", "C:\\ROWS", "00"}, {"key PgDn"}, "80x50");
    EXPECT_EQ(row(0, 0), "row 0");
    EXPECT_EQ(row(0, 49), "row 49");
    EXPECT_EQ(row(1, 0), "row 50");
    EXPECT_EQ(row(1, 49), "row 99");
}

TEST_F(viewer_run, the_percentage_of_a_big_file)
{
    // 50 MB: (top + page bytes) x 100 passes 32 bits.
    {
        // The block closes the stream, so the whole file is on disk before the viewer opens it.
        // Its 52,428,800 bytes times 100 are 5,242,880,000, past the 4,294,967,296 that 32 bits
        // can count.
        std::ofstream out(dir + "/BIG", std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 50; i++) out << block;
    }
    run({"view", "C:\\BIG", title_keys_hex}, {"key End", "key Home\nkey PgDn"});
    EXPECT_EQ(row(1, 0).substr(75), "100%");
    // The second page ends at byte 2 x 23 x 16 = 736, far below one percent of the file.
    EXPECT_EQ(row(2, 0).substr(75), "  0%");
}

TEST_F(viewer_run, the_bios_data_area_in_memory)
{
    run({"view-memory", "40", "100"}, {"key F4"});
    EXPECT_EQ(row(0, 0).substr(0, 8), " MEMORY ");
    // Segment 40h starts at 400h; with the 100h bytes asked for, the end is 500h, which is 1280.
    EXPECT_NE(row(0, 0).find("1 280byte"), std::string::npos) << row(0, 0);
    // 40:4Ah holds the screen's columns: 80.
    EXPECT_EQ(row(1, 5).substr(0, 8), "00000440");
    // Row 1 starts at 400h, so row 5 starts at 440h, and 4Ah is its byte 10. That byte stands at
    // column 44, and 50h is 80.
    EXPECT_EQ(row(1, 5).substr(44 + 2, 2), "50"); // behind the three-byte vertical line
}

} // namespace
