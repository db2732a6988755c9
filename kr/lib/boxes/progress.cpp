// The progress window of long operations: the names of the file being
// worked on, a bar of 64 cells, and the Esc question.
#include <cstring>

#include "box_dialog.h"
#include "boxes.h"
#include "dos_layer.h"
#include "input.h"
#include "templates.h"

// Shows how far a long operation has come and lets Esc stop it. A caller opens the window,
// announces each file with progress_next_file, reports positions with progress_update and closes
// the window at the end. The step and name kept in state link these calls: the first scales the
// bar, the second fills the Esc question. Both reporting calls return operation_terminated when
// the user chooses to stop, otherwise 0.
screen_window progress_window = {0x070C, 0, 0, window_rect{4, 9, 72, 6}, nullptr};

namespace {

constexpr unsigned bar_cells = 64, bar_column = 8, bar_row = 13, source_row = 11, target_row = 12;
constexpr uint8_t light_shade = 0xB0, full_block = 0xDB;

struct progress_state {
    uint32_t size, step;
    char name[256]; // what the Esc question shows
    unsigned name_column;
} state;

// False when the window couldn't be opened; the reporting calls then return 0 at once, without
// looking for Esc.
bool shown() { return progress_window.flags & window_visible; }

void remember_name(const char *name)
{
    std::strncpy(state.name, name ? name : "", sizeof state.name - 1);
    state.name[sizeof state.name - 1] = 0;
}

void reset_bar() { screen_fill_at(bar_column, bar_row, bar_cells, light_shade); }

void name_row(unsigned row, const char *name)
{
    // Names end at column 71 like the bar, whichever column they start in: 59 cells from column
    // 13, 64 from column 8.
    const unsigned width = 72 - state.name_column;
    screen_fill_at(state.name_column, row, width, ' ');
    screen_put_fitted(state.name_column, row, width, name);
}

} // namespace

void progress_open(const char *title, const char *label)
{
    // The title stands in the Esc question until the first file name replaces it.
    remember_name(title);
    state.size = state.step = 0;
    state.name_column = label ? 13 : 8;
    if (!window_open_record(progress_window, colour(2, 9), title)) return;
    window_show_record(progress_window);
    if (label) screen_printf(bar_column, source_row, colour(2, 14), 0, "%s\n  to", label);
    reset_bar();
}

int progress_next_file(const char *source, const char *target, uint32_t size)
{
    if (!shown()) return 0;
    // Without a source only the target row changes; the bar, its step and the remembered name
    // stay.
    if (source) {
        state.size = size;
        state.step = size / bar_cells;
        name_row(source_row, source);
        name_row(target_row, target ? target : "");
        reset_bar();
        remember_name(path_file_name(source));
    } else {
        name_row(target_row, target ? target : "");
    }
    idle_hook();
    return progress_cancel_check();
}

int progress_update(uint32_t position)
{
    if (!shown()) return 0;
    unsigned n = bar_cells;
    // A size below 64 gives step 0, which would divide by zero; the whole bar is filled instead.
    if (state.step) {
        // The smallest n >= 1 with n x step >= position.
        const uint64_t cells = (uint64_t(position) + state.step - 1) / state.step;
        // With size 6400 the step is 100, so position 250 fills 3 cells. The upper limit is needed
        // because the step is rounded down: size 100 has step 1, and position 100 would give 100
        // cells.
        n = unsigned(cells < 1 ? 1 : cells > bar_cells ? bar_cells : cells);
    }
    screen_fill_at(bar_column, bar_row, n, full_block);
    return progress_cancel_check();
}

int progress_cancel_check()
{
    if (!key_check_escape()) return 0;
    // If the question can't be loaded, text_box returns 0 and the operation goes on.
    return text_box(state.name) == 1 ? operation_terminated : 0;
}

void progress_close() { window_close_record(progress_window); }

int text_box(const char *text)
{
    dialog_object *d = dialog_load(tpl_confirm_continue);
    if (!d) return 0;
    cells_put_fitted(dialog_cells(d), 4, 2, 34, text ? text : "");
    const int result = dialog_run(d, tpl_confirm_continue);
    dialog_close(d);
    return result == confirm_continue_terminate + 1 ? 1 : 0;
}
