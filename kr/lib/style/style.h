// Syntax-colouring styles: a style file compiled into a compact rule list
// kept with the editor, and the colouring of one painted line by it.
#pragma once
#include <cstdint>

#include "talmora/bios_data.h"

struct edit_object;

// One compiled rule: kind, attribute, then NUL-ended words ended by an empty
// one. Rules follow one another; kind 0 ends the list.
struct style_rule {
    uint8_t kind; // 1-9: the position of the kind letter in style_kind_letters
    uint8_t attribute;
};
constexpr char style_kind_letters[] = "aoqdcsbwn";
enum : uint8_t {
    style_base = 1,
    style_control,
    style_quote,
    style_number,
    style_characters,
    style_string,
    style_to_end,
    style_word,
    style_range,
};
constexpr unsigned style_buffer_size = 4096; // words that would pass its end are dropped
constexpr unsigned style_look_back = 3000;   // lines a range looks back for its opening word
constexpr unsigned style_cells = 128;

// Compiles the [.] list of the style file path into out (room bytes, the
// list ended by kind 0); highlight is the editor's highlight attribute and
// fill, which kind a rules change as they are met. Returns the list's size.
unsigned style_compile(const char *path, uint8_t *out, unsigned room, uint8_t &highlight_attribute,
                       uint8_t &highlight_fill);
// The style of the current editor's file: the [Style] entry of kr.ini named
// by its extension (the whole name without one), else "default", from the
// "style" directory below the configuration directory. 0, or -1 when the
// rule list's block cannot be had.
int style_load();
void style_free(edit_object &o);
// Applies the current editor's rules to the cells of one painted line (the
// part from its first shown column over at most 128 bytes).
void style_color_line(unsigned index, bios::cell *cells, const char *line, unsigned length);
