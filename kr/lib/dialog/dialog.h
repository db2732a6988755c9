// Dialogs: windows with items, loaded from packed templates into one far
// heap block that holds, in this order, the head (16 bytes), the items (16
// bytes each), the save buffer (cols x rows cells and, with a shadow, its
// shadow bytes) and the items' data areas (data size x 16 bytes each).
// The block lives in the machine's memory, so its records hold far
// pointers (4 bytes) and routines as 32-bit far routine values.
//
// A template is the packed bytes of the program's data, writable: running a
// dialog writes its final position back, so it opens there the next time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "screen.h"
#include "talmora/memory.h"
#include "window.h"

// ---- far routines ------------------------------------------------------------------
// Item procedures, help routines and list refills are called with no
// arguments. An item procedure with flag 2000h returns a key; one that runs
// on choice (4000h) returns a dialog_state. A help routine returns 0 or 1.
using item_procedure = int (*)();
// A routine as the records in the machine's memory hold it; 0 is none.
using far_routine = uint32_t;
far_routine far_routine_of(item_procedure fn); // the same value for the same routine
item_procedure routine_at(far_routine r);      // null for 0 or a value never handed out

// ---- items -------------------------------------------------------------------------------
// Item types (flags bits 0-3).
constexpr uint16_t item_type_mask = 0x000F;
constexpr uint8_t item_push_button = 0, item_radio_button = 1, item_check_box = 2, item_list_cell = 3,
                  item_edit_field = 4, item_menu_item = 5, item_text_cell = 6, item_mouse_only = 7, item_scroll_up = 8,
                  item_scroll_down = 9, item_text_link = 10;
// Item flags.
constexpr uint16_t item_selected = 0x0010, // radio button selected; menu item with a bullet
    item_ticked = 0x0020,                  // check box ticked; menu item with AFh
    item_in_list = 0x0040,                 // list cell: one of the dialog's list cells
    item_edit_at_end = 0x0080,             // edit field: the cursor starts behind the text
    item_edit_options = 0x0100,            // edit field: the edit object gets flags 4010h
    item_cancel = 0x0200,                  // choosing it ends the dialog with 0
    item_hotkey_ends = 0x0400,             // choosing it by hotkey ends the dialog
    item_key_table = 0x1000,               // the data is a local key table
    item_procedure_handles = 0x2000,       // the procedure takes the place of the type handler
    item_procedure_on_choice = 0x4000,     // the procedure runs when the item is chosen
    item_disabled = 0x8000;                // never current, no hotkey, grey if a button

struct dialog_item {
    uint16_t flags;        // type in bits 0-3
    uint8_t size;          // data size in 16-byte units
    uint8_t hotkey;        // upper-case letter or 0
    window_rect rect;      // relative to the dialog's top-left cell
    mem::far_ptr data;     // the data area (null for size 0); the application may point it elsewhere
    far_routine procedure; // 0 at load; set by the application
};
static_assert(sizeof(dialog_item) == 16);

inline uint8_t item_type(const dialog_item &it) { return uint8_t(it.flags & item_type_mask); }
// The item's data in host memory (null when the data pointer is null or
// does not lead into the machine's memory); bytes: how many are needed.
uint8_t *item_data(const dialog_item &it, size_t bytes = 1);
// The data as a zero-terminated text, or null.
char *item_text(const dialog_item &it);
inline item_procedure item_get_procedure(const dialog_item &it) { return routine_at(it.procedure); }
inline void item_set_procedure(dialog_item &it, item_procedure fn) { it.procedure = far_routine_of(fn); }

// ---- the dialog object ---------------------------------------------------------------
// The window head (as screen_window, with a far buffer pointer) followed by
// the far pointer to the item array.
struct dialog_object {
    uint16_t flags;      // window flags (screen.h)
    uint8_t count;       // items
    uint8_t current;     // the current item
    window_rect rect;    // on the screen
    mem::far_ptr buffer; // the save buffer
    mem::far_ptr items;  // the item array
};
static_assert(sizeof(dialog_object) == 16);

dialog_item *dialog_items(const dialog_object &d); // the item array in host memory
bios::cell *dialog_buffer(const dialog_object &d); // the save buffer in host memory
// A pointer into the machine's memory as a far pointer (null for others).
mem::far_ptr far_of(const void *p);

// Window buffers from now on from the far heap (the program's start-up
// switches them before the initialisers run).
void window_buffers_in_far_heap();

// Record forms over a dialog head.
int window_show_record(dialog_object &d); // 1 and sets the visible flag, 0 when not open
int window_hide_record(dialog_object &d); // 1 and clears the visible flag

// ---- templates -------------------------------------------------------------------------
// Packed bytes, little-endian: memory size (2), window flags (2), item count
// (1), current item (1), x (1), y (1), cols (1), rows (1), the items (8
// bytes each: flags 2, data size 1, hotkey 1, x, y, cols, rows), then the
// attribute plane and the character plane, each run-length packed.
struct dialog_template {
    uint8_t *bytes; // writable: x and y are written back by dialog_run
    uint16_t size;  // bytes in all
    const char *name;
};
constexpr unsigned template_head_bytes = 10, template_item_bytes = 8;
constexpr uint8_t plane_run = 0xF0; // F0h-FFh start a run
uint16_t template_memory_size(const dialog_template &t);
uint16_t template_flags(const dialog_template &t);
uint8_t template_count(const dialog_template &t);
window_rect template_rect(const dialog_template &t);

// ---- dialogs ---------------------------------------------------------------------------
// Null when memory is short or the template is too short for its items.
// The dialog is open, not visible; its buffer holds its picture. A position
// that would leave the screen is moved onto it.
dialog_object *dialog_load(dialog_template &t);
// Runs the loop (dialog_event_loop); then writes the final x and y into the
// template. 0 cancelled, else the 1-based item that ended it (or a menu key).
int dialog_run(dialog_object *d, dialog_template &t);
// Hides the dialog (the screen comes back) and frees its memory.
void dialog_close(dialog_object *d);
int dialog_modal(dialog_template &t); // load, run, close; 0 when loading fails
int dialog_run_and_close(dialog_object *d);
void dialog_paint_items(dialog_object *d);
void dialog_paint_item(dialog_object *d, dialog_item &it);
void dialog_reload_image(dialog_object *d, const dialog_template &t);

// The dialog loop: runs an open dialog until it ends (0 cancelled, the
// 1-based item that ended it, or the key that asked for the next menu).
int dialog_event_loop(dialog_object *d);

// For item k of count items: the mask bits cleared, and set when bit k of
// value is 1.
void checkbox_bits_write(dialog_item *items, unsigned count, uint16_t mask, uint32_t value);
// Bit k set when item k has any of the mask bits.
uint32_t checkbox_bits_read(const dialog_item *items, unsigned count, uint16_t mask);

// ---- unpacking --------------------------------------------------------------------------
// One plane of count values from src (at most src_bytes read) into every
// second byte of cells: characters into the even bytes, attributes into the
// odd ones (colour indexes translated through the palette tables when
// indexes is set). Returns the bytes read.
size_t unpack_chars(const uint8_t *src, size_t src_bytes, bios::cell *cells, unsigned count);
size_t unpack_attributes(const uint8_t *src, size_t src_bytes, bios::cell *cells, unsigned count, bool indexes);
// Both planes, attributes first; count: bits 0-10 the cells, bit 15 colour indexes.
size_t unpack_screen_image(bios::cell *cells, const uint8_t *src, size_t src_bytes, uint16_t count);
constexpr uint16_t image_colour_indexes = 0x8000, image_cells_mask = 0x07FF;

// ---- the dialogs of the lower layers ------------------------------------------------
// "Directory not found:" with the path: 1 when OK was chosen (make it), else 0.
int directory_not_found_dialog(const char *path);
// The DOS layer's questions answered by these dialogs from now on.
void dialog_reports_install();

// ---- the F1 help routine --------------------------------------------------------------
constexpr unsigned help_stack_entries = 10;
extern item_procedure help_handler; // the current routine, null for none
extern unsigned help_depth;
void set_help_handler(item_procedure routine);
// A tenth push and a pop at depth 0 are refused (0); else 1.
int push_help_handler(item_procedure routine);
int pop_help_handler();
