// The colour dialogs: the colour-table dialog edits the foreground and
// background tables of the palette tables, the palette-register dialog the
// 16 palette registers; both show each change at once.
#pragma once
#include <cstdint>

#include "setup_block.h"

// The dialog's 32 cells: 0-15 the foreground entries, 16-31 the background
// entries, of which the last two (cells 30 and 31) hold foreground values.
constexpr unsigned colour_cells = 32, colour_rows = 16;
constexpr unsigned colour_first_raw_cell = 30;

// The entry a cell edits.
uint8_t &colour_cell_entry(palette_tables &p, unsigned cell);
// PgUp (up) or PgDn on a cell's value: a foreground by 1 within 0-15, a
// background by 10h within 00h-F0h, the last two by 1 within 0-15; the
// value stays at the bounds.
uint8_t colour_cell_step(unsigned cell, uint8_t value, bool up);
// The attribute a row's label is painted in: a foreground entry on its
// sample background, a background entry with its sample foreground.
uint8_t colour_label_attribute(const palette_tables &p, unsigned cell);
// A palette register's value after PgUp or PgDn: 8 bits, wrapping.
inline uint8_t palette_register_step(uint8_t value, bool up) { return uint8_t(up ? value + 1 : value - 1); }

// ---- the dialogs (the "Color" template) -------------------------------------------
// 1 when closed with OK (or Enter on a cell); 0 when cancelled, the tables
// then as before. 0 and nothing changed when the dialog cannot be loaded.
int color_table_dialog();
// The same over the palette registers, each change loaded at once; on
// cancel the registers are put back and all 16 loaded again.
int palette_register_dialog();
