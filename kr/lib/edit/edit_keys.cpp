// Keys of the edit object: the clipboard and selection keys first, then the
// command table; any other key is typed. The loop runs the current object
// until an action says leave and hands that key back.
#include "edit.h"
#include "input.h"
#include "talmora/bios_data.h"

namespace {

// Carries a key from the input to an action on the current object in two stages. edit_move_key
// deals with the selection and returns 0 when it used the key up, or the key itself for
// edit_command_key to carry out. An action's result says whether to go on or to give the key to
// the caller. edit_line_loop repeats this until an action leaves, while editor_process_key does it
// once for a given object.
edit_object &obj() { return *current_edit; }
bool multi() { return edit_multi_line(obj()); }

bool shift_held() { return (bios::data().shift_flags & (bios::shift_left | bios::shift_right)) != 0; }

struct position {
    unsigned line, column;
    bool operator<(const position &p) const { return line < p.line || (line == p.line && column < p.column); }
    bool operator==(const position &p) const { return line == p.line && column == p.column; }
};

position cursor_position() { return {edit_line_index(), edit_text_column()}; }
position block_start() { return {obj().block_start_line, obj().block_start_column}; }
position block_end() { return {obj().block_end_line, obj().block_end_column}; }
void set_start(position p)
{
    obj().block_start_line = uint16_t(p.line);
    obj().block_start_column = uint16_t(p.column);
}
void set_end(position p)
{
    obj().block_end_line = uint16_t(p.line);
    obj().block_end_column = uint16_t(p.column);
}

// A move with Shift: the block's end that the cursor stood on follows it,
// and the ends change places when the cursor passes the other one.
void shift_move(uint16_t key)
{
    // Taken before the move, since afterwards it can no longer be told which end the cursor held.
    const position before = cursor_position();
    const bool at_start = !edit_block_empty() && before == block_start();
    // A move that was refused or wants to leave does not change the block.
    if (edit_command_key(key) != edit_done) return;
    const position now = cursor_position();
    if (at_start) {
        // With block 3 to 7 and the cursor at 3, a move to column 10 passes the end and gives 7 to
        // 10.
        if (block_end() < now) {
            set_start(block_end());
            set_end(now);
        } else {
            set_start(now);
        }
    } else if (now < block_start()) {
        // With the cursor at the end of block 3 to 7, Home goes to column 0 and gives 0 to 3.
        set_end(block_start());
        set_start(now);
    } else {
        set_end(now);
    }
}

bool selection_key(uint16_t key)
{
    switch (key) {
    case key_home:
    case key_left:
    case key_right:
    case key_end: return true;
    case key_up:
    case key_down:
    case key_pgup:
    case key_pgdn: return multi();
    default: return false;
    }
}

// In a field the action is not run and the key goes back to the caller. In the editor the line
// loses its trailing blanks before the cursor leaves it, since edit_pad_to_cursor may have added
// some.
int line_action(int (*action)())
{
    if (!multi()) return edit_leave;
    edit_strip_current();
    return action();
}

int page_up()
{
    edit_object &o = obj();
    const unsigned rows = o.rows ? o.rows : 1u;
    if (o.top_line >= rows) {
        o.top_line = uint16_t(o.top_line - rows);
    } else {
        o.top_line = 0;
        o.cursor_row = 0;
    }
    return edit_done;
}

int page_down()
{
    edit_object &o = obj();
    const unsigned rows = o.rows ? o.rows : 1u;
    if (unsigned(o.top_line) + 2 * rows < o.line_count)
        o.top_line = uint16_t(o.top_line + rows);
    else
        edit_cursor_to_line(o.line_count - 1u);
    return edit_done;
}

int text_start()
{
    obj().top_line = 0;
    obj().cursor_row = 0;
    return edit_done;
}

int text_end()
{
    edit_cursor_to_line(obj().line_count - 1u);
    return edit_done;
}

int window_top()
{
    obj().cursor_row = 0;
    return edit_done;
}

int window_bottom()
{
    edit_object &o = obj();
    const unsigned rows = o.rows ? o.rows : 1u, last = o.line_count ? o.line_count - 1u : 0;
    unsigned row = rows - 1;
    if (o.top_line + row > last) row = last >= o.top_line ? last - o.top_line : 0;
    o.cursor_row = uint16_t(row);
    return edit_done;
}

int scroll_down()
{
    if (obj().top_line) obj().top_line--;
    return edit_done;
}

int scroll_up()
{
    // The cursor keeps its row, so its line advances with the top line; the test on the cursor's
    // line stops it from passing the last one.
    if (edit_line_index() + 1u < obj().line_count) obj().top_line++;
    return edit_done;
}

} // namespace

uint16_t edit_move_key(uint16_t key)
{
    // An empty block may still lie where the cursor was earlier. Moving it to the cursor makes
    // that the fixed end for a Shift move.
    if (edit_block_empty()) edit_block_reset();
    switch (key) {
    case key_ctrl_ins:
    case key_ctrl_c: edit_block_copy(false); return 0;
    case key_ctrl_v: edit_paste(); return 0;
    case key_ctrl_x:
    case key_ctrl_del: edit_block_copy(true); return 0;
    default: break;
    }
    if (!shift_held()) {
        if (key == key_del && !edit_block_empty()) {
            edit_block_delete();
            return 0;
        }
    } else {
        if (key == key_ins) {
            edit_paste();
            return 0;
        }
        if (key == key_del) {
            edit_block_copy(true);
            return 0;
        }
        if (selection_key(key)) {
            shift_move(key);
            return 0;
        }
    }
    // These keys leave the selected text in place and just drop the selection. Keys with a zero
    // low byte carry no character to put in its place.
    const bool collapse_only = key == key_esc || key == key_mouse || key == key_backspace || key == key_enter
        || key == key_pad_enter || (key & 0xFF) == 0;
    // A typed character replaces the selection: X over the "CD" of "ABCDEF" gives "ABXEF". Tab in
    // a field is spared, because there it leaves the field.
    if (!collapse_only && !(key == key_tab && !multi())) edit_block_delete();
    edit_block_reset();
    return key;
}

// Returns edit_done, edit_leave or edit_refused. Keys that mean something only in a multi-line
// text, such as Enter and Tab, return edit_leave in a field.
int edit_command_key(uint16_t key)
{
    switch (key) {
    case 0x0000: return edit_done;
    case key_esc: return edit_leave;
    case key_left: return edit_cursor_left();
    case key_right: return edit_cursor_right();
    case key_home: edit_cursor_home(); return edit_done;
    case key_end: edit_cursor_to_end(); return edit_done;
    case key_backspace: return edit_backspace();
    case key_tab: return multi() ? edit_type_tab() : edit_leave;
    case key_del: return edit_delete_char();
    case key_mouse: return edit_mouse_click();
    case 0x7400: return edit_word_right();
    case 0x7300: return edit_word_left();
    case key_enter:
    case key_pad_enter: return multi() ? edit_enter() : edit_leave;
    case key_up: return edit_line_up();
    case key_down: return edit_line_down();
    case key_pgup: return line_action(page_up);
    case key_pgdn: return line_action(page_down);
    case 0x8400: return line_action(text_start);
    case 0x7600: return line_action(text_end);
    case 0x7700: return line_action(window_top);
    case 0x7500: return line_action(window_bottom);
    case 0x8D00: return line_action(scroll_down);
    case 0x9100: return line_action(scroll_up);
    default: return edit_type_char(uint8_t(key));
    }
}

uint16_t edit_line_loop()
{
    uint16_t key;
    for (;;) {
        // The last action may have put the cursor behind the text, so the line is filled up before
        // it is painted.
        edit_pad_to_cursor();
        edit_paint();
        key = edit_move_key(read_input_event());
        // A refused key is dropped and the loop goes on, as after a finished one.
        if (key && edit_command_key(key) == edit_leave) break;
    }
    // Refreshes the length, so the caller finds it right for the final text.
    edit_current_line();
    return key;
}

uint16_t editor_process_key(edit_object &o, uint16_t key)
{
    // The caller's object is put back before returning, so a field that was being edited stays
    // current.
    edit_object *const saved = current_edit;
    current_edit = &o;
    edit_pad_to_cursor();
    edit_paint();
    // A key of 0 asks this routine to read one itself.
    if (!key) key = read_input_event();
    key = edit_move_key(key);
    const int result = key ? edit_command_key(key) : edit_done;
    edit_pad_to_cursor();
    edit_paint();
    current_edit = saved;
    // Nonzero hands the key back for the caller to act on; 0 means that it was dealt with here,
    // even if refused.
    return result == edit_leave ? key : 0;
}
