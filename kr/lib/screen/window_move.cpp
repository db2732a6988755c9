// Moving a shown window by one cell (the keys) and with the mouse.
#include "input.h"
#include "window.h"

namespace {

struct pointer_hidden {
    pointer_hidden() { hide_mouse_push(); }
    ~pointer_hidden() { show_mouse_pop(); }
};

// The window shown one cell further when it fits there and stays off row 0
// (the menu line's); the shadow is taken down first and drawn again after.
window_rect step(uint16_t flags, bios::cell *buffer, window_rect r, int dx, int dy)
{
    const int x = r.x + dx, y = r.y + dy;
    if (x < 0 || (dy < 0 && r.y <= 1)) return r;
    window_rect to = r;
    to.x = uint8_t(x);
    to.y = uint8_t(y);
    if (!window_fits(to) || !buffer || !(flags & window_open_flag)) return r;
    pointer_hidden h;
    window_move(r, buffer, uint16_t(flags | window_visible), to.x, to.y);
    return r;
}

} // namespace

window_rect window_move_up(uint16_t flags, bios::cell *buffer, window_rect r) { return step(flags, buffer, r, 0, -1); }
window_rect window_move_down(uint16_t flags, bios::cell *buffer, window_rect r) { return step(flags, buffer, r, 0, 1); }
window_rect window_move_left(uint16_t flags, bios::cell *buffer, window_rect r)
{
    return step(flags, buffer, r, -1, 0);
}
window_rect window_move_right(uint16_t flags, bios::cell *buffer, window_rect r)
{
    return step(flags, buffer, r, 1, 0);
}

void window_drag(uint16_t flags, bios::cell *buffer, window_rect &r)
{
    constexpr unsigned left_button = 1;
    unsigned column, row;
    get_mouse_state(column, row);
    const int dx = int(column) - r.x, dy = int(row) - r.y;
    const uint16_t shown = uint16_t((flags | window_visible) & ~window_shadow);
    if (flags & window_shadow) shadow_hide(buffer, r);
    cursor_record c;
    cursor_save(c);
    cursor_off();
    // One step a poll toward the pointer, columns first.
    while (get_mouse_state(column, row) == left_button) {
        const int want_x = int(column) - dx, want_y = int(row) - dy;
        const window_rect before = r;
        if (want_x != r.x) r = step(shown, buffer, r, want_x < r.x ? -1 : 1, 0);
        if (r.x == before.x && want_y != r.y) r = step(shown, buffer, r, 0, want_y < r.y ? -1 : 1);
    }
    cursor_restore(c);
    if (flags & window_shadow) shadow_show(buffer, r);
}
