// The searches the user starts: the "Search" dialog, the repeated search
// with its message bar and the box for a string that is not found.
#include <cstring>
#include <string>

#include "boxes.h"
#include "dialog.h"
#include "dos_layer.h"
#include "format.h"
#include "screen.h"
#include "search.h"
#include "stream.h"
#include "tpl_search.h"

namespace {

// Runs a search from the user's input to its result. The dialog is filled from search_string and
// the option bits, and writes both back only when it is not cancelled. The search then starts at
// the position in INPUT's crc field and stores a hit in that same field. The message bar is up
// only while the search runs and is gone before the not-found box opens.
void report_box(const char *title, const char *text) { message_box(title, box_info_form, text); }

constexpr unsigned shortest_data = 16;   // less is not searched
constexpr unsigned own_line_length = 29; // from here on the string stands on its own line

} // namespace

void (*search_info_box)(const char *title, const char *text) = report_box;

void search_not_found_box()
{
    std::string format = "Search string not found: '%s'";
    // Index 24 is the space after the colon; it moves if the wording before it changes.
    if (strnlen(search_string, sizeof search_string) >= own_line_length) format[24] = '\n';
    format_message(format.c_str(), static_cast<const char *>(search_string));
    search_info_box("Search", shared_text_buffer);
}

int search_dialog(uint8_t options, uint8_t &new_options)
{
    dialog_object *d = dialog_load(tpl_search);
    // Here and on cancel, search_string and new_options stay as they were.
    if (!d) return 0;
    dialog_item *items = dialog_items(*d);
    if (char *field = reinterpret_cast<char *>(item_data(items[search_text], search_string_size))) {
        std::memcpy(field, search_string, search_string_size);
        field[search_string_size - 1] = 0;
    }
    auto mark = [&](unsigned k, uint16_t bit, bool on) {
        items[k].flags = uint16_t(on ? items[k].flags | bit : items[k].flags & ~bit);
    };
    mark(search_case_box, item_ticked, options & search_case);
    mark(search_hex_box, item_ticked, options & search_hexadecimal);
    mark(search_from_cursor_button, item_selected, options & search_from_cursor);
    // Tests the same bit as the line above, reversed, so exactly one scope button is selected even
    // when options holds neither scope bit.
    mark(search_entire_scope_button, item_selected, !(options & search_from_cursor));
    dialog_paint_items(d);
    const int result = dialog_run(d, tpl_search);
    int given = 0;
    if (result != 0) {
        if (const char *field = item_text(items[search_text])) {
            std::strncpy(search_string, field, search_string_size - 1);
            search_string[search_string_size - 1] = 0;
        }
        // The high four bits pass through: 0x35 with case and from-cursor chosen becomes 0x39.
        uint8_t o = uint8_t(options & ~search_option_bits);
        if (items[search_case_box].flags & item_ticked) o |= search_case;
        if (items[search_hex_box].flags & item_ticked) o |= search_hexadecimal;
        o |= (items[search_from_cursor_button].flags & item_selected) ? search_from_cursor : search_entire;
        new_options = o;
        // An empty string counts as not given, though new_options is already set by then.
        given = search_string[0] != 0;
    }
    // Closed last, because the item flags and text are read from the dialog above.
    dialog_close(d);
    return given;
}

int search_next()
{
    if (!search_string[0]) return 0;
    bios::cell saved[80];
    message_bar_show("Search for the string:", saved);
    // The bar's 22-character text fills columns 1 to 22, so the string starts at 24 and has the
    // remaining 56. Attribute 0 keeps the bar's colours.
    screen_put_string(24, console_state.last_row, 0, 56, search_string);
    uint32_t hit = 0;
    // A failed seek counts as not found. The crc field changes only on a hit, so a miss keeps the
    // old position.
    const int found = input_seek(int32_t(INPUT.crc), 0) && search_stream(hit);
    if (found) INPUT.crc = hit;
    message_bar_hide(saved);
    if (!found) search_not_found_box();
    return found;
}

int search_with_options(uint32_t end)
{
    if (end < shortest_data) return 0;
    uint8_t options = 0;
    if (!search_dialog(uint8_t(INPUT.flags), options)) return 0;
    INPUT.flags = uint16_t((INPUT.flags & ~search_option_bits) | (options & search_option_bits));
    const int found = search_next();
    // Sets the chosen scope bit again, so it is in the flags afterwards whatever the search did to
    // them.
    INPUT.flags |= options & (search_entire | search_from_cursor);
    return found;
}
