// String search over whatever INPUT reads: the viewer's F3 and repeated
// search, the editor's search over its lines and Find File's search of an
// open file. One search string and one byte of options serve all three.
#pragma once
#include <cstdint>

constexpr unsigned search_string_size = 128;
extern char search_string[search_string_size];
extern uint8_t hex_pattern[search_string_size];
extern uint16_t hex_pattern_length;
// Line feeds passed by the searches (not for an edit object's lines, whose
// counter is the editor's): 32 bits, so line numbers of big files do not wrap.
extern uint32_t search_line_count;

// The low four bits of INPUT's flags during a search.
constexpr uint8_t search_case = 0x01, search_hexadecimal = 0x02, search_entire = 0x04, search_from_cursor = 0x08,
                  search_option_bits = 0x0F;

// The dialog, then search_next; 1 found. Data shorter than 16 bytes: 0.
int search_with_options(uint32_t end);
// The "Search" dialog over search_string: 1 when a string was given, with
// new_options the options with the low four bits from the dialog; 0 cancelled.
int search_dialog(uint8_t options, uint8_t &new_options);
// From INPUT's position (its crc field) with INPUT's flags as the options:
// 1 found, the position at the hit; 0 not found (with the box) or empty.
int search_next();
// 1 and hit when found; INPUT positioned and its position field set first.
int search_stream(uint32_t &hit);
// Find File: from the handle's current position itself; the hit's offset or
// -1, with the line count so far (search_line_count) in lines.
int64_t search_file_handle(int handle, uint8_t *buffer, uint16_t size, uint8_t options, uint32_t &lines);

// The steps.
int search_begin(uint32_t &position);
void search_back_up(unsigned n, uint32_t &position);
int next_hex_digit(const char *&text); // 0-15, -1 at the end
int search_bytes(uint32_t &hit);
int search_chars(uint32_t &hit);
void search_not_found_box();
// The not-found box (an info box; tests catch it here).
extern void (*search_info_box)(const char *title, const char *text);
