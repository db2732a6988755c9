// The message box sized to its text, in its error and information forms,
// and the reports built on it.
#include <cstring>

#include "box_dialog.h"
#include "boxes.h"
#include "dos_layer.h"
#include "setup_block.h"

namespace {

constexpr unsigned counted_line_feeds = 17, shown_lines = 18;
constexpr unsigned box_text_bytes = 4096;

// The palette entry a box is built with, put back when it is done.
struct palette_entry_swap {
    uint8_t &entry, saved;
    palette_entry_swap(uint8_t &e, uint8_t value) : entry(e), saved(e) { entry = value; }
    ~palette_entry_swap() { entry = saved; }
};

} // namespace

int message_box(const char *title, uint16_t flags, const char *text)
{
    // The text is cut into lines in a copy: the caller's may be a literal.
    static char lines[box_text_bytes];
    std::strncpy(lines, text ? text : "", sizeof lines - 1);
    lines[sizeof lines - 1] = 0;

    unsigned count = 1, longest = title ? unsigned(std::strlen(title)) : 0;
    char *starts[counted_line_feeds + 1] = {lines};
    for (char *p = lines, *line = lines;; p++) {
        if (*p == '\n' && count <= counted_line_feeds) {
            *p = 0;
            if (unsigned(p - line) > longest) longest = unsigned(p - line);
            line = starts[count++] = p + 1;
        } else if (!*p || *p == '\n') {
            // The last line shown ends at a line feed not counted.
            *p = 0;
            if (unsigned(p - line) > longest) longest = unsigned(p - line);
            break;
        }
    }

    window_rect r{};
    if (longest > 0 && longest < 70) {
        r.cols = uint8_t(longest + 8);
        r.x = uint8_t((80 - r.cols) / 2);
    } else {
        r.cols = 76;
        r.x = 2;
    }
    if (r.cols < 40) {
        r.cols = 40;
        r.x = 20;
    }
    r.rows = uint8_t(count + 5);
    r.y = r.rows + 7u > console_state.last_row ? 1 : 7;

    const bool error_form = (flags & box_error_form) == box_error_form;
    palette_tables &p = setup->palette;
    palette_entry_swap title_line(p.background[5], error_form ? 0x70 : p.background[5]);
    const uint8_t attribute = error_form ? colour(4, 7) : colour(2, 9);
    dialog_object *d = dialog_build(r, flags, 1, attribute, title);
    if (!d) return 0;
    const cell_buffer b = dialog_cells(d);
    for (unsigned k = 0; k < count && k < shown_lines; k++) cells_put_fitted(b, 3, k + 2, r.cols - 6u, starts[k]);

    dialog_item &ok = dialog_items(*d)[0];
    ok.flags = uint16_t(item_push_button | (error_form ? item_cancel : 0));
    ok.hotkey = 'O';
    ok.rect = window_rect{uint8_t(r.cols / 2 - 3), uint8_t(count + 3), 6, 1};
    draw_button(b, ok.rect.x, ok.rect.y, 6, "&Ok");
    return dialog_run_and_close(d);
}

int error_box_errno(const char *title, const char *format, const char *object)
{
    const uint16_t saved_errno = kr_errno;
    error_box(title, format, object, error_text(saved_errno));
    kr_errno = saved_errno;
    return -1;
}

int delete_error_box(const char *name)
{
    return error_box_errno("Error delete", "Can't delete the file:\n%s\n\n%s", name);
}

int not_implemented_box() { return error_box(nullptr, "Function not implemented"); }
