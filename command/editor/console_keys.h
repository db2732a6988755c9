// The small console routines of the line editor that other commands use
// too: keys, the speaker, character output and the cursor. Columns and rows
// are counted from 1.
#pragma once
#include <cstddef>
#include <cstdint>

// Key codes: a character 1-255, or key_extended + scan code.
constexpr int key_extended = 0x100;
enum editor_key : int {
    key_ctrl_c = 3,
    key_backspace = 8,
    key_tab = 9,
    key_enter = 13,
    key_esc = 27,
    key_f1 = key_extended + 0x3B,
    key_f3 = key_extended + 0x3D,
    key_f5 = key_extended + 0x3F,
    key_home = key_extended + 0x47,
    key_up = key_extended + 0x48,
    key_left = key_extended + 0x4B,
    key_right = key_extended + 0x4D,
    key_end = key_extended + 0x4F,
    key_down = key_extended + 0x50,
    key_ins = key_extended + 0x52,
    key_del = key_extended + 0x53,
    key_ctrl_left = key_extended + 0x73,
    key_ctrl_right = key_extended + 0x74,
};

// One key through DOS 07h (read twice for an extended key); Ctrl-C also
// sets ctrl_c_count to 1.
int read_key();
// One character from DOS 07h: no echo, no Ctrl-C check.
int console_read_char();

// 900 Hz on the speaker for 200 ms, then 100 ms of quiet.
void shell_beep2();

void out_char(char c);
void out_space();
void out_text(const char *text);
void out_text_space(const char *text);

// The cursor of the active page (BIOS data area).
int screen_column();
int screen_row();
int screen_columns();  // columns per row
int screen_last_row(); // the bottom row
void screen_goto(int column, int row);

// 0 the insert shape (scan lines 6-7), 1 overwrite (1-7); mode 7 lines alike.
void set_cursor_shape(int overwrite);

bool is_blank_or_tab(int c);

// Blanks the buffer's text on screen from the start position, clears the
// whole buffer and puts the cursor back at the start. A blank written into
// the screen's last cell scrolls it: the start row follows.
void clear_input_line(char *buffer, size_t size, int start_column, int &start_row);
