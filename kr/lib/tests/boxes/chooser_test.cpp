// The file chooser on a scratch C:, driven by keys typed at each wait, with
// long names on and off; and the one-line box behind the zip password.
#include <cctype>
#include <string>

#include "boxes_fixture.h"
#include "zip.h"

namespace {

constexpr uint16_t k_down = 0x5000, k_tab = 0x0F09, k_home = 0x4700, k_del = 0x5300;

std::vector<uint16_t> typed(const std::string &s)
{
    std::vector<uint16_t> keys;
    for (char c : s) keys.push_back(uint16_t(uint8_t(c)));
    return keys;
}
// Home and enough Del keys to empty a field.
std::vector<uint16_t> cleared()
{
    std::vector<uint16_t> keys{k_home};
    keys.insert(keys.end(), 60, k_del);
    return keys;
}
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string upper(std::string s)
{
    for (char &c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}

struct chooser_test : boxes_test, testing::WithParamInterface<bool> {
    bool lfn() const override { return GetParam(); }
    void SetUp() override
    {
        boxes_test::SetUp();
        c.put("A/IN.TXT", "in");
        c.mkdirs("B");
        c.put("X.TXT", "x");
        c.put("Y.PAL", "y");
    }
    std::string choose(int mode, const char *mask, const char *dir)
    {
        const char *r = file_chooser(mode, mask, dir);
        return r ? upper(r) : "(none)";
    }
};

TEST_P(chooser_test, cells_show_directories_and_files_in_their_colours)
{
    answer({key_esc_code});
    EXPECT_EQ(choose(chooser_open, "*.*", "C:\\"), "(none)");
    const screen_shot &s = shot();
    // The dialog at (16, 2): the cells from column 31, rows 7-19.
    const uint8_t dir_fg = setup->palette.foreground[8] & 0x0F, file_fg = setup->palette.foreground[9] & 0x0F;
    std::vector<std::string> names;
    for (unsigned row = 7; row < 20; row++) {
        std::string name = s.row(row, 31, 28);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(upper(name));
    }
    std::string all;
    for (unsigned row = 0; row < 25; row++) all += s.row(row) + "\n";
    ASSERT_EQ(names[0], "..") << all;
    EXPECT_EQ(names[1], "A");
    EXPECT_EQ(names[2], "B");
    EXPECT_EQ(names[3], "X.TXT");
    EXPECT_EQ(names[4], "Y.PAL");
    EXPECT_EQ(names[5], "");
    EXPECT_EQ(s.at(31, 8).attr & 0x0F, dir_fg);
    EXPECT_EQ(s.at(31, 10).attr & 0x0F, file_fg);
}

TEST_P(chooser_test, directories_are_entered_and_left)
{
    // Down twice reaches the list's first cell; A is below "..".
    answer({k_down, k_down, k_down, key_enter_code}); // into A
    answer({key_enter_code});                         // ".." goes up, A selected
    answer({key_enter_code});                         // into A again
    answer({k_down, key_enter_code});                 // IN.TXT
    EXPECT_EQ(choose(chooser_open, "*.*", "C:\\"), "C:\\A\\IN.TXT");
}

TEST_P(chooser_test, a_mask_typed_in_the_name_field_reads_again)
{
    // "*.PAL" leaves one file; a name that exists ends the dialog.
    answer(cleared() + typed("*.PAL") + std::vector<uint16_t>{key_enter_code});
    answer(cleared() + typed("Y.PAL") + std::vector<uint16_t>{key_enter_code});
    EXPECT_EQ(choose(chooser_open, "*.*", "C:\\"), "C:\\Y.PAL");
    ASSERT_GE(shots.size(), 2u);
    // Directories stay; of the files only Y.PAL.
    std::string cells;
    for (unsigned row = 7; row < 20; row++) cells += upper(shots[1].row(row, 31, 28)) + "\n";
    EXPECT_NE(cells.find("Y.PAL"), std::string::npos) << cells;
    EXPECT_EQ(cells.find("X.TXT"), std::string::npos) << cells;
    EXPECT_NE(cells.find("A "), std::string::npos) << cells;
}

TEST_P(chooser_test, save_mode_adds_the_masks_extension)
{
    answer(cleared() + typed("colours") + std::vector<uint16_t>{key_enter_code});
    EXPECT_EQ(choose(0 | chooser_add_extension, "*.pal", "C:\\B"), "C:\\B\\COLOURS.PAL");
    EXPECT_NE(shot().row(2, 16, 47).find("Save"), std::string::npos);
    // A typed name that does not exist ends a save at once; Cancel gives none.
    answer(cleared() + typed("new.txt") + std::vector<uint16_t>{key_enter_code});
    EXPECT_EQ(choose(0, "*.*", "C:\\"), "C:\\NEW.TXT");
    answer({k_tab, k_tab, key_esc_code});
    EXPECT_EQ(choose(0, "*.*", "C:\\"), "(none)");
}

TEST_P(chooser_test, a_name_too_long_for_the_mask)
{
    const std::string long_name(40, 'q');
    // Without wild cards it is looked up (not there: the dialog goes on);
    // with them it is refused with a box.
    answer(cleared() + typed(long_name) + std::vector<uint16_t>{key_enter_code});
    answer(cleared() + typed(long_name + "*") + std::vector<uint16_t>{key_enter_code});
    answer({key_enter_code}); // the error box
    answer({key_esc_code});
    EXPECT_EQ(choose(chooser_open, "*.*", "C:\\"), "(none)");
    ASSERT_GE(shots.size(), 3u);
    std::string box;
    for (unsigned row = 0; row < 25; row++) box += shots[2].row(row) + "\n";
    EXPECT_NE(box.find("Filename too long"), std::string::npos) << box;
}

INSTANTIATE_TEST_SUITE_P(boxes, chooser_test, testing::Bool(),
                         [](const testing::TestParamInfo<bool> &i) { return i.param ? "long_names" : "short_names"; });

TEST_F(boxes_test, the_zip_password_is_asked_in_a_line_box)
{
    char password[80] = "old";
    answer(cleared() + typed("secret") + std::vector<uint16_t>{key_enter_code});
    EXPECT_EQ(zip_dialogs.password(password, sizeof password), 1);
    EXPECT_STREQ(password, "secret");
    std::string all;
    for (unsigned row = 0; row < 25; row++) all += shot().row(row) + "\n";
    EXPECT_NE(all.find("Enter password"), std::string::npos);
    answer({key_esc_code});
    EXPECT_EQ(zip_dialogs.password(password, sizeof password), 0);
}

} // namespace
