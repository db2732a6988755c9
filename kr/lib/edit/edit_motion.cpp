// Cursor moves of the edit object: along the line, by words, between lines
// and pages, and to where the mouse points.
#include "edit.h"
#include "input.h"
#include "text.h"

namespace {

// Moves the cursor of current_edit by changing numbers: top_line and cursor_row pick the line,
// first_column and cursor_column the column, so a step either moves the cursor in the area or
// scrolls the text under it. Moves that depend on the text's end call edit_current_line first,
// since it brings o.length up to date. The results tell the caller whether the key was handled,
// refused, or is to leave the object. Nothing here paints the lines; the mouse click alone places
// the screen cursor itself.
edit_object &obj() { return *current_edit; }
bool multi() { return edit_multi_line(obj()); }
bool word_char(char c) { return char_is_identifier(uint8_t(c)); }
unsigned area_rows() { return obj().rows ? obj().rows : 1u; }

} // namespace

unsigned edit_text_column() { return unsigned(obj().first_column) + obj().cursor_column; }

// A column in view changes cursor_column alone. One to the left scrolls back to 0 if that brings
// it into view, else it becomes the first column shown. One to the right lands on the right edge:
// with 20 columns, column 25 gives first_column 6 and cursor_column 19.
void edit_set_text_column(unsigned column)
{
    edit_object &o = obj();
    const unsigned columns = o.columns ? o.columns : 1u;
    if (column >= o.first_column && column < unsigned(o.first_column) + columns) {
        o.cursor_column = uint16_t(column - o.first_column);
    } else if (column < o.first_column) {
        o.first_column = uint16_t(column < columns ? 0 : column);
        o.cursor_column = uint16_t(column - o.first_column);
    } else {
        o.first_column = uint16_t(column - (columns - 1));
        o.cursor_column = uint16_t(columns - 1);
    }
}

int edit_cursor_left()
{
    edit_object &o = obj();
    if (edit_text_column() == 0) return edit_refused; // no beep at the line start
    if (o.cursor_column)
        o.cursor_column--;
    else
        o.first_column--;
    return edit_done;
}

int edit_cursor_right()
{
    edit_object &o = obj();
    const unsigned column = edit_text_column();
    if (multi()) {
        // The cursor may stand behind the text, up to the line's last byte.
        if (column >= o.line_size - 1u) return edit_done;
        if (o.cursor_column + 1u < o.columns)
            o.cursor_column++;
        else
            o.first_column++;
        return edit_done;
    }
    edit_current_line();
    if (column < o.length && o.cursor_column + 1u < o.columns) {
        o.cursor_column++;
    } else if (o.length >= o.first_column && o.length - o.first_column >= o.columns) {
        // A field scrolls until the place behind its last character is in view: length 10 in 5
        // columns stops at first_column 6, cursor_column 4, and the next step is refused.
        o.first_column++;
    } else {
        beep(9, 1);
        return edit_refused;
    }
    return edit_done;
}

void edit_cursor_home()
{
    edit_strip_current();
    obj().cursor_column = 0;
    obj().first_column = 0;
}

void edit_cursor_to_end()
{
    edit_object &o = obj();
    // Stripping comes first so that the end is measured without trailing blanks.
    edit_strip_current();
    edit_current_line();
    const unsigned length = o.length, columns = o.columns ? o.columns : 1u;
    unsigned cursor = length < columns - 1 ? length : columns - 1;
    unsigned first = length + 1 > columns ? length + 1 - columns : 0;
    if (first + cursor > length && first) first--;
    o.cursor_column = uint16_t(cursor);
    o.first_column = uint16_t(first);
}

int edit_word_right()
{
    edit_object &o = obj();
    const char *line = edit_current_line();
    if (!line) return edit_done;
    unsigned i = edit_text_column();
    while (i < o.length && word_char(line[i])) i++;
    while (i < o.length && !word_char(line[i])) i++;
    // With no further word on the line the cursor goes behind the text, not to the next line.
    if (i >= o.length) {
        edit_cursor_to_end();
        return edit_done;
    }
    const unsigned columns = o.columns ? o.columns : 1u;
    if (i - o.first_column < columns) {
        o.cursor_column = uint16_t(i - o.first_column);
    } else {
        o.first_column = uint16_t(o.first_column + (i - o.first_column) - (columns - 1));
        o.cursor_column = uint16_t(columns - 1);
    }
    return edit_done;
}

int edit_word_left()
{
    edit_object &o = obj();
    const char *line = edit_current_line();
    unsigned i = edit_text_column();
    if (!line || i == 0) {
        edit_cursor_home();
        return edit_done;
    }
    // The cursor may stand behind the text, so the scan back starts no later than its end.
    if (i > o.length) i = o.length;
    while (i > 0 && !word_char(line[i - 1])) i--;
    while (i > 0 && word_char(line[i - 1])) i--;
    if (i == 0) {
        edit_cursor_home();
    } else if (i < o.columns) {
        o.first_column = 0;
        o.cursor_column = uint16_t(i);
    } else {
        if (o.cursor_column > i) o.cursor_column = 0;
        // The cursor keeps its screen column and the text scrolls: a word at 30 with cursor_column
        // 12 gives first_column 18.
        o.first_column = uint16_t(i - o.cursor_column);
    }
    return edit_done;
}

int edit_line_up()
{
    edit_object &o = obj();
    if (!multi()) return edit_leave;
    // This strips the line under the cursor, so it must run before the row changes.
    edit_strip_current();
    if (o.cursor_row)
        o.cursor_row--;
    else if (o.top_line)
        o.top_line--;
    return edit_done;
}

int edit_line_down()
{
    edit_object &o = obj();
    if (!multi()) return edit_leave;
    edit_strip_current();
    const unsigned next = edit_line_index() + 1;
    if (next >= o.capacity) return edit_leave;
    // Free slots behind the last line are not entered: the key counts as handled and the cursor
    // stays.
    if (next >= o.line_count) return edit_done;
    if (o.cursor_row + 1u < area_rows())
        o.cursor_row++;
    else
        o.top_line++;
    return edit_done;
}

int edit_mouse_click()
{
    edit_object &o = obj();
    const unsigned column = get_mouse_column(), row = get_mouse_row();
    if (column < o.x || column >= unsigned(o.x) + o.columns || row < o.y || row >= unsigned(o.y) + area_rows())
        return edit_leave;
    if (multi()) {
        edit_strip_current();
        unsigned r = row - o.y;
        const unsigned last = o.line_count ? o.line_count - 1u : 0;
        // A click below the text goes to the last line: top_line 10, 12 lines and r 5 give r 1.
        if (o.top_line + r > last) r = last >= o.top_line ? last - o.top_line : 0;
        o.cursor_row = uint16_t(r);
    }
    // The length must be read after the row is set, as the column is limited by the clicked line's
    // text.
    edit_current_line();
    const unsigned shown = o.length > o.first_column ? o.length - o.first_column : 0;
    const unsigned c = column - o.x;
    o.cursor_column = uint16_t(c < shown ? c : shown);
    if (o.cursor_column >= o.columns) o.cursor_column = uint16_t(o.columns - 1);
    edit_place_cursor();
    wait_mouse_release();
    return edit_done;
}
