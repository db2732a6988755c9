// Running editors with keys typed ahead: leaving and closing, switching,
// go to line, the reload questions and the title line's status.
#include <cstring>
#include <filesystem>

#include "editor_fixture.h"
#include "host_calls.h"
#include "screen.h"

namespace {

// BIOS key words: the scan code in the high byte, the character in the low one. Esc is scan 01h
// with 1Bh; the function, cursor and Alt keys here have no character, so their low byte is 0.
constexpr uint16_t k_esc = 0x011B, k_ctrl_x = 0x2D18, k_alt_x = 0x2D00, k_f1 = 0x3B00, k_f2 = 0x3C00, k_f6 = 0x4000,
                   k_ctrl_g = 0x2207, k_alt_r = 0x1300, k_down = 0x5000, k_end = 0x4F00;
// A typed character without a scan code. The step through uint8_t keeps a char above 7Fh from
// being sign-extended into the scan byte: E4h gives 00E4h, not FFE4h.
uint16_t ch(char c) { return uint8_t(c); }

// A whole run of keys is handled inside one editor_run call, so a test can't look at the screen in
// between. F1 serves as a probe: its help hook fires in the middle of the typed keys and copies
// the top row.
struct run_test : editor_test {
    std::vector<std::string> titles; // the title row at each F1
    void SetUp() override
    {
        editor_test::SetUp();
        hooks_on();
    }
    void hooks_on()
    {
        // The hook lambda captures nothing and reaches the fixture through this static. It is set
        // anew at each call, because every test has a fixture object of its own.
        static run_test *self;
        self = this;
        editor_hooks = editor_application_hooks{};
        editor_hooks.help = [](unsigned) {
            std::string row;
            for (unsigned x = 0; x < 80; x++) row += char(screen_get_char(x, 0));
            self->titles.push_back(row);
        };
    }
    void change_on_disk(const std::string &name, const std::string &bytes)
    {
        // The old time is read before the write and the new one set after it, since writing stamps
        // the file itself. Ten seconds more keep the change visible even where two quick writes
        // would get the same time.
        const auto before = std::filesystem::last_write_time(c.root + "/" + name);
        write(name, bytes);
        std::filesystem::last_write_time(c.root + "/" + name, before + std::chrono::seconds(10));
    }
};

TEST_F(run_test, esc_keeps_an_expanded_memory_editor_open_with_its_text)
{
    start(64);
    hooks_on();
    write("T.TXT", "abc\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({ch('x'), k_esc});
    EXPECT_EQ(editor_run(), k_esc);
    EXPECT_TRUE(questions.empty());
    ASSERT_EQ(editor_count(), 1u);
    EXPECT_EQ(line(*current_editor, 0), "xabc");
    EXPECT_TRUE(current_editor->flags & edit_modified);
    // The text was left with the cursor behind the x; End takes it to column 4, so y lands behind
    // the c.
    keys({k_end, ch('y'), k_f2, k_esc}); // shown again where it was left
    editor_run();
    EXPECT_EQ(read("T.TXT"), "xabcy\n");
}

TEST_F(run_test, esc_on_a_far_memory_editor_asks_to_save_a_changed_text_and_closes_it)
{
    for (int answer : {1, 0}) {
        start(0);
        hooks_on();
        write("T.TXT", "abc\n");
        ASSERT_NE(open("T.TXT"), nullptr);
        this->answer = answer;
        keys({ch('x'), k_esc});
        editor_run();
        EXPECT_EQ(questions, std::vector<std::string>{"save C:\\T.TXT"});
        EXPECT_EQ(editor_count(), 0u);
        EXPECT_EQ(read("T.TXT"), answer ? "xabc\n" : "abc\n");
        questions.clear();
    }
    // Unchanged, it closes without asking.
    write("T.TXT", "abc\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({k_esc});
    editor_run();
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(editor_count(), 0u);
}

TEST_F(run_test, ctrl_x_closes_one_editor_and_shows_the_next_alt_x_closes_all)
{
    start(64);
    hooks_on();
    // Eight pages for each of the three editors take 24 of the 64.
    block.editor_ems_pages = 8;
    write("A.TXT", "a\n");
    write("B.TXT", "b\n");
    write("C.TXT", "c\n");
    edit_object *a = open("A.TXT");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(open("B.TXT"), nullptr);
    ASSERT_NE(open("C.TXT"), nullptr);
    // Opening leaves the newest editor current, so the run is set back to A for F6 to lead to B.
    current_editor = a;
    keys({k_f6, k_ctrl_x, ch('z'), k_esc}); // to B, close it, type into C
    editor_run();
    ASSERT_EQ(editor_count(), 2u);
    EXPECT_EQ(line(*current_editor, 0), "zc");
    EXPECT_EQ(a->next, current_editor);
    answer = 0;
    keys({k_alt_x});
    EXPECT_EQ(editor_run(), k_alt_x);
    EXPECT_EQ(editor_count(), 0u);
    // Only C was changed; A goes without a question.
    EXPECT_EQ(questions, std::vector<std::string>{"save C:\\C.TXT"});
}

TEST_F(run_test, ctrl_g_goes_to_the_typed_line_index)
{
    start(64);
    hooks_on();
    write("T.TXT", "0\n1\n2\n3\n4\n5\n6\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    static std::string offered;
    editor_line_question = [](char *text, size_t room) {
        // The buffer comes filled with the current line, counted from 0: after one Down it is "1".
        // Answering "5" therefore leads to the sixth line.
        offered = text;
        std::strncpy(text, "5", room);
        return 1;
    };
    keys({k_down, k_ctrl_g, ch('x'), k_esc});
    editor_run();
    EXPECT_EQ(offered, "1");
    EXPECT_EQ(line(*current_editor, 5), "x5");
}

TEST_F(run_test, the_title_line_shows_the_name_the_position_and_the_changed_mark)
{
    start(64);
    hooks_on();
    block.editor_options = edit_use_menus;
    write("T.TXT", "abc\ndef\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({k_f1, k_down, ch('x'), ch('y'), ch('z'), k_f1, k_esc});
    editor_run();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].substr(0, 9), " C:\\T.TXT");
    // Columns count from 0 and lines from 1. The status fills the last 18 of the 80 cells, from 62
    // on.
    EXPECT_EQ(titles[0].substr(62), " col 0   ln 1     ");
    EXPECT_EQ(titles[1].substr(0, 1), "*");
    EXPECT_EQ(titles[1].substr(62), " col 3   ln 2     ");
}

TEST_F(run_test, a_file_changed_on_disk_under_a_changed_text_is_offered_for_reloading)
{
    for (int answer : {1, 0}) {
        start(64);
        hooks_on();
        this->answer = answer;
        write("T.TXT", "old\n");
        ASSERT_NE(open("T.TXT"), nullptr);
        // x marks the text, the F1 hook changes the file, and the check before y asks. After a Yes
        // the cursor is back at the start, giving "ynew"; after a No y follows the x, giving
        // "xyold".
        keys({ch('x'), k_f1, ch('y'), k_esc});
        // The change lands while the editor waits for F1: the check runs before each key.
        static run_test *self;
        self = this;
        editor_hooks.help = [](unsigned) { self->change_on_disk("T.TXT", "new\n"); };
        editor_run();
        EXPECT_EQ(questions, std::vector<std::string>{"reload"}); // once, not at every key
        EXPECT_EQ(line(*current_editor, 0), answer ? "ynew" : "xyold");
        questions.clear();
    }
}

TEST_F(run_test, alt_r_over_a_changed_text_asks_before_loading_again)
{
    for (int answer : {1, 0}) {
        start(64);
        hooks_on();
        this->answer = answer;
        write("T.TXT", "old\n");
        ASSERT_NE(open("T.TXT"), nullptr);
        keys({ch('x'), k_alt_r, k_esc});
        editor_run();
        EXPECT_EQ(questions, std::vector<std::string>{"overwrite"});
        EXPECT_EQ(line(*current_editor, 0), answer ? "old" : "xold");
        questions.clear();
    }
}

} // namespace

namespace {

TEST_F(run_test, a_text_whose_save_failed_on_closing_stays_open)
{
    start(0);
    hooks_on();
    write("T.TXT", "abc\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    answer = 1;
    host::fault_set(host::call_write, 1, ENOSPC, true);
    keys({ch('x'), k_esc, k_esc});
    // The first Esc: Yes, the save fails, the editor stays; the second: No.
    static run_test *self;
    self = this;
    editor_save_question = [](const char *) {
        self->questions.push_back("save");
        // The entry is pushed before the count, so size 1 means the first question.
        return self->questions.size() == 1 ? 1 : 0;
    };
    editor_run();
    host::fault_set(host::call_write, 0, 0);
    EXPECT_EQ(questions, (std::vector<std::string>{"save", "save"}));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(editor_count(), 0u);
    EXPECT_EQ(read("T.TXT"), "abc\n");
}

} // namespace

namespace {

TEST_F(run_test, new_options_with_another_tab_rule_load_the_file_again)
{
    start(64);
    hooks_on();
    block.editor_options = 0;
    write("T.TXT", "a\tb\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    EXPECT_EQ(line(*current_editor, 0), "a       b"); // blanks, and marked changed
    editor_hooks.options = [] { return int(edit_use_tabs); };
    answer = 0; // the changed text is not saved: nothing is loaded
    keys({0x6300, k_esc});
    editor_run();
    EXPECT_EQ(questions, std::vector<std::string>{"save C:\\T.TXT"});
    EXPECT_EQ(line(*current_editor, 0), "a       b");
    EXPECT_TRUE(current_editor->flags & edit_use_tabs);
    // Unchanged, the file comes in again with the new rule.
    current_editor->flags &= uint16_t(~(edit_modified | edit_use_tabs));
    keys({0x6600, k_esc});
    editor_run();
    // A tab kept in the slot is followed by fill characters up to its stop: one tab and six fills
    // cover columns 1 to 7, and b stands at column 8 as it did with blanks.
    EXPECT_EQ(line(*current_editor, 0), std::string("a\t") + std::string(6, '\x0B') + "b");
    EXPECT_FALSE(current_editor->flags & edit_modified);
}

TEST_F(run_test, f11_takes_the_title_line_away_and_back)
{
    start(64);
    hooks_on();
    block.editor_options = edit_use_menus;
    write("T.TXT", "abc\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({0x8500, k_f1, 0x320D, k_f1, k_esc});
    editor_run();
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].substr(0, 3), "abc"); // the text in the first row
    EXPECT_EQ(titles[1].substr(0, 9), " C:\\T.TXT");
    // With the title line back, the text starts one row lower.
    EXPECT_EQ(current_editor->y, 1);
}

} // namespace

namespace {

TEST_F(run_test, the_run_tells_whether_the_file_was_saved_meanwhile)
{
    start(64);
    hooks_on();
    write("T.TXT", "abc\n");
    // An age of 400 days keeps a fresh save from getting the time the file already had.
    const auto long_ago = std::filesystem::last_write_time(c.root + "/T.TXT") - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(c.root + "/T.TXT", long_ago);
    ASSERT_NE(open("T.TXT"), nullptr);
    // Starting at 1 shows that the run itself writes the 0 for a text changed but not saved.
    int32_t change = 1;
    keys({ch('x'), k_esc});
    editor_run(&change);
    EXPECT_EQ(change, 0);
    keys({k_f2, k_esc});
    editor_run(&change);
    EXPECT_NE(change, 0);
}

} // namespace
