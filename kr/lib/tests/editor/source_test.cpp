// An editor's lines read through INPUT: from the cursor on, across lines,
// backwards, and from the start again.
#include <string>

#include "editor_fixture.h"
#include "stream.h"

namespace {

using source_test = editor_test;

std::string read_all()
{
    std::string s;
    for (int c; (c = stream_getc()) >= 0;) s += char(c);
    return s;
}

TEST_F(source_test, the_lines_from_the_cursor_to_the_end_then_back_and_from_the_start)
{
    start(64);
    block.editor_options = 0;
    write("T.TXT", "alpha\nbeta\ngamma");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr);
    current_edit = o;
    edit_cursor_to_line(1);
    edit_set_text_column(2);
    ASSERT_EQ(editor_stream_open(*o, 0x05), 0);
    EXPECT_EQ(INPUT.flags & 0x0F, 0x05);
    EXPECT_TRUE(INPUT.flags & stream_edit_source);
    EXPECT_EQ(read_all(), "ta\ngamma");
    // Backwards from the end, across the line feed into the line before.
    std::string back;
    for (int i = 0; i < 8; i++) back.insert(back.begin(), char(stream_getc_back()));
    EXPECT_EQ(back, "ta\ngamma");
    EXPECT_EQ(INPUT.line_size, 2); // the line read last is line 1
    ASSERT_TRUE(input_seek(0, 0));
    EXPECT_EQ(read_all(), "alpha\nbeta\ngamma");
    // Positions from the cursor: 1 is the cursor itself, 2 a byte behind it.
    EXPECT_EQ(INPUT.crc, 1u);
    ASSERT_TRUE(input_seek(1, 0));
    EXPECT_EQ(read_all(), "ta\ngamma");
    ASSERT_TRUE(input_seek(4, 0));
    EXPECT_EQ(read_all(), "gamma");
    editor_stream_close();
}

TEST_F(source_test, a_cursor_behind_the_text_reads_from_its_end)
{
    start(64);
    write("T.TXT", "one\ntwo\n");
    edit_object *o = open("T.TXT");
    ASSERT_NE(o, nullptr);
    current_edit = o;
    o->cursor_row = 5; // below the last line
    ASSERT_EQ(editor_stream_open(*o, 0), 0);
    EXPECT_EQ(read_all(), "");
    ASSERT_TRUE(input_seek(0, 0));
    EXPECT_EQ(read_all(), "one\ntwo\n");
    editor_stream_close();
}

} // namespace
