// The line editor's keys. The screen position of every character follows
// from the start position; whenever the screen scrolls under the line
// (the cursor lands higher than the text says it should) the start row
// moves up with it.
#include <cstring>
#include <string>

#include "console_keys.h"
#include "context_store.h"
#include "input_loop.h"
#include "line_editor.h"
#include "talmora/bios.h"
#include "loop_state.h"

int line_start_column = 1, line_start_row = 1;

namespace {

struct edit_state {
    char *line;
    size_t size;   // the buffer; the line holds at most size - 2 characters
    size_t length; // characters in the line
    size_t cursor; // 0: before the first character
    int history;   // 0 the new line, -1 the newest entry, ...
    bool insert;
    std::string template_line;
};

size_t room(const edit_state &e) { return e.size >= 2 ? e.size - 2 : 0; }

void take_start()
{
    line_start_column = screen_column();
    line_start_row = screen_row();
}

// The screen cell of the character at index i.
void goto_index(size_t i)
{
    int columns = screen_columns();
    size_t cell = size_t(line_start_column - 1) + i;
    screen_goto(int(cell % columns) + 1, line_start_row + int(cell / columns));
}

// After text was written up to index i: a cursor above that cell means the
// screen scrolled that many rows.
void follow_scroll(size_t i)
{
    int columns = screen_columns();
    int expected = line_start_row + int((size_t(line_start_column - 1) + i) / columns);
    if (expected > screen_row()) line_start_row -= expected - screen_row();
}

// Writes the line from index from to its end and blanks more cells behind
// it, then puts the cursor back in place.
void redraw_from(edit_state &e, size_t from, size_t blanks = 0)
{
    goto_index(from);
    std::string text(e.line + from, e.length - from);
    text.append(blanks, ' ');
    out_text(text.c_str());
    follow_scroll(e.length + blanks);
    goto_index(e.cursor);
}

void blank_line(edit_state &e)
{
    clear_input_line(e.line, e.size, line_start_column, line_start_row);
    e.length = e.cursor = 0;
}

// The line becomes text (cut to the line's room, with a beep when cut).
void replace_line(edit_state &e, const std::string &text)
{
    size_t old_length = e.length;
    size_t n = text.size() > room(e) ? room(e) : text.size();
    std::memset(e.line, 0, e.size);
    std::memcpy(e.line, text.data(), n);
    e.length = e.cursor = n;
    redraw_from(e, 0, old_length > n ? old_length - n : 0);
    if (n < text.size()) shell_beep2();
}

// Stores c at the cursor: inserted inside the line in insert mode, else
// over the character there or behind the end.
void put_character(edit_state &e, char c)
{
    if (e.length >= room(e)) {
        shell_beep2();
        return;
    }
    if (e.insert && e.cursor < e.length) {
        std::memmove(e.line + e.cursor + 1, e.line + e.cursor, e.length - e.cursor);
        e.line[e.cursor] = c;
        e.length++;
        e.cursor++;
        redraw_from(e, e.cursor - 1);
        return;
    }
    e.line[e.cursor] = c;
    if (e.cursor == e.length) e.length++;
    e.line[e.length] = '\0';
    e.cursor++;
    redraw_from(e, e.cursor - 1);
}

// F1 (and Right at the end): the template's character at the cursor.
void copy_template_char(edit_state &e)
{
    if (e.cursor >= e.template_line.size()) return;
    if (e.cursor >= room(e)) {
        shell_beep2();
        return;
    }
    e.line[e.cursor] = e.template_line[e.cursor];
    e.cursor++;
    if (e.length < e.cursor) e.length = e.cursor;
    redraw_from(e, e.cursor - 1);
}

// F3: the rest of the template from the line's length on.
void copy_template_rest(edit_state &e)
{
    if (e.length >= e.template_line.size()) return;
    std::string rest = e.template_line.substr(e.length);
    size_t n = rest.size();
    if (e.length + n > room(e)) n = room(e) - e.length;
    std::memcpy(e.line + e.length, rest.data(), n);
    size_t from = e.length;
    e.length += n;
    e.line[e.length] = '\0';
    e.cursor = e.length;
    redraw_from(e, from);
    if (n < rest.size()) shell_beep2();
}

void backspace(edit_state &e)
{
    if (e.cursor == 0) return;
    e.cursor--;
    std::memmove(e.line + e.cursor, e.line + e.cursor + 1, e.length - e.cursor);
    e.length--;
    redraw_from(e, e.cursor, 1);
}

void delete_at_cursor(edit_state &e)
{
    if (e.cursor >= e.length) return;
    std::memmove(e.line + e.cursor, e.line + e.cursor + 1, e.length - e.cursor);
    e.length--;
    redraw_from(e, e.cursor, 1);
}

void word_left(edit_state &e)
{
    while (e.cursor > 0) {
        e.cursor--;
        if (e.cursor == 0 || (!is_blank_or_tab(e.line[e.cursor]) && is_blank_or_tab(e.line[e.cursor - 1]))) break;
    }
    goto_index(e.cursor);
}

void word_right(edit_state &e)
{
    while (e.cursor < e.length) {
        e.cursor++;
        if (e.cursor < e.length && !is_blank_or_tab(e.line[e.cursor]) && is_blank_or_tab(e.line[e.cursor - 1])) break;
    }
    goto_index(e.cursor);
}

void history_up(edit_state &e)
{
    std::string entry;
    if (!history_get(e.history - 1, entry)) return;
    e.history--;
    blank_line(e);
    replace_line(e, entry);
    std::string before;
    if (history_get(e.history - 1, before)) e.template_line = before;
}

void history_down(edit_state &e)
{
    if (e.history == 0) return;
    e.template_line.assign(e.line, e.length);
    blank_line(e);
    e.history++;
    std::string entry;
    if (e.history != 0 && history_get(e.history, entry)) replace_line(e, entry);
}

// F5: the line becomes the template and editing goes on in the next row.
void line_to_template(edit_state &e)
{
    e.template_line.assign(e.line, e.length);
    blank_line(e);
    out_char('@');
    if (line_start_row >= screen_last_row())
        out_char('\n'); // the screen scrolls; the start stays in the bottom row
    else
        line_start_row++;
    goto_index(0);
}

void tab_key(edit_state &e, bool after_tab)
{
    if (e.cursor != e.length) {
        shell_beep2();
        return;
    }
    if (!after_tab) {
        size_t old_length = e.length;
        e.length = e.cursor = complete_filename(e.line, e.length, e.size);
        redraw_from(e, 0, old_length > e.length ? old_length - e.length : 0);
        return;
    }
    if (list_completions(e.line, e.length)) {
        if (echo_on) show_prompt();
        out_text("");
        take_start();
        redraw_from(e, 0);
    }
}

void ctrl_c_key(edit_state &e)
{
    blank_line(e);
    if (echo_on) return;
    echo_on = 1;
    screen_goto(line_start_column, line_start_row);
    show_prompt();
    out_text("");
    // the line goes behind the prompt, not over it
    take_start();
}

} // namespace

namespace {

// The terminal stays raw for the whole line, so keys typed while a key is
// being echoed are read as typed.
struct raw_keys_held {
    raw_keys_held() { bios::hold_raw_keys(); }
    ~raw_keys_held() { bios::release_raw_keys(); }
    raw_keys_held(const raw_keys_held &) = delete;
    raw_keys_held &operator=(const raw_keys_held &) = delete;
};

} // namespace

int edit_line(char *buffer, size_t size)
{
    raw_keys_held raw;
    if (echo_on) show_prompt();
    out_text(""); // the prompt on screen before its end is taken
    take_start();
    std::memset(buffer, 0, size);
    edit_state e{buffer, size, 0, 0, 0, true, {}};
    set_cursor_shape(0);
    history_get(-1, e.template_line);
    int previous = 0;
    for (;;) {
        int key = read_key();
        if (check_ctrl_break(break_check_command)) key = key_ctrl_c;
        switch (key) {
        case key_enter:
            if (e.length) history_add(0, e.line);
            goto_index(e.length);
            out_char('\n');
            set_cursor_shape(0);
            return 0;
        case key_esc: blank_line(e); break;
        case key_ctrl_c: ctrl_c_key(e); break;
        case key_backspace: backspace(e); break;
        case key_tab: tab_key(e, previous == key_tab); break;
        case key_f1: copy_template_char(e); break;
        case key_f3: copy_template_rest(e); break;
        case key_f5: line_to_template(e); break;
        case key_home:
            e.cursor = 0;
            goto_index(0);
            break;
        case key_end:
            e.cursor = e.length;
            redraw_from(e, 0);
            break;
        case key_left:
            if (e.cursor) goto_index(--e.cursor);
            break;
        case key_right:
            if (e.cursor < e.length)
                goto_index(++e.cursor);
            else
                copy_template_char(e);
            break;
        case key_ctrl_left: word_left(e); break;
        case key_ctrl_right: word_right(e); break;
        case key_up: history_up(e); break;
        case key_down: history_down(e); break;
        case key_ins:
            e.insert = !e.insert;
            set_cursor_shape(e.insert ? 0 : 1);
            break;
        case key_del: delete_at_cursor(e); break;
        default:
            if (key >= 32 && key <= 255)
                put_character(e, char(key));
            else
                shell_beep2();
            break;
        }
        previous = key;
    }
}
