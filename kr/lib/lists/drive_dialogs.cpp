// "Select disk", built for the drives there are, and "Drive not ready".
#include <cstring>
#include <vector>

#include "dialog.h"
#include "drives.h"
#include "startup.h"
#include "tpl_drive_not_ready.h"

namespace {

// Colour-index pairs (background, foreground) of the dialogs' roles.
constexpr uint8_t title_colour = 0x50, body_colour = 0x29, face_colour = 0x80, hotkey_colour = 0x8D,
                  shadow_colour = 0x25;
constexpr uint8_t lower_half = 0xDC, upper_half = 0xDF;
constexpr unsigned per_row = 8, button_cols = 5, button_step = 7, first_x = 4, first_y = 2, screen_cols = 80,
                   dialog_row = 9;
constexpr unsigned error_from = 3, error_cols = 29;

// Escapes any value that would read as the run marker: from plane_run upwards, a value v becomes
// three bytes, plane_run, 1, v. Equal neighbours are not merged, so the output is at least as long
// as the plane.
void pack_plane(std::vector<uint8_t> &out, const std::vector<uint8_t> &plane)
{
    for (uint8_t v : plane) {
        if (v >= plane_run) {
            out.insert(out.end(), {plane_run, 1, v}); // such a value is a run of one
        } else {
            out.push_back(v);
        }
    }
}

bool critical_error_pending() { return critical_error.code || critical_error.flags || critical_error.drive; }

// The packed template of one push button per drive, with the current one preselected.
std::vector<uint8_t> select_disk_template(const char *title, const std::vector<int> &drives)
{
    const unsigned n = unsigned(drives.size());
    const unsigned rows_of_buttons = (n + per_row - 1) / per_row;
    // A row holds at most eight buttons, so the width stops growing at 63 columns and further
    // drives add two rows each: 3 drives give 28 by 5, 9 drives give 63 by 7. n must not be 0,
    // which select_disk_load rules out.
    const unsigned cols = n > per_row ? per_row * button_step + 7 : n * button_step + 7;
    const unsigned rows = 5 + 2 * (rows_of_buttons - 1);
    const uint16_t flags = window_shadow | window_movable | window_colour_indexes;
    const unsigned memory = 16 + 16 * n + 2 * cols * rows + cols + 2 * rows - 2;
    const int current_drive = get_current_drive();
    unsigned current = 0;
    // current is a button index, not a drive number. While a critical error is recorded, the
    // button of A: is preselected instead of the current drive's; without a match the first button
    // stays.
    for (unsigned k = 0; k < n; ++k)
        if (critical_error_pending() ? drives[k] == 0 : drives[k] == current_drive) current = k;

    std::vector<uint8_t> attrs(cols * rows, body_colour), chars(cols * rows, ' ');
    for (unsigned x = 0; x < cols; ++x) attrs[x] = title_colour;
    // Cutting the title to cols keeps the copy inside row 0. "Select disk" in 28 columns starts at
    // column 8.
    const size_t title_len = std::min<size_t>(std::strlen(title), cols);
    std::memcpy(&chars[(cols - title_len) / 2], title, title_len);

    // The ten header bytes come first, words low byte first, then one eight-byte record per
    // button, then the two planes; the order is the template's format.
    std::vector<uint8_t> t{uint8_t(memory),
                           uint8_t(memory >> 8),
                           uint8_t(flags),
                           uint8_t(flags >> 8),
                           uint8_t(n),
                           uint8_t(current),
                           uint8_t((screen_cols - cols) / 2),
                           uint8_t(dialog_row),
                           uint8_t(cols),
                           uint8_t(rows)};
    for (unsigned k = 0; k < n; ++k) {
        // Buttons run left to right, then down: k = 9 lands in the second row at x = 11, y = 4.
        const unsigned x = first_x + button_step * (k % per_row), y = first_y + 2 * (k / per_row);
        const uint8_t letter = uint8_t('A' + drives[k]);
        const uint16_t item_flags = item_push_button | item_hotkey_ends;
        t.insert(t.end(),
                 {uint8_t(item_flags), uint8_t(item_flags >> 8), 0, letter, uint8_t(x), uint8_t(y),
                  uint8_t(button_cols), 1});
        for (unsigned i = 0; i < button_cols; ++i) attrs[y * cols + x + i] = face_colour;
        attrs[y * cols + x + 2] = hotkey_colour;
        chars[y * cols + x + 2] = letter;
        attrs[y * cols + x + button_cols] = shadow_colour;
        chars[y * cols + x + button_cols] = lower_half;
        // The lower shadow is shifted one column right of the face. Row y + 1 is still inside the
        // planes, since the last button row is followed by two more rows.
        for (unsigned i = 1; i <= button_cols; ++i) {
            attrs[(y + 1) * cols + x + i] = shadow_colour;
            chars[(y + 1) * cols + x + i] = upper_half;
        }
    }
    pack_plane(t, attrs);
    pack_plane(t, chars);
    return t;
}

} // namespace

std::vector<int> select_disk_drives()
{
    std::vector<int> drives;
    for (int d = 0; d < int(drive_count); ++d)
        if (get_drive_kind(d) != drive_none) drives.push_back(d);
    return drives;
}

// t points into bytes, so the caller must keep bytes alive and unresized for as long as t is used.
dialog_object *select_disk_load(const char *title, std::vector<uint8_t> &bytes, dialog_template &t)
{
    const std::vector<int> drives = select_disk_drives();
    if (drives.empty()) return nullptr;
    bytes = select_disk_template(title, drives);
    t = dialog_template{bytes.data(), uint16_t(bytes.size()), "select_disk"};
    return dialog_load(t);
}

int select_disk_dialog(const char *title)
{
    std::vector<uint8_t> bytes;
    dialog_template t{};
    dialog_object *d = select_disk_load(title, bytes, t);
    if (!d) return 0;
    const int r = dialog_run(d, t);
    int chosen = 0;
    // dialog_run's result counts buttons from 1, and gaps in the letters make that differ from the
    // drive. With A:, C: and D:, r = 2 is the button "C", which gives 3. The hotkey has to be read
    // before the dialog is closed.
    if (r > 0 && r <= d->count) chosen = dialog_items(*d)[r - 1].hotkey - 'A' + 1; // drive number + 1
    dialog_close(d);
    return chosen;
}

dialog_object *drive_not_ready_load(int drive)
{
    dialog_object *d = dialog_load(tpl_drive_not_ready);
    if (!d) return nullptr;
    bios::cell *cells = dialog_buffer(*d);
    const unsigned cols = d->rect.cols;
    // The drive letter in front of the colon of "Unable to read drive  :".
    for (unsigned x = 1; x < cols; ++x)
        if (cells[2 * cols + x].ch == ':') {
            cells[2 * cols + x - 1].ch = uint8_t('A' + drive);
            break;
        }
    // The text follows kr_errno as it stands now, so the failing drive test must be the last thing
    // that set it. It is centred in 29 columns from column 3: nine characters start at column 13.
    const char *text = error_text(kr_errno);
    const size_t n = std::min<size_t>(std::strlen(text), error_cols);
    const unsigned from = unsigned(error_from + (error_cols - n) / 2);
    for (size_t i = 0; i < n; ++i) cells[4 * cols + from + i].ch = uint8_t(text[i]);
    return d;
}

// A dialog that cannot be loaded counts as "Cancel", so the loop in change_drive_retry ends
// instead of spinning.
int drive_not_ready_dialog(int drive)
{
    dialog_object *d = drive_not_ready_load(drive);
    if (!d) return 0;
    const int r = dialog_run(d, tpl_drive_not_ready);
    dialog_close(d);
    return r == int(drive_not_ready_try_again) + 1;
}
