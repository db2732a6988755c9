// The built-in viewer: a file or a block of conventional memory on the
// whole screen, as text cut at the edge, wrapped text or hexadecimal, read
// through INPUT's one 32,768-byte buffer.
#pragma once
#include <cstdint>

#include "dialog.h"
#include "screen.h"

// viewer_options (a byte of the setup block)
constexpr uint8_t view_title_on = 0x01, view_keys_on = 0x02, view_hex = 0x04, view_wrap = 0x08, view_hex_offsets = 0x10,
                  view_white = 0x20;

constexpr uint16_t view_buffer_size = 32768;
constexpr unsigned view_first_lines_size = 256, view_first_lines_kept = 254;
constexpr unsigned view_max_rows = 50;

struct view_state {
    const char *title;     // null for memory
    uint32_t scan;         // the position while laying out and rendering
    uint32_t memory_start; // linear
    uint32_t end;          // the file size or the memory end; 0 for an empty file
    screen_window *text_window;
    uint16_t text_rows;
    uint16_t line_count;
    uint32_t page_bytes;
    uint32_t longest; // the longest line laid out so far, line ends included
    uint32_t offset;  // columns scrolled off to the left
    char *image;      // (text rows + 2) x columns characters
    dialog_object *title_line;
    dialog_object *key_bar;
    uint16_t quit;
    cursor_record cursor;
    uint16_t row_counter;
    uint16_t mouse_column, mouse_row;
    uint32_t previous;
    // Text rows + 1 starts: one more than the rows, the end of the last line.
    uint32_t page_starts[view_max_rows + 1];
    uint16_t first_count;
    uint32_t first_lines[view_first_lines_size];
};
extern view_state *view; // the viewing in progress

// 0: the file cannot be opened; 1: no memory for the viewer; else viewed.
int tview(const char *name, uint32_t start, uint32_t memory_start, uint32_t memory_size);
uint32_t far_to_linear(uint32_t value);
uint32_t far_to_linear_if_memory(uint32_t value); // far_to_linear in memory mode only
// The copy-to-clipboard switch of the Copy dialog, kept for the run.
extern uint8_t view_copy_to_clipboard;

// The steps, over the current view.
void view_first_lines();
void view_layout_page();
int view_render();
void view_draw();
void view_paint_colours();
uint32_t view_previous_row(uint32_t p);
int view_dispatch_key(uint16_t key);
void view_copy_dialog();
void view_seek_dialog();
void view_mouse();
void view_key_loop();
