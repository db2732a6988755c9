// "Select disk" and "Drive not ready" as they open: size, place, buttons, texts.
#include "drives.h"
#include "lists_fixture.h"

namespace {

// Loads both dialogs without running them, then checks the object and the cell buffer that come
// back. One helper mounts a chosen number of drives and another turns a row of cells into a string
// to search. Drive numbers count from 0 for A:, and the dialogs are closed by the test that loaded
// them.
struct drive_dialogs : lists_test {
    // Drives C: and the letters after it, all on C:'s directory.
    void drives(int count)
    {
        std::string more;
        // For a count of 3 this gives D and E joined by a semicolon; k starts at 1 because mount
        // puts C: in front itself.
        for (int k = 1; k < count; ++k) more += std::string(more.empty() ? "" : ";") + char('C' + k) + "=" + c.root;
        mount(more);
    }
    static std::string row_text(const dialog_object &d, unsigned row)
    {
        std::string s;
        const bios::cell *cells = dialog_buffer(d);
        for (unsigned x = 0; x < d.rect.cols; ++x) s += char(cells[row * d.rect.cols + x].ch);
        return s;
    }
};

TEST_P(drive_dialogs, select_disk_is_centred_with_a_button_a_drive)
{
    drives(3);
    set_current_drive(3);
    std::vector<uint8_t> bytes;
    dialog_template t{};
    dialog_object *d = select_disk_load("Select disk", bytes, t);
    ASSERT_NE(d, nullptr);
    // Three buttons at a pitch of 7 plus 7 more columns make 28, and (80 - 28) / 2 puts the left
    // edge at 26.
    EXPECT_EQ(d->rect.cols, 28);
    EXPECT_EQ(d->rect.rows, 5);
    EXPECT_EQ(d->rect.x, 26);
    EXPECT_EQ(d->rect.y, 9);
    ASSERT_EQ(d->count, 3);
    const dialog_item *items = dialog_items(*d);
    for (unsigned k = 0; k < 3; ++k) {
        EXPECT_EQ(items[k].hotkey, 'C' + k);
        EXPECT_EQ(items[k].rect.x, 4 + 7 * k);
        EXPECT_EQ(items[k].rect.y, 2);
        EXPECT_EQ(items[k].rect.cols, 5);
    }
    EXPECT_EQ(d->current, 1); // D:, the current drive
    EXPECT_NE(row_text(*d, 0).find("Select disk"), std::string::npos);
    // A letter sits 2 columns into its button, so C at x 4 shows in column 6; the half block in
    // column 9 falls just past the 5-column button.
    EXPECT_EQ(row_text(*d, 2), "      C  \xDC   D  \xDC   E  \xDC    ");
    dialog_close(d);
    // A pending critical error puts the choice on A:, or on the first drive there is.
    critical_error.code = 2;
    d = select_disk_load("Select disk", bytes, t);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->current, 0);
    dialog_close(d);
    // The error record is global, so it is reset before another test loads the dialog.
    critical_error = critical_error_record{};
}

TEST_P(drive_dialogs, nine_drives_take_two_rows)
{
    drives(9);
    std::vector<uint8_t> bytes;
    dialog_template t{};
    dialog_object *d = select_disk_load("Select disk", bytes, t);
    ASSERT_NE(d, nullptr);
    // A row holds eight buttons: 8 * 7 + 7 = 63 columns. The ninth drive, K:, wraps to x 4 two
    // lines further down.
    EXPECT_EQ(d->rect.cols, 63);
    EXPECT_EQ(d->rect.rows, 7);
    EXPECT_EQ(d->rect.x, 8);
    ASSERT_EQ(d->count, 9);
    const dialog_item *items = dialog_items(*d);
    EXPECT_EQ(items[7].rect.x, 4 + 7 * 7);
    EXPECT_EQ(items[7].rect.y, 2);
    EXPECT_EQ(items[8].rect.x, 4);
    EXPECT_EQ(items[8].rect.y, 4);
    EXPECT_EQ(items[8].hotkey, 'K');
    dialog_close(d);
}

TEST_P(drive_dialogs, drive_not_ready_names_the_drive_and_the_error)
{
    // The message in row 4 comes from kr_errno, so it is set before the load.
    kr_errno = e_noent;
    dialog_object *d = drive_not_ready_load(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(row_text(*d, 0).find("Drive not ready"), 10u);
    EXPECT_NE(row_text(*d, 2).find("Unable to read drive A:"), std::string::npos) << row_text(*d, 2);
    EXPECT_NE(row_text(*d, 4).find("No such file or directory"), std::string::npos) << row_text(*d, 4);
    ASSERT_EQ(d->count, 2);
    EXPECT_EQ(dialog_items(*d)[0].hotkey, 'T');
    EXPECT_EQ(dialog_items(*d)[1].hotkey, 'C');
    dialog_close(d);
}

INSTANTIATE_TEST_SUITE_P(lists, drive_dialogs, testing::Bool(), lfn_name);

} // namespace
