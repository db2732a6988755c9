// The harness's template scenario: a template of the library shown over a
// fixed background; the left button on its title row drags it, Alt+arrows
// move it, Esc closes it. The last row tells what happened.
#include <cstdio>
#include <cstring>
#include <string>

#include "dialog.h"
#include "input.h"
#include "screen.h"
// The library's registry (the harness has a templates.h of its own).
extern dialog_template *const kr_templates[];

namespace {

void status(const char *text)
{
    const unsigned row = console_state.last_row;
    // Blanking the whole row first keeps the tail of a longer earlier text from showing behind a
    // shorter one. The fill code carries the attribute in its high byte and the character in its
    // low byte.
    screen_fill(0, row, console_state.columns, uint16_t(colour(3, 12) << 8 | ' '));
    screen_put_string(1, row, 0, 0, text);
}

void status_at(const char *what, const dialog_object &d)
{
    std::string s = std::string(what) + " " + std::to_string(d.rect.x) + " " + std::to_string(d.rect.y);
    status(s.c_str());
}

} // namespace

int template_scenario(const char *name)
{
    dialog_template *t = nullptr;
    // The table ends at a null pointer. The loop doesn't stop at a match, so of two templates with
    // the same name the later one is taken.
    for (dialog_template *const *p = kr_templates; *p; p++)
        if (!std::strcmp((*p)->name, name)) t = *p;
    if (!t) {
        std::fprintf(stderr, "kr_harness: no template \"%s\"\n", name);
        // 2 means an unknown name, found before the screen is touched; 1 means no memory for the
        // dialog, and 0 a normal end by Esc.
        return 2;
    }
    cursor_off();
    // last_row is an index, so the count is one more: 24 gives 25 rows, and with 80 columns the
    // fill below covers 2000 cells.
    const unsigned rows = console_state.last_row + 1u;
    screen_fill(0, 0, console_state.columns * rows, uint16_t(colour(0, 1) << 8 | 0xB0));
    screen_fill(0, 0, console_state.columns, uint16_t(colour(3, 12) << 8 | ' '));
    screen_printf(1, 0, 0, 0, "Template %s", name);
    dialog_object *d = dialog_load(*t);
    if (!d) {
        status("NO MEMORY");
        return 1;
    }
    window_show_record(*d);
    status_at("AT", *d);
    show_mouse();
    for (;;) {
        const uint16_t key = read_input_event();
        bios::cell *buffer = dialog_buffer(*d);
        if (key == key_esc) break;
        if (key == key_mouse) {
            unsigned column, row;
            get_mouse_state(column, row);
            if ((d->flags & window_movable) && row == d->rect.y && window_hit(d->rect, column, row)) {
                status("DRAG");
                window_drag(d->flags, buffer, d->rect);
            } else {
                wait_mouse_release();
            }
        } else if (key == 0x9800) {
            // The returned rectangle must be stored back, since status_at and the next title row
            // test read d->rect.
            d->rect = window_move_up(d->flags, buffer, d->rect);
        } else if (key == 0xA000) {
            d->rect = window_move_down(d->flags, buffer, d->rect);
        } else if (key == 0x9B00) {
            d->rect = window_move_left(d->flags, buffer, d->rect);
        } else if (key == 0x9D00) {
            d->rect = window_move_right(d->flags, buffer, d->rect);
        } else {
            // Other keys skip status_at, so the last row keeps its text.
            continue;
        }
        // Also replaces "DRAG" once window_drag has returned.
        status_at("AT", *d);
    }
    dialog_close(d);
    return 0;
}
