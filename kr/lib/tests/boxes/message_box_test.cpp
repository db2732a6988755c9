// Message boxes: sized and placed by their text, their two forms, and the
// reports of the layers below shown through them.
#include <string>

#include "boxes_fixture.h"
#include "dos_layer.h"
#include "stream.h"

namespace {

// Checks message boxes through the pictures the fixture takes while a box waits. A test may queue
// keys with answer() before the call; with none queued the idle hook presses Esc, so a box shown
// only to be looked at closes after one picture. One test compares place, size and colours with a
// table, and the others cover the result of Ok, the centring and the reports of lower layers.
struct geometry_case {
    const char *what;
    std::string text;
    uint16_t flags;
    unsigned x, cols, y, rows;
};

TEST_F(boxes_test, a_box_is_sized_and_placed_by_its_text)
{
    std::string twenty_lines;
    for (int k = 0; k < 20; k++) twenty_lines += "line " + std::to_string(k) + (k < 19 ? "\n" : "");
    // Sixty characters give 68 columns, eight more than the text, starting at (80 - 68) / 2 = 6.
    // Twenty characters still get 40 columns, and 75 get 76. Five rows come on top of the text: 4
    // lines take 9, 18 take 23.
    const geometry_case cases[] = {
        {"four lines, the longest 20", "one\n" + std::string(20, 'x') + "\nthree\nfour", box_error_form, 20, 40, 7, 9},
        {"a 60-character line", std::string(60, 'y'), box_info_form, 6, 68, 7, 6},
        {"a line of 70 or more", std::string(75, 'z'), box_info_form, 2, 76, 7, 6},
        {"twenty lines: 18 shown from row 1", twenty_lines, box_info_form, 20, 40, 1, 23},
    };
    for (const geometry_case &c : cases) {
        SCOPED_TRACE(c.what);
        // shot() reads the first picture, so those of the previous case have to go.
        shots.clear();
        message_box("Note", c.flags, c.text.c_str());
        ASSERT_EQ(shots.size(), 1u);
        const screen_shot &s = shot();
        // The title row in the title colour, the body in the form's.
        const bool error = c.flags == box_error_form;
        const uint8_t title_bg = error ? 0x70 : uint8_t(setup->palette.background[5]);
        EXPECT_EQ(s.run_of_background(c.y, title_bg), std::make_pair(c.x, c.cols));
        const uint8_t body = error ? colour(4, 7) : colour(2, 9);
        for (unsigned row = c.y + 1; row < c.y + c.rows; row++) {
            EXPECT_EQ(s.at(c.x, row).attr, body) << row;
            EXPECT_EQ(s.at(c.x + c.cols - 1, row).attr, body) << row;
        }
        // The row just below must differ, or a box that is too tall would pass.
        EXPECT_NE(s.at(c.x, c.y + c.rows).attr, body);
        // The Ok button under the text.
        const unsigned lines = c.rows - 5;
        // For the four-line box this is row 7 + 4 + 3 = 14, column 20 + 20 - 1 = 39.
        EXPECT_EQ(s.row(c.y + lines + 3, c.x + c.cols / 2 - 3 + 2, 2), "Ok");
    }
    // Of twenty lines, 0-17 are shown.
    const screen_shot &last = shots.back();
    EXPECT_NE(last.row(2 + 1 + 17, 20, 40).find("line 17"), std::string::npos);
    for (unsigned row = 0; row < 25; row++) EXPECT_EQ(last.row(row).find("line 18"), std::string::npos) << row;
}

TEST_F(boxes_test, the_error_form_ok_is_a_cancel_item)
{
    // Both boxes get the same Enter, so the differing results come from the form alone.
    answer({key_enter_code});
    EXPECT_EQ(message_box("E", box_error_form, "text"), 0);
    answer({key_enter_code});
    EXPECT_EQ(message_box("I", box_info_form, "text"), 1);
}

TEST_F(boxes_test, lines_are_centred_and_the_screen_comes_back)
{
    const screen_shot before{std::vector<bios::cell>(screen_buffer().cells, screen_buffer().cells + 80 * 25), 80};
    error_box(nullptr, "%s\n%d", "abc", 12345);
    const screen_shot &s = shot();
    // 40 columns at 20: the text area is 34 cells from column 23.
    EXPECT_EQ(s.row(7, 20, 40).find("Error"), 17u);
    // Of the 34 cells "abc" leaves 31 free, 15 before it and 16 after: the odd cell goes to the
    // right.
    EXPECT_EQ(s.row(9, 23, 34), std::string(15, ' ') + "abc" + std::string(16, ' '));
    EXPECT_EQ(s.row(10, 23, 34), std::string(14, ' ') + "12345" + std::string(15, ' '));
    const cell_buffer now = screen_buffer();
    for (unsigned i = 0; i < 80 * 25; i++) ASSERT_EQ(now.cells[i].ch, before.cells[i].ch) << i;
}

TEST_F(boxes_test, the_reports_below_show_their_texts)
{
    kr_errno = e_noent;
    error_open_file("C:\\NO\\SUCH.TXT");
    const screen_shot &s = shot();
    std::string all;
    for (unsigned row = 0; row < 25; row++) all += s.row(row) + "\n";
    for (const char *text :
         {"Error open file", "Can't open the file:", "C:\\NO\\SUCH.TXT", "No such file or directory"})
        EXPECT_NE(all.find(text), std::string::npos) << text;

    shots.clear();
    // The percent signs must reach the screen as they are; taken as a format, %s would ask for an
    // argument that nobody passes.
    stream_reports.error_box(nullptr, "100% of it\n%s stays");
    all.clear();
    for (unsigned row = 0; row < 25; row++) all += shot().row(row) + "\n";
    EXPECT_NE(all.find("100% of it"), std::string::npos);
    EXPECT_NE(all.find("%s stays"), std::string::npos);
    EXPECT_NE(all.find("Error"), std::string::npos);
}

} // namespace
