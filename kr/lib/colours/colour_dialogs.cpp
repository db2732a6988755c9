// The colour-table and palette-register dialogs over the "Color" template:
// every change is shown at once (the dialog unpacked again in the new
// colours, a register loaded as it changes), and Cancel puts back the 48
// bytes of the palette tables as they were.
#include <cstring>

#include "colours.h"
#include "dialog.h"
#include "dialog_loop.h"
#include "input.h"
#include "screen.h"
#include "setup_block.h"
#include "tpl_color.h"

namespace {

const char *const foreground_labels[colour_rows] = {
    "Title line", "Frame",  "Files", "System file", "Hidden file", "PButt Shade", "Key Bar",    "Gray",
    "Inactive",   "Dialog", "Panel", "Directory",   "Menus",       "Title-Key",   "Dialog-Key", "Menus-Key"};
// Indexed by cell minus 16. The empty names are cells 26 and 27, and the last two name cells 30
// and 31, whose entries hold foreground values.
const char *const background_labels[colour_rows] = {
    "Desktop",     "Panel",       "Dialog", "Menus", "Error",     "Title",     "Reverse",     "Gray",
    "Push Button", "Active file", "",       "",      "Text View", "Text Edit", "View foregr", "Edit foregr"};

// Columns and rows count from the dialog's top-left cell, so the 16 entries fill rows 4 to 19.
constexpr unsigned first_row = 4, label_cells = 13, block_cells = 3;
constexpr unsigned foreground_value_x = 2, foreground_label_x = 5, background_value_x = 26, background_label_x = 29,
                   idc_block_x = 52, register_value_x = 5;
constexpr unsigned header_x = 3, header_y = 2, header_cells = 35, palette_title_x = 25;
constexpr unsigned background_dialog = 2;

// One copy for both dialogs, taken on opening and put back on cancel; a second colour dialog
// opened inside the first would overwrite it.
palette_tables saved;

// Where the dialog's cells are: the screen while it is shown, else its buffer.
struct dialog_cells {
    cell_buffer b;
    unsigned x0, y0;
    bool screen;
    explicit dialog_cells(const dialog_object &d) : screen((d.flags & window_visible) != 0)
    {
        if (screen) {
            b = screen_buffer();
            x0 = d.rect.x;
            y0 = d.rect.y;
            hide_mouse_push();
        } else {
            b = cell_buffer{dialog_buffer(d), d.rect.cols, d.rect.rows};
            x0 = y0 = 0;
        }
    }
    // Balances the constructor's hide_mouse_push, which was made only for the screen.
    ~dialog_cells()
    {
        if (screen) show_mouse_pop();
    }
    void text(unsigned x, unsigned y, const char *s, unsigned max)
    {
        put_string_hotkey(b, x0 + x, y0 + y, s, max, 0, 0);
    }
    void attribute(unsigned x, unsigned y, unsigned n, uint8_t a) { cells_set_attribute(b, x0 + x, y0 + y, n, a); }
    void blank(unsigned x, unsigned y, unsigned n)
    {
        // Only the characters change; the attributes stay, and cells without an address in the
        // buffer are skipped.
        for (unsigned i = 0; i < n; i++)
            if (bios::cell *c = rect_address(x0 + x + i, y0 + y, b)) c->ch = ' ';
    }
};

void set_cell_texts(dialog_object &d, bool registers)
{
    dialog_item *items = dialog_items(d);
    for (unsigned cell = 0; cell < colour_cells && cell < d.count; cell++) {
        char *text = item_text(items[cell]);
        if (!text) continue;
        const unsigned row = cell % colour_rows;
        // With registers set, the numbers take the place of the foreground labels, while cells
        // 16-31 keep their background names.
        if (registers && cell < colour_rows)
            kr_sprintf(text, 16, " %3d", setup->palette.registers[row]);
        else
            kr_sprintf(text, 16, " %s", cell < colour_rows ? foreground_labels[row] : background_labels[row]);
    }
}

// The values and the label colours over the template's picture.
void color_dialog_draw(const dialog_object &d)
{
    const palette_tables &p = setup->palette;
    dialog_cells c(d);
    char digit[4];
    for (unsigned i = 0; i < colour_rows; i++) {
        const unsigned y = first_row + i;
        kr_sprintf(digit, "%X", p.foreground[i]);
        c.text(foreground_value_x, y, digit, 1);
        c.attribute(foreground_label_x, y, label_cells, colour_label_attribute(p, i));
        // A sample of colour i on the dialog background: with background entry 70h, row 3 gets
        // 73h.
        c.attribute(idc_block_x, y, block_cells, uint8_t(p.background[background_dialog] | i));
        const unsigned cell = colour_rows + i;
        // Backgrounds sit in the high four bits, so 30h shows as 3; cells 30 and 31 show their low
        // four bits instead.
        kr_sprintf(digit, "%X", cell < colour_first_raw_cell ? p.background[i] >> 4 : p.background[i] & 0x0F);
        c.text(background_value_x, y, digit, 1);
        c.attribute(background_label_x, y, label_cells, colour_label_attribute(p, cell));
    }
}

void palette_values_draw(const dialog_object &d)
{
    dialog_cells c(d);
    char value[8];
    for (unsigned i = 0; i < colour_rows; i++) {
        kr_sprintf(value, "%3d", setup->palette.registers[i]);
        c.text(register_value_x, first_row + i, value, 3);
    }
}

void palette_header_draw(const dialog_object &d)
{
    dialog_cells c(d);
    c.blank(header_x, header_y, header_cells);
    c.text(header_x, header_y, " Value", header_cells);
    c.text(palette_title_x, 0, "Palette", 7);
}

int color_cell_procedure()
{
    dialog_object *d = current_dialog;
    const uint16_t key = dialog_cell_event();
    // Other keys go back to the caller unchanged, as does any key when the current item is not one
    // of the 32 colour cells.
    if (!d || (key != key_pgup && key != key_pgdn) || d->current >= colour_cells) return key;
    uint8_t &entry = colour_cell_entry(setup->palette, d->current);
    // The step depends on the cell: PgUp takes a foreground from 7 to 8 but a background from 30h
    // to 40h, and F0h stays F0h.
    entry = colour_cell_step(d->current, entry, key == key_pgup);
    // The whole dialog in the new colours: its picture unpacked again.
    dialog_reload_image(d, tpl_color);
    // Must follow the reload, since the values and label colours lie over the unpacked picture.
    color_dialog_draw(*d);
    return 0;
}

int palette_cell_procedure()
{
    dialog_object *d = current_dialog;
    if (!d) return key_esc;
    // Drawn before dialog_cell_event, which lays the selection bar over the cell and puts the
    // covered cells back when it returns; the bar then saves current digits.
    palette_values_draw(*d);
    const uint16_t key = dialog_cell_event();
    if ((key != key_pgup && key != key_pgdn) || d->current >= colour_rows) return key;
    uint8_t &value = setup->palette.registers[d->current];
    // Wraps, unlike the colour cells: PgUp on 255 gives 0 and PgDn on 0 gives 255.
    value = palette_register_step(value, key == key_pgup);
    palette_set_register(uint8_t(d->current), value);
    // Keeps the item's own text in step with the register, so a later repaint of the items does
    // not bring back the old number.
    set_cell_texts(*d, true);
    palette_values_draw(*d);
    return 0;
}

// Loads the template, keeps the tables and shows the dialog with its values.
dialog_object *open_color_dialog(bool registers)
{
    dialog_object *d = dialog_load(tpl_color);
    if (!d) return nullptr;
    // Has to come before the dialog runs, as the cell procedures edit setup->palette in place.
    saved = setup->palette;
    dialog_item *items = dialog_items(*d);
    for (unsigned cell = 0; cell < colour_cells && cell < d->count; cell++) {
        dialog_item &it = items[cell];
        // Disabled items never become current, so in the register dialog the background cells
        // cannot be reached.
        if (registers && cell >= colour_rows)
            it.flags |= item_disabled;
        else
            item_set_procedure(it, registers ? palette_cell_procedure : color_cell_procedure);
    }
    set_cell_texts(*d, registers);
    dialog_paint_items(d);
    // Sets the visible flag, so the drawing below goes to the screen and not into the save buffer.
    window_show_record(*d);
    color_dialog_draw(*d);
    if (registers) {
        palette_header_draw(*d);
        palette_values_draw(*d);
    }
    return d;
}

int run_color_dialog(dialog_object *d, bool registers)
{
    const int result = dialog_run(d, tpl_color);
    dialog_close(d);
    // Any nonzero result, whichever item ended the dialog, keeps the edits and becomes 1.
    if (result) return 1;
    setup->palette = saved;
    // Restoring the table alone would leave the changed registers loaded.
    if (registers) palette_set_registers(setup->palette.registers);
    return 0;
}

} // namespace

int color_table_dialog()
{
    dialog_object *d = open_color_dialog(false);
    return d ? run_color_dialog(d, false) : 0;
}

int palette_register_dialog()
{
    // Both calls need the same flag, or a cancel would not load the registers again.
    dialog_object *d = open_color_dialog(true);
    return d ? run_color_dialog(d, true) : 0;
}
