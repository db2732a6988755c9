// Running the current editor: its window over the whole screen with the
// optional title line, the status in that line, the check for a file
// changed by another program, and the editor's key table, looked up before
// the edit object's own keys.
#include <cstring>

#include "boxes.h"
#include "dos_layer.h"
#include "editor.h"
#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "text.h"
#include "window.h"

// Shows the current editor full screen and feeds it keys until a handler asks to stop. Each pass
// of editor_run points current_edit at current_editor, paints, checks the disk, shows the status
// and reads one key, which goes to key_table first and otherwise to the edit object's own
// routines. Handlers return 0 to go on and nonzero to end the run. They may free or replace
// current_editor, so the loop fetches it anew each time; run_editor is the one editor remembered
// across handlers, and those that close it set it to null.
editor_application_hooks editor_hooks = {nullptr, nullptr, nullptr, nullptr};

namespace {

constexpr unsigned status_from_right = 18, name_room_less = 19;
edit_object *run_editor = nullptr; // the editor the run started with, null once it closed
// No real position equals ~0u, so after a reset status_idle sees a difference and draws the status
// again.
unsigned shown_line = ~0u, shown_column = ~0u;

edit_object &ed() { return *current_editor; }

void show_status()
{
    edit_object &o = ed();
    if (!(o.flags & edit_use_menus) || !(o.window.flags & window_visible)) return;
    const uint8_t attribute = setup->palette.background[3];
    shown_line = edit_line_index();
    shown_column = edit_text_column();
    screen_printf(o.columns - status_from_right, 0, attribute, status_from_right, " col %-3u ln %-5u", shown_column,
                  shown_line + 1u);
    screen_fill(0, 0, 1, uint16_t(attribute << 8 | ((o.flags & edit_modified) ? '*' : ' ')));
}

// Installed as idle_hook for the length of the run. It compares first, so a waiting editor redraws
// its status only when the cursor's line or column differs from what is shown.
int status_idle()
{
    if (current_editor && current_edit == current_editor
        && (edit_line_index() != shown_line || edit_text_column() != shown_column))
        show_status();
    return 0;
}

// Shows another editor in place of the current one (whose text stays).
void switch_to(edit_object *other)
{
    if (!other || other == current_editor) return;
    editor_close_window(ed());
    current_editor = other;
    current_edit = other;
    editor_open_window(*other);
}

// Clears the store and loads the file again: 0, or -1 when the load failed.
int reload()
{
    edit_object &o = ed();
    ems_window_forget();
    // Cleared before the load, not after it: editor_load sets the flag itself when tabs were
    // expanded or a long line was split, and that mark has to survive.
    o.flags &= uint16_t(~edit_modified);
    edit_block_reset();
    if (store_clear(o) < 0 || editor_load(o) < 0) return -1;
    // The new text may be shorter than the old one, so the former cursor place may no longer
    // exist.
    o.top_line = 0;
    o.cursor_row = 0;
    o.first_column = 0;
    o.cursor_column = 0;
    edit_current_line();
    edit_paint();
    return 0;
}

// Ends the run only when no editor is left; otherwise the neighbour picked by editor_close is
// opened and the run goes on. After the close the object is freed, so its address is compared but
// nothing in it is read.
int close_current_and_go_on()
{
    edit_object &o = ed();
    if (editor_close(o) < 0) return 0; // its save failed: it stays
    if (run_editor == &o) run_editor = nullptr;
    if (!current_editor) return 1;
    current_edit = current_editor;
    editor_open_window(*current_editor);
    return 0;
}

// An editor with an EMS store only loses its window: it stays linked and current with its text,
// ready for another run. Any other editor is closed for good, after the save question if it was
// changed.
int key_escape()
{
    edit_object &o = ed();
    if (o.flags & edit_store_ems) {
        editor_close_window(o);
        return 1;
    }
    if (editor_close(o) < 0) return 0; // its save failed: it stays
    if (run_editor == &o) run_editor = nullptr;
    return 1;
}

int key_help()
{
    if (editor_hooks.help) editor_hooks.help(editor_help_topic);
    return 0;
}

int key_save()
{
    editor_save(ed());
    return 0;
}

int key_next_editor()
{
    edit_object *first = nullptr;
    editor_ring_ends(&first, nullptr);
    switch_to(ed().next ? ed().next : first);
    return 0;
}

int key_save_session()
{
    if (editor_hooks.save_session) editor_hooks.save_session();
    return 0;
}

int key_load_session()
{
    if (editor_hooks.load_session) editor_hooks.load_session();
    return 0;
}

// Each pass takes the editor that editor_close left as current. The loop stops with none left, or
// at the first failed save, which also keeps the editors not yet reached.
int key_close_all()
{
    while (current_editor) {
        edit_object *const e = current_editor;
        if (!(e->window.flags & window_open_flag)) editor_open_window(*e); // asked with its text in view
        if (editor_close(*e) < 0) {                                        // its save failed: the editor stays, shown
            current_edit = e;
            return 0;
        }
        if (e == run_editor) run_editor = nullptr;
    }
    return 1;
}

int key_close() { return close_current_and_go_on(); }

// The text's first row and row count are worked out when the window opens, so the flag is flipped
// between a close and an open.
int key_title_line()
{
    edit_object &o = ed();
    editor_close_window(o);
    o.flags ^= edit_use_menus;
    editor_open_window(o);
    return 0;
}

int key_save_as()
{
    edit_object &o = ed();
    char directory[full_path_bytes];
    std::strncpy(directory, o.file_name, sizeof directory - 1);
    directory[sizeof directory - 1] = 0;
    path_strip_name(directory);
    const char *chosen = file_chooser(0, path_file_name(o.file_name), directory);
    if (!chosen || !chosen[0]) return 0;
    editor_close_window(o);
    // The name buffer has 256 bytes, so 255 characters and the NUL just fit. The object takes the
    // new name before the save and keeps it if the save fails.
    const size_t n = strnlen(chosen, 255);
    std::memcpy(o.file_name, chosen, n);
    o.file_name[n] = 0;
    editor_save(o);
    editor_open_window(o);
    return 0;
}

int key_options()
{
    if (!editor_hooks.options) return 0;
    const int options = editor_hooks.options();
    if (options < 0) return 0;
    edit_object &o = ed();
    const uint16_t before = o.flags;
    // Bits in own keep this editor's value and all others come from the answer: a bit of own that
    // is set here stays set even if options has it clear.
    constexpr uint16_t own = 0x001F | edit_show_tabs | edit_cr_seen;
    o.flags = uint16_t((o.flags & own) | (uint16_t(options) & ~own));
    // editor_load fills tab stops with different bytes under the two settings, so the lines have
    // to be built again from the file. Changed text is saved first because reload reads what is on
    // disk.
    if ((before ^ o.flags) & edit_use_tabs) {
        if (o.flags & edit_modified) {
            if (editor_save_question(o.file_name) != 1) return 0;
            if (editor_save(o) < 0) return 0;
        }
        if (reload() < 0) return key_escape();
    }
    editor_close_window(o); // the window follows a changed title line
    editor_open_window(o);
    return 0;
}

int key_select_all()
{
    edit_select_all();
    return 0;
}

int key_user_screen()
{
    show_user_screen();
    return 0;
}

// Flips one option of the current editor without painting; the paint at the top of the next pass
// in editor_run follows it.
template <uint16_t bit>
int toggle()
{
    ed().flags ^= bit;
    return 0;
}

int key_go_to_line()
{
    char text[16];
    kr_sprintf(text, "%u", edit_line_index());
    if (editor_line_question(text, sizeof text) != 1) return 0;
    edit_cursor_to_line(parse_number(text));
    return 0;
}

int key_reload()
{
    if ((ed().flags & edit_modified) && editor_overwrite_question() != 1) return 0;
    return reload() < 0 ? key_escape() : 0;
}

int key_list()
{
    switch_to(editor_window_list());
    return 0;
}

struct editor_key {
    uint16_t key;
    int (*handler)();
};

const editor_key key_table[] = {
    {0x3B00, key_help},
    {0x3C00, key_save},
    {0x3D00, editor_search_key},
    {0x3E00, editor_replace_key},
    {0x4000, key_next_editor},
    {0x4200, key_save_session},
    {0x4300, key_load_session},
    {0x011B, key_escape},
    {0x2D00, key_close_all},
    {0x2D18, key_close},
    {0x8500, key_title_line},
    {0x320D, key_title_line},
    {0x5F00, key_save_as},
    {0x6300, key_options},
    {0x6600, key_options},
    {0x1E01, key_select_all},
    {0x3002, key_user_screen},
    {0x180F, key_user_screen},
    {0x2106, toggle<edit_optimal_fill>},
    {0x2207, key_go_to_line},
    {0x2600, key_go_to_line},
    {0x1709, toggle<edit_autoindent>},
    {0x260C, editor_search_again_key},
    {0x1300, key_reload},
    {0x1F13, toggle<edit_syntax>},
    {0x1414, toggle<edit_show_tabs>},
    {0x1F00, editor_search_word_key},
    {0x8100, key_list},
};

// The first match wins; null passes the key on to the edit object's own routines.
const editor_key *find_key(uint16_t key)
{
    for (const editor_key &k : key_table)
        if (k.key == key) return &k;
    return nullptr;
}

// A file changed on disk while its text here is changed too: reload it, or keep this text.
int check_changed_on_disk()
{
    edit_object &o = ed();
    if (!(o.flags & edit_modified)) return 0;
    // A stamp of 0 means the file could not be opened or its time could not be read; the text here
    // is then kept without a question.
    const uint32_t stamp = file_stamp(o.file_name);
    if (!stamp || stamp == o.file_stamp) return 0;
    if (editor_reload_question() != 1) {
        o.file_stamp = stamp; // asked once for this change, not at every key
        return 0;
    }
    return reload();
}

} // namespace

void editor_open_window(edit_object &o)
{
    o.window = screen_window{};
    o.window.flags = fill_blank_attribute;
    o.window.rect = window_rect{0, 0, console_state.columns, uint8_t(console_state.last_row + 1u)};
    if (!window_open_record(o.window, o.attribute, nullptr)) return;
    window_show_record(o.window);
    o.columns = o.window.rect.cols;
    o.rows = o.window.rect.rows;
    o.x = o.window.rect.x;
    o.y = o.window.rect.y;
    edit_object *const saved = current_edit;
    current_edit = &o;
    // The title line takes the window's top row: a window of 25 rows at y 0 leaves 24 rows for
    // text, starting at y 1.
    if (o.flags & edit_use_menus) {
        o.y++;
        o.rows--;
        screen_fill(0, 0, o.columns, uint16_t(setup->palette.background[3] << 8 | ' '));
        char fitted[full_path_bytes];
        fit_path_text(o.file_name, o.columns - name_room_less, fitted, sizeof fitted);
        screen_put_string(1, 0, setup->palette.background[3], o.columns - name_room_less, fitted);
    }
    if (o.cursor_row >= o.rows) {
        o.top_line = uint16_t(o.top_line + o.cursor_row - (o.rows - 1u));
        o.cursor_row = uint16_t(o.rows - 1u);
    }
    edit_current_line();
    edit_paint();
    shown_line = shown_column = ~0u;
    current_edit = saved;
}

// May be called with no window open: the flag is tested first, and the cleared record makes a
// second call do nothing more.
void editor_close_window(edit_object &o)
{
    if (o.window.flags & window_open_flag) window_close_record(o.window);
    o.window = screen_window{};
}

uint16_t editor_run(int32_t *change)
{
    if (change) *change = 0;
    while (get_mouse_buttons()) idle_pause();
    if (!current_editor || !(current_editor->flags & edit_linked)) return 0;
    const idle_routine saved_idle = idle_hook;
    cursor_record saved_cursor{};
    cursor_save(saved_cursor);
    run_editor = current_editor;
    const uint32_t stamp_before = run_editor->file_stamp;
    current_edit = current_editor;
    if (!(current_editor->window.flags & window_open_flag)) editor_open_window(*current_editor);
    idle_hook = status_idle;
    uint16_t key = 0;
    for (;;) {
        // The last handler may have switched editors or freed one, so the edit routines are
        // pointed at the current editor again before they paint.
        current_edit = current_editor;
        edit_pad_to_cursor();
        edit_paint();
        if (check_changed_on_disk() < 0 && key_escape()) break;
        if (!current_editor) break;
        show_status();
        key = read_input_event();
        if (const editor_key *k = find_key(key)) {
            if (k->handler()) break;
            continue;
        }
        if (const uint16_t rest = edit_move_key(key)) edit_command_key(rest);
    }
    idle_hook = saved_idle;
    cursor_restore(saved_cursor);
    // The difference is 0 when the stamp did not move; 0x5A210010 before and 0x5A210013 after give
    // -3. It also stays 0 when the editor the run began with was closed or is not the current one
    // at the end.
    if (change && run_editor && run_editor == current_editor) *change = int32_t(stamp_before - run_editor->file_stamp);
    current_edit = current_editor;
    run_editor = nullptr;
    return key;
}

// editor_open_file makes the new editor current, and editor_run starts with the current one. The
// cursor is set before a window exists; editor_open_window then pulls a row beyond the window back
// into it.
void editor_edit_at(const char *path, unsigned line)
{
    edit_object *o = editor_open_file(path);
    if (!o) return;
    edit_object *const saved = current_edit;
    current_edit = o;
    edit_cursor_to_line(line);
    current_edit = saved;
    editor_run();
}
