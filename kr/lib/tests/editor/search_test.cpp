// Searching and replacing in an editor's lines: the search dialog, the
// repeated search, the word at the cursor, and replace with each answer
// of its question, all with keys typed ahead.
#include <cstring>

#include "editor_fixture.h"
#include "search.h"

namespace {

constexpr uint16_t k_esc = 0x011B, k_enter = 0x1C0D, k_f3 = 0x3D00, k_f4 = 0x3E00, k_ctrl_l = 0x260C, k_alt_s = 0x1F00,
                   k_tab = 0x0F09, k_right = 0x4D00;
uint16_t ch(char c) { return uint8_t(c); }

struct search_test : editor_test {
    void SetUp() override
    {
        start(64);
        block.editor_options = 0;
        search_string[0] = 0;
        search_info_box = [](const char *, const char *text) { now_boxes().push_back(text); };
    }
    static std::vector<std::string> &now_boxes()
    {
        static std::vector<std::string> b;
        return b;
    }
    void type(const char *s)
    {
        for (; *s; s++) keys({ch(*s)});
    }
    // Where the cursor is when the run ends, as line:column.
    std::string cursor()
    {
        current_edit = current_editor;
        return std::to_string(edit_line_index()) + ":" + std::to_string(edit_text_column());
    }
};

TEST_F(search_test, f3_finds_the_typed_string_and_ctrl_l_the_next_one)
{
    write("T.TXT", "one two\nthree two\nTWO\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({k_f3});
    type("two");
    keys({k_enter, k_esc});
    editor_run();
    EXPECT_EQ(cursor(), "0:4");
    keys({k_ctrl_l, k_esc});
    editor_run();
    EXPECT_EQ(cursor(), "1:6");
    keys({k_ctrl_l, k_esc}); // without case: the capitals too
    editor_run();
    EXPECT_EQ(cursor(), "2:0");
    now_boxes().clear();
    keys({k_ctrl_l, k_esc});
    editor_run();
    EXPECT_EQ(cursor(), "2:0");
    EXPECT_EQ(now_boxes(), std::vector<std::string>{"Search string not found: 'two'"});
}

TEST_F(search_test, alt_s_searches_the_word_at_the_cursor)
{
    write("T.TXT", "call foo_1(x)\nfoo_1 = 2\n");
    ASSERT_NE(open("T.TXT"), nullptr);
    keys({k_right, k_right, k_right, k_right, k_right, k_right, k_alt_s, k_enter, k_esc});
    editor_run();
    EXPECT_STREQ(search_string, "foo_1");
    EXPECT_EQ(cursor(), "0:5"); // the dialog's default: the entire text
    keys({k_ctrl_l, k_esc});
    editor_run();
    EXPECT_EQ(cursor(), "1:0");
}

TEST_F(search_test, replace_with_each_answer_of_the_question)
{
    struct sample {
        std::vector<uint16_t> answers;
        const char *text;
    };
    // Three matches; the answers come as hotkeys: Yes, No, Change All, Cancel.
    const sample samples[] = {
        {{ch('y'), ch('y'), ch('y')}, "b-b-b\n"},
        {{ch('n'), ch('y'), ch('n')}, "a-b-a\n"},
        {{ch('n'), ch('h')}, "a-b-b\n"},
        {{ch('y'), ch('c')}, "b-a-a\n"},
    };
    bool first = true;
    for (const sample &s : samples) {
        SetUp();
        write("T.TXT", "a-a-a\n");
        ASSERT_NE(open("T.TXT"), nullptr);
        // Text to find, Tab, new text (kept from the first time on); the
        // prompt box stays ticked, from the cursor.
        keys({k_f4});
        type("a");
        if (first) {
            keys({k_tab});
            type("b");
        }
        first = false;
        keys({k_enter});
        for (uint16_t a : s.answers) keys({a});
        keys({k_esc});
        ASSERT_EQ(editor_run(), k_esc);
        ASSERT_EQ(editor_save(*current_editor), 0);
        EXPECT_EQ(read("T.TXT"), s.text);
        editor_close_all();
    }
}

} // namespace
