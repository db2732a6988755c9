// The console and the screen cells: geometry from the BIOS, the user's
// screen kept aside, 25 and 50 lines, cursor, palette registers, and the
// cell operations that work alike on the live screen and on off-screen
// cell buffers. Every write is clipped to its target.
#pragma once
#include <cstddef>
#include <cstdint>

#include "format.h"
#include "talmora/bios_data.h"

// A screen rectangle: column, row, columns, rows.
struct window_rect {
    uint8_t x, y, cols, rows;
};

// The head of every window and dialog.
struct screen_window {
    uint16_t flags;
    uint8_t count;   // items (0 for a plain window)
    uint8_t current; // the current item
    window_rect rect;
    bios::cell *buffer; // cols x rows cells, then the shadow bytes
};

// screen_window flags
constexpr uint16_t window_open_flag = 0x0001, window_visible = 0x0002, window_movable = 0x0004, window_shadow = 0x0008,
                   window_own_buffer = 0x0010, window_free_block = 0x0020, window_colour_indexes = 0x0040,
                   window_help = 0x0080, window_fill_mask = 0x0700;
// Fill codes (bits 8-10) applied when a window is opened.
constexpr uint16_t fill_none = 0x0000, fill_blank = 0x0100, fill_background = 0x0200, fill_blank_attribute = 0x0300,
                   fill_foreground = 0x0400, fill_attribute = 0x0600;

struct cursor_record {
    uint16_t position; // row high, column low
    uint16_t shape;    // start line high, end line low
};

struct console_record {
    uint8_t columns;
    uint8_t last_row;
    uint16_t screen_segment;
    uint8_t keep_memory; // 80h with EGA/VGA: ORed into every mode set
    cursor_record user_cursor;
    screen_window user_screen;
};
extern console_record console_state;

// A cell target: the live screen or a buffer of width x rows cells.
struct cell_buffer {
    bios::cell *cells;
    unsigned width, rows;
};
cell_buffer screen_buffer();                       // the screen as the geometry says
cell_buffer window_cells(const screen_window &w);  // a window's save buffer
cell_buffer message_bar_cells(bios::cell *buffer); // an 80-cell line

// Frame styles: the offset into the box table; the attribute (0: characters
// only) goes in the high byte of the style argument.
constexpr uint16_t frame_single = 0, frame_double = 6, frame_tee = 12, frame_side = 18;
extern const uint8_t box_characters[24];

// ---- console and cursor -----------------------------------------------------
void console_init();
void console_exit();
void console_read_geometry();
void console_reinit();
void cursor_normal();
void cursor_off();
void cursor_goto(unsigned x, unsigned y);
unsigned cursor_row();
void cursor_position(unsigned &x, unsigned &y);
int cursor_save(cursor_record &c); // 1 when the cursor was visible
void cursor_restore(const cursor_record &c);

// ---- screen lines and the user screen -----------------------------------------
void set_screen_lines(unsigned last_row);
int show_user_screen();
bios::cell *screen_save_rows(unsigned rows); // null when memory is short

// ---- palette registers -----------------------------------------------------------
void palette_set_register(uint8_t reg, uint8_t value);
void palette_set_registers(const uint8_t *table);
void palette_set_standard();

// ---- colours --------------------------------------------------------------------------
uint8_t colour(unsigned background_index, unsigned foreground_index);
uint8_t attribute_for_flags(uint8_t flags);

// ---- cell buffers (no pointer hiding) -----------------------------------------
bios::cell *rect_address(unsigned x, unsigned y, const cell_buffer &b); // null outside
void cells_fill(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint16_t cell);
void cells_mask_attribute(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t mask, uint8_t value);
void cells_set_attribute(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t attribute);
void cells_set_foreground(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t colour);
void cells_set_background(const cell_buffer &b, unsigned x, unsigned y, unsigned n, uint8_t colour);
void cells_draw_frame(const cell_buffer &b, unsigned x, unsigned y, unsigned cols, unsigned rows, uint16_t style);
// Text from (x, y): max 0 is 255; LF to the start column of the next row,
// TAB to the next cell whose index is a multiple of 8; '&' colours the next
// cell with hotkey_attribute (when non-zero). Attribute 0 writes characters
// only. Returns the text bytes consumed.
unsigned put_string_hotkey(const cell_buffer &b, unsigned x, unsigned y, const char *text, unsigned max,
                           uint8_t attribute, uint8_t hotkey_attribute);
unsigned window_puts(const char *text, const cell_buffer &b, unsigned x, unsigned y, unsigned max);
// The text whole when it fits, else a prefix and its tail; into out (room
// bytes, terminated). Returns the length written.
unsigned fit_path_text(const char *text, unsigned width, char *out, size_t room);
unsigned cells_put_fitted(const cell_buffer &b, unsigned x, unsigned y, unsigned width, const char *text);
void field_put_string(const cell_buffer &b, unsigned x, unsigned y, unsigned width, const char *text);
void draw_button(const cell_buffer &b, unsigned x, unsigned y, unsigned button_width, const char *text);

// ---- the screen (pointer hidden around each access) ----------------------------
bios::cell *screen_cell_address(unsigned x, unsigned y);
uint16_t screen_get_cell(unsigned x, unsigned y);
uint8_t screen_get_char(unsigned x, unsigned y);
uint8_t screen_get_attribute(unsigned x, unsigned y);
void screen_fill(unsigned x, unsigned y, unsigned n, uint16_t cell);
void screen_fill_at(unsigned x, unsigned y, unsigned n, uint8_t character);
void screen_set_attributes(unsigned x, unsigned y, unsigned n, uint8_t attribute);
void screen_set_foreground(unsigned x, unsigned y, unsigned n, uint8_t colour);
unsigned screen_put_string(unsigned x, unsigned y, uint8_t attribute, unsigned max, const char *text);
// Formats into the shared text buffer and writes it with screen_put_string.
template <class... A>
unsigned screen_printf(unsigned x, unsigned y, uint8_t attribute, unsigned max, const char *format, const A &...args)
{
    format_message(format, args...);
    return screen_put_string(x, y, attribute, max, shared_text_buffer);
}
unsigned screen_put_fitted(unsigned x, unsigned y, unsigned width, const char *text);
void screen_put_at(unsigned x, unsigned y, unsigned width, const char *text);
void screen_draw_frame(unsigned x, unsigned y, unsigned cols, unsigned rows, uint16_t style);
void update_clock();
void update_date();
void reset_clock_date(); // forget the last second and day shown
void message_bar_show(const char *text, bios::cell *buffer);
void message_bar_hide(bios::cell *buffer);
void message_bar_swap(bios::cell *buffer);
extern bool message_bar_shown;

// ---- window records -------------------------------------------------------------
// Where window buffers come from: the host heap until the program's far heap
// takes over (window_buffers_in_far_heap of the dialogs).
struct window_memory_hooks {
    bios::cell *(*alloc)(unsigned bytes); // zeroed, or null when memory is short
    void (*free)(bios::cell *buffer);
};
extern window_memory_hooks window_memory;
unsigned window_buffer_size(uint16_t flags, window_rect r);
// Allocates the buffer (unless flags has 10h), saves the screen rectangle
// into it, applies the fill code with the attribute and writes the title.
bios::cell *window_open(window_rect r, uint16_t flags, uint8_t attribute, const char *title, bios::cell *buffer);
int window_open_record(screen_window &w, uint8_t attribute, const char *title);
screen_window &window_open_rows(screen_window &w, uint8_t attribute);
void window_exchange(bios::cell *buffer, window_rect r);
void window_save(bios::cell *buffer, window_rect r);
void window_restore(bios::cell *buffer, window_rect r);
int window_close(bios::cell *buffer, uint16_t flags, window_rect r);
int window_close_record(screen_window &w);
