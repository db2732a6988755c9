// Painting the edit object's lines, its block and its cursor.
#include <cstring>

#include "edit.h"
#include "input.h"
#include "setup_block.h"
#include "style.h"

namespace {

// Builds a line as a row of cells in memory and then copies the visible part to the screen, so the
// mouse pointer is hidden only during the copy. The layers go on in order: fill, characters,
// syntax colours, block. Lines are numbered from the start of the text, and top_line turns such a
// number into a screen row.
edit_object &obj() { return *current_edit; }
bool multi() { return edit_multi_line(obj()); }
constexpr unsigned row_cells = 128;
constexpr uint16_t cursor_shape = 0x0607;

bool in_block(unsigned line, unsigned column)
{
    const edit_object &o = obj();
    if (edit_block_empty()) return false;
    unsigned sl = o.block_start_line, sc = o.block_start_column, el = o.block_end_line, ec = o.block_end_column;
    if (sl > el || (sl == el && sc > ec)) {
        std::swap(sl, el);
        std::swap(sc, ec);
    }
    if (!multi()) sl = el = line;
    if (line < sl || line > el) return false;
    if (line == sl && column < sc) return false;
    if (line == el && column >= ec) return false;
    return true;
}

} // namespace

void edit_place_cursor()
{
    edit_object &o = obj();
    const unsigned row = o.y + (multi() ? o.cursor_row : 0u), column = o.x + o.cursor_column;
    // The row is the high byte and the column the low one: row 5, column 10 gives 050Ah.
    o.cursor.position = uint16_t(row << 8 | (column & 0xFF));
    o.cursor.shape = cursor_shape;
    cursor_restore(o.cursor);
}

void edit_show_cursor() { edit_place_cursor(); }

void edit_paint_line(unsigned index)
{
    const edit_object &o = obj();
    const bool styled = (o.flags & edit_syntax) != 0;
    const uint8_t attribute = styled ? o.highlight_attribute : o.attribute, fill = styled ? o.highlight_fill : o.fill;
    bios::cell row[row_cells];
    for (bios::cell &c : row) c = bios::cell{fill, attribute};
    // Rows behind the last line get no text and are painted as fill, which wipes what stood there.
    const char *line = multi() && index >= o.line_count ? nullptr : edit_line_address(index);
    if (line) {
        const size_t length = strnlen(line, o.line_size ? o.line_size - 1u : 0);
        for (unsigned i = 0; i < row_cells && o.first_column + i < length; i++) {
            uint8_t ch = uint8_t(line[o.first_column + i]);
            if (ch == uint8_t(edit_filler) || (ch == uint8_t(edit_tab) && !(o.flags & edit_show_tabs))) ch = ' ';
            row[i].ch = ch;
        }
        if (styled) style_color_line(index, row, line, unsigned(length));
    }
    const uint8_t block = setup->palette.background[6];
    // The block comes after the syntax colours, so its attribute replaces theirs.
    for (unsigned i = 0; i < row_cells; i++)
        if (in_block(index, o.first_column + i)) row[i].attr = block;
    if (index < o.top_line) return;
    const unsigned screen_row = o.y + (multi() ? index - o.top_line : 0u);
    const cell_buffer screen = screen_buffer();
    hide_mouse_push();
    for (unsigned i = 0; i < o.columns && i < row_cells; i++)
        if (bios::cell *c = rect_address(o.x + i, screen_row, screen)) *c = row[i];
    show_mouse_pop();
}

void edit_paint()
{
    const edit_object &o = obj();
    edit_place_cursor();
    const unsigned rows = multi() && o.rows ? o.rows : 1u;
    for (unsigned r = 0; r < rows; r++) edit_paint_line(multi() ? o.top_line + r : 0u);
}
