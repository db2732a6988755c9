// Loading and saving: what comes back out of an editor that was not
// edited, line ends and tabs, long lines, backups, and saves that fail.
#include <cstring>

#include "dos_layer.h"
#include "editor_fixture.h"
#include "host_calls.h"

namespace {

using file_test = editor_test;

// Round trip through a load and a save with nothing typed in between. Each sample gets a machine
// of its own, so an option or an open editor from one does not carry over into the next.
TEST_F(file_test, a_text_not_edited_saves_back_byte_for_byte)
{
    struct sample {
        const char *what;
        std::string bytes;
        uint16_t options;
        bool crlf;
    };
    const sample samples[] = {
        {"line feeds", "one\ntwo\n\nfour\n", 0, false},
        {"carriage returns", "one\r\ntwo\r\n\r\nfour\r\n", 0, true},
        {"no final line end", "one\ntwo", 0, false},
        {"empty", "", 0, false},
        {"tabs kept as tabs", "a\tb\n\tc\td\n", edit_use_tabs, false},
    };
    for (const sample &s : samples) {
        SCOPED_TRACE(s.what);
        start(0);
        block.editor_options = s.options; // no optimal fill, no backups
        write("T.TXT", s.bytes);
        edit_object *o = open("T.TXT");
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(o->flags & edit_modified);
        // The load keeps the kind of line end in edit_crlf, and the save has to give it back; a
        // text without carriage returns, the empty one too, leaves the flag clear.
        EXPECT_EQ((o->flags & edit_crlf) != 0, s.crlf);
        ASSERT_EQ(editor_save(*o), 0);
        EXPECT_EQ(read("T.TXT"), s.bytes);
        EXPECT_FALSE(exists("T.$$$"));
        EXPECT_TRUE(boxes.empty());
        editor_close_all();
    }
}

TEST_F(file_test, tabs_without_the_tab_character_become_blanks_and_mark_the_text)
{
    block.editor_options = 0;
    write("T.TXT", "a\tb\n");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->flags & edit_modified);
    // The tab stands at column 1 and reaches to column 8, so it becomes seven blanks. The text now
    // differs from the file, which is why the load alone already sets edit_modified.
    EXPECT_EQ(line(*o, 0), "a       b");
    ASSERT_EQ(editor_save(*o), 0);
    EXPECT_EQ(read("T.TXT"), "a       b\n");
    EXPECT_FALSE(o->flags & edit_modified);
}

TEST_F(file_test, a_line_longer_than_a_slot_is_split_without_losing_a_byte)
{
    block.editor_options = 0;
    block.editor_slot_exponent = 0; // 128-byte slots: 127 characters a line
    std::string longer(200, 'x');
    // Running letters instead of one repeated x make a byte lost or doubled at the cut show up:
    // the first piece ends in 'w' at 126 and the second starts with 'x' at 127.
    for (size_t i = 0; i < longer.size(); i++) longer[i] = char('a' + i % 26);
    write("T.TXT", longer + "\nend\n");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(line(*o, 0), longer.substr(0, 127));
    EXPECT_EQ(line(*o, 1), longer.substr(127));
    EXPECT_EQ(line(*o, 2), "end");
    // Two pieces of 127 and 73 characters, then "end", then the empty line behind the last line
    // feed.
    EXPECT_EQ(o->line_count, 4);
    EXPECT_TRUE(o->flags & edit_modified);
    EXPECT_EQ(boxes, std::vector<std::string>{"Line too long, was truncated"});
}

TEST_F(file_test, a_save_with_backups_leaves_the_old_text_in_the_bak_file)
{
    block.editor_options = edit_backup;
    write("T.TXT", "old\n");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr);
    // edit_line_address takes only a line index and works on current_edit, so this has to come
    // first.
    current_edit = o;
    std::strcpy(edit_line_address(0), "new");
    // Writing into the slot directly goes past the key handling, so the flag has to be set by
    // hand.
    o->flags |= edit_modified;
    ASSERT_EQ(editor_save(*o), 0);
    EXPECT_EQ(read("T.TXT"), "new\n");
    EXPECT_EQ(read("T.bak"), "old\n");
    EXPECT_FALSE(o->flags & edit_modified);
}

TEST_F(file_test, a_file_named_like_the_temporary_file_saves_through_another_name)
{
    block.editor_options = 0;
    write("T.$$$", "old\n");
    edit_object *o = open("T.$$$");
    ASSERT_NE(o, nullptr);
    current_edit = o;
    std::strcpy(edit_line_address(0), "new");
    // edit_modified is still clear here, so the save has to write the text whatever the flag says.
    ASSERT_EQ(editor_save(*o), 0);
    EXPECT_EQ(read("T.$$$"), "new\n");
    EXPECT_FALSE(exists("T.$$1"));
}

TEST_F(file_test, a_save_that_cannot_write_leaves_the_file_as_it_was)
{
    // The first write fails (the disk is full when the buffer goes out); a
    // text larger than the buffer fails in the middle instead.
    for (const std::string &text : {std::string("short\n"), std::string(6000, 'y') + "\n" + std::string(50, 'z')}) {
        start(0);
        block.editor_options = 0;
        block.editor_slot_exponent = 3;
        write("T.TXT", "old\n");
        edit_object *o = open("T.TXT");
        ASSERT_NE(o, nullptr);
        current_edit = o;
        std::strncpy(edit_line_address(0), text.c_str(), 1000);
        o->flags |= edit_modified;
        host::fault_set(host::call_write, 1, ENOSPC, true);
        EXPECT_LT(editor_save(*o), 0);
        // The fault is lifted before the next round has to write its own T.TXT.
        host::fault_set(host::call_write, 0, 0);
        EXPECT_EQ(read("T.TXT"), "old\n");
        EXPECT_FALSE(exists("T.$$$"));
        // A failed save must leave the text marked, or closing the editor later would drop it
        // without a question.
        EXPECT_TRUE(o->flags & edit_modified);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("T.TXT"), std::string::npos) << boxes[0];
        boxes.clear();
        editor_close_all();
    }
}

TEST_F(file_test, a_missing_file_is_reported_and_gives_no_editor)
{
    EXPECT_EQ(open("NONE.TXT"), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("NONE.TXT"), std::string::npos);
    EXPECT_EQ(current_editor, nullptr);
}

} // namespace
