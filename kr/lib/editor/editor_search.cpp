// The editor's searches over its own lines served through INPUT: F3 with
// the dialog, Ctrl-L again without it, Alt-S for the word at the cursor,
// and F4, replace, with its dialog and the question at each match.
#include <cstring>

#include "dialog.h"
#include "editor.h"
#include "screen.h"
#include "search.h"
#include "setup_block.h"
#include "stream.h"
#include "tpl_replace_prompt.h"
#include "tpl_replace_text.h"

namespace {

// Finds text in the current editor by opening its lines as the INPUT stream, and changes matches
// through the ordinary editing routines. Both the plain search and the replace loop keep one
// order: open the stream, search, take the position with hit_here, close, then move the cursor.
// The position, and the options a search dialog may have changed, sit in INPUT, so they are read
// before the close. search_string and setup->search_options are shared by both and last between
// calls.
constexpr uint16_t prompt_on_replace = 0x2000;
constexpr unsigned longest_word = 32;
constexpr char word_characters[] = "0123456789_?@abcdefghijklmnopqrstuvwxyz";
// The editor's text has no size the search could judge it by.
constexpr uint32_t whole_text = 0xFFFFFFFFu;

char replacement[search_string_size];
int last_prompt_choice = replace_prompt_yes;

edit_object &ed() { return *current_editor; }

struct hit {
    unsigned line, column, end;
};

// Where INPUT stands after a hit: at its end in the line before the counter.
hit hit_here()
{
    const unsigned length = unsigned(strnlen(search_string, sizeof search_string));
    const unsigned end = INPUT.index;
    return hit{INPUT.line_size ? INPUT.line_size - 1u : 0u, end >= length ? end - length : 0u, end};
}

void select(const hit &h)
{
    edit_cursor_to_line(h.line);
    edit_set_text_column(h.column);
    edit_object &o = ed();
    o.block_start_line = o.block_end_line = uint16_t(h.line);
    o.block_start_column = uint16_t(h.column);
    o.block_end_column = uint16_t(h.end);
}

// The hit shown selected for one paint, then the block collapsed again.
void show(const hit &h)
{
    select(h);
    edit_paint();
    edit_block_reset();
}

void store_options()
{
    setup->search_options = uint8_t((setup->search_options & ~search_option_bits) | (INPUT.flags & search_option_bits));
}

// clear takes option bits out for this opening of the stream: the search-again key removes both
// scope bits, the other keys none.
int search(bool with_dialog, uint8_t clear)
{
    current_edit = current_editor;
    if (editor_stream_open(ed(), uint8_t(setup->search_options & ~clear)) < 0) return 0;
    const int found = with_dialog ? search_with_options(whole_text) : search_next();
    const hit h = hit_here();
    store_options();
    editor_stream_close();
    if (found) show(h);
    return 0;
}

bool in_word(uint8_t c)
{
    if (c >= 'A' && c <= 'Z') c = uint8_t(c + 0x20);
    // strchr also finds the NUL that ends the string, so 0 has to be ruled out first.
    return c && std::strchr(word_characters, c);
}

// dialog_run answers with the item's number plus one, so 0 or less counts as a cancel and leaves
// last_prompt_choice alone; any other answer is preselected in the next box.
int prompt()
{
    dialog_object *d = dialog_load(tpl_replace_prompt);
    if (!d) return replace_prompt_cancel;
    d->current = uint8_t(last_prompt_choice);
    const int r = dialog_run(d, tpl_replace_prompt);
    dialog_close(d);
    if (r <= 0) return replace_prompt_cancel;
    last_prompt_choice = r - 1;
    return r - 1;
}

void type_replacement()
{
    edit_block_delete();
    edit_block_reset();
    for (const char *p = replacement; *p; p++) edit_type_char(uint8_t(*p));
}

// The dialog: false when cancelled or a string is empty.
bool replace_dialog()
{
    dialog_object *d = dialog_load(tpl_replace_text);
    if (!d) return false;
    dialog_item *items = dialog_items(*d);
    auto put = [&](unsigned k, const char *text) {
        if (char *field = reinterpret_cast<char *>(item_data(items[k], search_string_size))) {
            std::strncpy(field, text, search_string_size - 1);
            field[search_string_size - 1] = 0;
        }
    };
    put(replace_text_find, search_string);
    put(replace_text_new_text, replacement);
    auto mark = [&](unsigned k, uint16_t bit, bool on) {
        items[k].flags = uint16_t(on ? items[k].flags | bit : items[k].flags & ~bit);
    };
    const uint8_t options = setup->search_options;
    mark(replace_text_case_box, item_ticked, options & search_case);
    mark(replace_text_prompt_box, item_ticked, ed().flags & prompt_on_replace);
    // Both scope items are marked from the one bit search_entire, so exactly one of them starts
    // selected.
    mark(replace_text_from_cursor, item_selected, !(options & search_entire));
    mark(replace_text_entire_scope, item_selected, options & search_entire);
    dialog_paint_items(d);
    const int r = dialog_run(d, tpl_replace_text);
    bool go = r > 0 && r - 1 != replace_text_cancel;
    if (go) {
        auto take = [&](unsigned k, char *to) {
            if (const char *field = item_text(items[k])) {
                std::strncpy(to, field, search_string_size - 1);
                to[search_string_size - 1] = 0;
            }
        };
        take(replace_text_find, search_string);
        take(replace_text_new_text, replacement);
        // An empty string stops the replace, but the options chosen in the box are still stored
        // below.
        go = search_string[0] && replacement[0];
        uint8_t o = uint8_t(options & ~search_option_bits);
        if (items[replace_text_case_box].flags & item_ticked) o |= search_case;
        o |= (items[replace_text_entire_scope].flags & item_selected) ? search_entire : search_from_cursor;
        setup->search_options = o;
        if (r - 1 == replace_text_change_all || !(items[replace_text_prompt_box].flags & item_ticked))
            ed().flags &= uint16_t(~prompt_on_replace);
    }
    dialog_close(d);
    return go;
}

} // namespace

int editor_search_key() { return search(true, 0); }

int editor_search_again_key() { return search(false, search_entire | search_from_cursor); }

// Takes the word from the screen: left from the cursor to its start, then right for at most 32
// characters, staying inside the window's columns. With the cursor on the p of "mov loop,ax" the
// search string becomes "loop". With no word there the former string stays, and the dialog opens
// in both cases.
int editor_search_word_key()
{
    edit_object &o = ed();
    const unsigned row = o.y + o.cursor_row;
    unsigned x = o.x + o.cursor_column;
    while (x > o.x && in_word(screen_get_char(x - 1, row))) x--;
    unsigned n = 0;
    for (; n < longest_word && x + n < o.x + o.columns && in_word(screen_get_char(x + n, row)); n++)
        search_string[n] = char(screen_get_char(x + n, row));
    if (n) search_string[n] = 0;
    return search(true, 0);
}

int editor_replace_key()
{
    edit_object &o = ed();
    current_edit = current_editor;
    o.flags |= prompt_on_replace;
    if (!replace_dialog()) return 0;
    uint8_t start = uint8_t(setup->search_options & (search_entire | search_from_cursor));
    for (;;) {
        // Opened anew for each round, since a replacement changes the lines being read and the
        // cursor has moved. start holds the scope chosen in the dialog for the first round only.
        if (editor_stream_open(o, uint8_t((setup->search_options & search_case) | start)) < 0) break;
        const int found = search_next();
        const hit h = hit_here();
        editor_stream_close();
        if (!found) break;
        int choice = replace_prompt_yes;
        if (o.flags & prompt_on_replace) {
            select(h);
            edit_paint();
            choice = prompt();
            edit_block_reset();
        }
        if (choice == replace_prompt_cancel) break;
        if (choice == replace_prompt_no) {
            edit_cursor_to_line(h.line);
            edit_set_text_column(h.column);
            start = 0; // on a byte behind the match's start
            continue;
        }
        // This match is still replaced; later rounds skip the question and keep the default
        // choice, yes.
        if (choice == replace_prompt_change_all) o.flags &= uint16_t(~prompt_on_replace);
        // The prompt branch has reset the block, so the match is selected again: type_replacement
        // deletes the block and types in its place.
        select(h);
        type_replacement();
        // Going on from there keeps the new text out of the search; replacing "a" with "aa" would
        // otherwise find its own result again and again.
        start = search_from_cursor; // right behind the new text
    }
    edit_paint();
    return 0;
}
