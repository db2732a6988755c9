// The edit object: one line-editing engine for the dialogs' edit fields,
// the command line and the text editor. A single-line object edits one
// NUL-ended buffer; a multi-line object edits the slots of a line store.
// Every operation works on the current object (current_edit), which the
// caller sets before and puts back after use.
#pragma once
#include <cstdint>

#include "screen.h"

struct style_rule;

struct edit_object {
    char *text;             // single-line: the buffer; multi-line: the line store's base
    uint16_t flags;         // edit_* bits below
    uint16_t x, y;          // the area's top left cell on the screen
    uint16_t columns;       // the area's width in cells
    uint16_t line_size;     // bytes a line, its NUL included
    uint16_t cursor_column; // inside the area, 0 to columns - 1
    uint16_t first_column;  // the text column in the area's left cell
    uint8_t attribute;
    uint8_t fill; // shown behind the text
    cursor_record cursor;
    uint16_t length;                               // bytes in the current line before its NUL
    uint16_t block_start_column, block_end_column; // the end is exclusive
    uint16_t block_start_line, block_end_line;
    uint16_t capacity; // line slots of the store (multi-line)
    uint16_t rows;     // the area's height in lines (1 for a field)
    uint16_t top_line; // the line in the area's first row
    uint16_t cursor_row;
    // The editor's own fields.
    uint8_t highlight_attribute, highlight_fill;
    uint16_t line_count; // at least 1
    uint16_t ems_handle, ems_page;
    char *file_name; // 256 bytes
    uint32_t file_stamp;
    uint32_t file_size;
    edit_object *next, *previous;
    const style_rule *style_rules;
    screen_window window;
};

// flags
constexpr uint16_t edit_store_allocated = 0x0001, edit_store_ems = 0x0002, edit_linked = 0x0004, edit_modified = 0x0008,
                   edit_keep_controls = 0x0010, // field: controls typed; editor: blanks kept
    edit_use_menus = 0x0020, edit_optimal_fill = 0x0040, edit_overwrite_block = 0x0080, edit_autoindent = 0x0100,
                   edit_syntax = 0x0200, edit_use_tabs = 0x0400, edit_backup = 0x0800, edit_crlf = 0x1000,
                   edit_show_tabs = 0x4000, edit_cr_seen = 0x8000;

// Results of the key actions.
constexpr int edit_done = 0, edit_leave = 1, edit_refused = 2;

// A tab in a line with "Use tab character": one TAB, then fillers up to the next tab stop.
constexpr char edit_tab = 0x09, edit_filler = 0x0B;

extern edit_object *current_edit;

inline bool edit_multi_line(const edit_object &o) { return (o.flags & (edit_store_allocated | edit_store_ems)) != 0; }

// ---- the line store --------------------------------------------------------------
// A store whose slots are not all in reach at once (expanded memory, where
// one page is mapped at a time): gives the slot of a line of the object, or
// null. Each call may take the slot of the one before out of reach, so no
// two slots are ever held together.
using edit_slot_routine = char *(*)(edit_object &o, unsigned index);
extern edit_slot_routine edit_paged_slot;

// The slot of a line: null when the line has none (at or above capacity,
// or the store out of reach); *beyond is set when the slot lies at or past
// the line count (usable as an empty slot). A single-line object always
// gives its buffer, as beyond the text.
char *edit_line_address(unsigned index, bool *beyond = nullptr);
unsigned edit_line_index(); // the current line (0 for a field)
char *edit_current_line();  // its slot, with length refreshed; null when out of reach
void edit_cursor_to_line(unsigned index);
int edit_delete_lines(unsigned first, unsigned count);
int edit_insert_line(unsigned after); // an empty slot behind that line; 2 when the store is full
void edit_strip_trailing(char *line); // trailing blanks cut
void edit_strip_current();            // the current line's, unless edit_keep_controls
int edit_pad_to_cursor();             // 1 when the cursor stood behind the text

// ---- keys ---------------------------------------------------------------------------
uint16_t edit_line_loop();
uint16_t editor_process_key(edit_object &o, uint16_t key);
uint16_t edit_move_key(uint16_t key);
int edit_command_key(uint16_t key);

// ---- moves --------------------------------------------------------------------------
unsigned edit_text_column(); // first column + cursor column
void edit_set_text_column(unsigned column);
int edit_cursor_left();
int edit_cursor_right();
void edit_cursor_home();
void edit_cursor_to_end();
int edit_word_right();
int edit_word_left();
int edit_line_up();
int edit_line_down();
int edit_mouse_click();

// ---- typing -------------------------------------------------------------------------
int edit_type_char(uint8_t c);
int edit_insert_char(uint8_t c);
int edit_type_tab();
int edit_delete_char();
int edit_backspace();
int edit_enter();
int edit_split_line();
void edit_tab_relayout(char *line, unsigned position);
// While a paste types lines, a line end typed after blanks does not indent
// the new line.
void edit_paste_lines(bool on);

// ---- blocks and the clipboard ------------------------------------------------------
bool edit_block_empty();
void edit_block_reset();
int edit_block_delete();
int edit_block_copy(bool cut);
int edit_paste();
void edit_select_all();
// The text of a range through edit_output_putc; false when a byte did not
// fit, with the line and column of that byte.
bool edit_write_range(unsigned start_line, unsigned start_column, unsigned end_line, unsigned end_column,
                      unsigned *stopped_line = nullptr, unsigned *stopped_column = nullptr);
// A line as it is written out (into out, line size bytes): trailing blanks
// and tabs cut, and with "Optimal fill" runs of blanks as tabs.
void edit_line_for_output(const char *line, char *out);
// Where written text goes: 1 taken, 0 full (OUTPUT's stream_putc).
using edit_putc_routine = int (*)(uint8_t c);
extern edit_putc_routine edit_output_putc;
// "The clipboard could not handle all the selected text": shown by the
// warning dialog.
extern void (*edit_clipboard_warning)();

// ---- painting ----------------------------------------------------------------------
void edit_paint();
void edit_paint_line(unsigned index);
void edit_place_cursor();
void edit_show_cursor();

// The tab size of the setup block (a power of two from 2 to 64).
unsigned edit_tab_size();
