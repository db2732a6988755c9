// Opening and closing a viewing, and the viewer's Copy and Seek dialogs.
#include <cstdio>
#include <cstring>
#include <string>

#include "boxes.h"
#include "dos_layer.h"
#include "input.h"
#include "setup_block.h"
#include "stream.h"
#include "talmora/dos.h"
#include "text.h"
#include "tpl_view_copy.h"
#include "tpl_view_keys.h"
#include "tpl_view_seek.h"
#include "tpl_view_title.h"
#include "viewer.h"

// Runs one viewing from opening to closing: tview builds the state on its own stack, makes it
// current through the global view pointer, fills INPUT, puts up the windows and hands control to
// the key loop. The Copy and Seek dialogs are called from that loop and work on the same state and
// the same INPUT stream. The previous view pointer is kept and put back on each way out, so the
// state must not be used once tview has returned.
view_state *view;
// Keeps the last confirmed choice of target, so the next Copy dialog opens with it.
uint8_t view_copy_to_clipboard;

namespace {

// Where the line image starts in the shared block; INPUT's buffer must end before it.
constexpr unsigned image_offset = 32780;
constexpr unsigned title_width = 41, size_gap = 14;

int quiet_idle() { return 0; }

// view_paint_colours uses the same expression for the text; the two must agree.
uint8_t viewer_colour() { return uint8_t(setup->palette.background[12] | setup->palette.background[14]); }

// The top and the offset as the Copy and Seek boxes offer them.
void offer_position(dialog_item &it)
{
    char *field = item_text(it);
    if (!field) return;
    const uint32_t at = view->page_starts[0] + view->offset;
    // The trailing h is a letter, which makes parse_number read the field as hexadecimal: 4096 is
    // offered as 00001000h or as 4096.
    if (setup->viewer_options & view_hex_offsets)
        std::snprintf(field, 16, "%08Xh", at);
    else
        std::snprintf(field, 16, "%u", at);
    // The offset is already part of the offered number and would otherwise be added again to a
    // Seek target.
    view->offset = 0;
}

// Whether the target names the file being viewed: copying onto it would
// truncate the data while it is read.
bool is_viewed_file(const char *target)
{
    if (!view->title) return false;
    const char *a = full_path(target, nullptr);
    if (!a) return false;
    // Copied before full_path is called again, so the compare does not depend on the first result
    // outliving the second call.
    const std::string target_path = a;
    const char *b = full_path(view->title, nullptr);
    return b && compare_nocase_n(target_path.c_str(), b, full_path_bytes) == 0;
}

} // namespace

uint32_t far_to_linear(uint32_t value)
{
    // A high word of 16 or more is taken as a segment: B8000010h becomes B8010h, while B8000h is
    // already linear and stays. The mask wraps at 1 MB, so FFFF0010h becomes 0.
    if ((value >> 16) >= 16) return ((value >> 16) * 16 + (value & 0xFFFF)) & 0xFFFFF;
    return value;
}

void view_copy_dialog()
{
    dialog_object *d = dialog_load(tpl_view_copy);
    if (!d) return;
    dialog_item *items = dialog_items(*d);
    if (view_copy_to_clipboard) items[view_copy_clipboard].flags |= item_ticked;
    offer_position(items[view_copy_start]);
    dialog_paint_items(d);
    if (dialog_run(d, tpl_view_copy) == 0) return dialog_close(d);
    view_copy_to_clipboard = (items[view_copy_clipboard].flags & item_ticked) ? 1 : 0;
    // The texts are copied into strings because the fields are needed after the dialog has been
    // closed.
    const auto text = [&](unsigned k) {
        const char *t = item_text(items[k]);
        return std::string(t ? t : "");
    };
    const uint32_t start = far_to_linear_if_memory(parse_number(text(view_copy_start).c_str()));
    const uint32_t size = parse_number(text(view_copy_size).c_str());
    const std::string name = text(view_copy_file_name);
    dialog_close(d);
    // The seek leaves INPUT at the first byte to copy; both targets below start from there.
    if (start >= view->end || !stream_seek(int32_t(start), 0)) return;
    if (!view_copy_to_clipboard) {
        if (is_viewed_file(name.c_str())) {
            error_box(nullptr, "Can't copy the file onto itself:\n%s", name.c_str());
            return;
        }
        // The buffer comes before the file, so running out of memory does not leave an emptied
        // target behind.
        if (!stream_init(OUTPUT, view_buffer_size)) return;
        const int h = create_output_file(name.c_str());
        if (h <= 0) {
            stream_free_buffer(OUTPUT);
            return;
        }
        OUTPUT.handle = int16_t(h);
        stream_copy_bytes(size);
        stream_flush();
        stream_close(OUTPUT);
        return;
    }
    // The clipboard is served from the bytes already loaded, without a refill: a size of zero or
    // one beyond the rest of the buffer copies nothing.
    if (size >= 1 && size <= uint32_t(INPUT.count - INPUT.index)) {
        clipboard_copy(reinterpret_cast<const char *>(INPUT.buffer + INPUT.index), unsigned(size));
        clipboard_free();
    }
}

void view_seek_dialog()
{
    dialog_object *d = dialog_load(tpl_view_seek);
    if (!d) return;
    dialog_item *items = dialog_items(*d);
    offer_position(items[view_seek_offset]);
    dialog_paint_items(d);
    if (dialog_run(d, tpl_view_seek) != 0) {
        const char *field = item_text(items[view_seek_offset]);
        const uint32_t at = far_to_linear_if_memory(parse_number(field ? field : ""));
        if (at <= view->end) {
            view->page_starts[0] = at;
            if (view_render()) view_draw();
        }
    }
    dialog_close(d);
}

uint32_t far_to_linear_if_memory(uint32_t value)
{
    // File offsets must stay as they are: 120000h has a high word of 18 and would turn into 120h.
    return (INPUT.flags & stream_memory_source) ? far_to_linear(value) : value;
}

int tview(const char *name, uint32_t start, uint32_t memory_start, uint32_t memory_size)
{
    const bool memory = INPUT.flags & stream_memory_source;
    if (memory) start = far_to_linear(start);
    memory_source_start = far_to_linear(memory_start);
    // Added in 64 bits so that a large size can't wrap; size 0 means up to the limit.
    const uint64_t memory_end = uint64_t(memory_source_start) + memory_size;
    memory_source_end =
        memory_size == 0 || memory_end > memory_source_limit ? memory_source_limit : uint32_t(memory_end);

    view_state state{};
    view_state *outer = view;
    view = &state;
    state.title = memory ? nullptr : name;
    state.memory_start = memory_source_start;
    state.page_starts[0] = start;
    INPUT.crc = start;

    // Has to be set before the template is loaded further down.
    tpl_view_keys.bytes[7] = console_state.last_row;
    const unsigned screen_rows = console_state.last_row + 1u, cols = console_state.columns;
    uint8_t &o = setup->viewer_options;
    state.text_rows = uint16_t(screen_rows - ((o & view_title_on) ? 1 : 0) - ((o & view_keys_on) ? 1 : 0));

    INPUT.size = view_buffer_size;
    if (!memory) {
        const int h = file_open(name, 0, 0, dos::action_open);
        if (h <= 0) {
            view = outer;
            return 0;
        }
        INPUT.handle = int16_t(h);
    }
    // Undoes only the block, the file and the view pointer, so it fits failures before the windows
    // are shown.
    const auto give_up = [&](mem::far_ptr block) {
        if (!is_null(block)) far_free(block);
        if (!memory) {
            file_close(INPUT.handle);
            INPUT.handle = -1;
        }
        INPUT.flags = 0;
        view = outer;
        return 1;
    };
    // The block: INPUT's buffer, then the line image of every row the screen has.
    const uint32_t image_bytes = (screen_rows + 2) * cols;
    const mem::far_ptr block = far_malloc(image_offset + image_bytes);
    uint8_t *host = is_null(block) ? nullptr : mem::at(block, image_offset + image_bytes);
    if (!host) return give_up(block);
    INPUT.buffer = host;
    INPUT.index = INPUT.count = 0;
    state.image = reinterpret_cast<char *>(host + image_offset);
    screen_window text_window;
    window_open_rows(text_window, viewer_colour());
    if (!text_window.buffer) return give_up(block);
    state.text_window = &text_window;
    window_show_record(text_window);
    state.title_line = dialog_load(tpl_view_title);
    // Shown even when the option is off, so that name and size can be written into it; it is
    // hidden again below and comes up filled when switched on.
    if (state.title_line) window_show_record(*state.title_line);
    state.key_bar = dialog_load(tpl_view_keys);
    if (state.key_bar && (o & view_keys_on)) window_show_record(*state.key_bar);
    hide_mouse();

    const unsigned taken = screen_put_fitted(1, 0, title_width, memory ? "MEMORY" : name);
    if (memory) {
        state.end = memory_source_end;
    } else {
        const int64_t size = file_seek(INPUT.handle, 0, 2);
        state.end = size > 0 ? uint32_t(size) : 0;
    }
    const char *grouped = format_grouped_number(state.end);
    screen_put_string(taken + size_gap, 0, 0, 40, grouped);
    screen_put_string(taken + size_gap + unsigned(std::strlen(grouped)), 0, 0, 8, "byte");
    if (!(o & view_title_on) && state.title_line) window_hide_record(*state.title_line);
    cursor_save(state.cursor);
    cursor_off();
    const idle_routine idle = idle_hook;
    // Replaces the idle routine for the length of the viewing; the old one is put back after the
    // key loop.
    idle_hook = quiet_idle;

    show_mouse();
    view_paint_colours();
    // A button still down from opening the viewer would otherwise be taken as a click in it.
    wait_mouse_release();
    // Must precede the first render, whose layout looks in this list of line starts.
    view_first_lines();
    if (view_render()) view_draw();
    view_key_loop();

    idle_hook = idle;
    if (state.key_bar) dialog_close(state.key_bar);
    if (state.title_line) dialog_close(state.title_line);
    window_close_record(text_window);
    // Freed only after the key loop, since INPUT's buffer and the line image both lie in this
    // block.
    far_free(block);
    if (!memory) file_close(INPUT.handle);
    INPUT.handle = -1;
    INPUT.buffer = nullptr;
    INPUT.flags = 0;
    cursor_restore(state.cursor);
    view = outer;
    return 2;
}
