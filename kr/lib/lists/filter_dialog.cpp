// "Operation Filters": masks edited in place, dates as dd.mm.yy, sizes in
// decimal, a check box for each attribute bit.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "dialog.h"
#include "filter.h"
#include "text.h"
#include "tpl_operation_filters.h"

// Shows a filter record in a dialog, runs it and writes the items back into the same record.
// filter_dialog chains load, run, finish and close; finishing has to come before closing because
// it reads the item texts. Loading sets active_filter to null, and only a finish with a non-zero
// result points it at the caller's record, which therefore has to outlive its use as the active
// filter. open_dialog and open_filter carry the running dialog to clear_chosen, which takes no
// arguments.
int (*help_topic_viewer)(uint16_t offset) = nullptr;

namespace {

constexpr int state_repaint_all = 4;
constexpr uint16_t always_passing = 0xFFC0; // bits past the attributes never fail a file
constexpr unsigned attribute_boxes = 6;

dialog_object *open_dialog;
filter_record *open_filter;

dialog_item &item(dialog_object *d, unsigned k) { return dialog_items(*d)[k]; }

void set_text(dialog_object *d, unsigned k, const char *text)
{
    dialog_item &it = item(d, k);
    // The item size counts units of 16 bytes: a size of 2 leaves room for 31 characters and the
    // terminator, and longer text is cut.
    const size_t room = size_t(it.size) * 16;
    char *p = reinterpret_cast<char *>(item_data(it, room));
    if (!p || !room) return;
    const size_t n = std::min(std::strlen(text), room - 1);
    std::memcpy(p, text, n);
    p[n] = 0;
}

std::string text_of(dialog_object *d, unsigned k)
{
    const char *p = item_text(item(d, k));
    return p ? p : "";
}

void set_date(dialog_object *d, unsigned k, uint16_t date)
{
    // Eight characters and a terminator. A date of 0 leaves the item blank.
    char text[9] = "";
    if (date) {
        char *p = write_two_digits(date & 31, text);
        *p++ = '.';
        p = write_two_digits(date >> 5 & 15, p);
        *p++ = '.';
        // Day is in bits 0 to 4, month in 5 to 8, years since 1980 above: 0x5A21 gives day 1,
        // month 1 and 45 years, so "01.01.25".
        p = write_two_digits((1980 + (date >> 9)) % 100, p);
        *p = 0;
    }
    set_text(d, k, text);
}

void set_size(dialog_object *d, unsigned k, uint32_t size)
{
    char text[16] = "";
    if (size) std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(size));
    set_text(d, k, text);
}

void show_filter(dialog_object *d, const filter_record &f)
{
    set_text(d, operation_filters_include, f.include);
    set_text(d, operation_filters_exclude, f.exclude);
    set_date(d, operation_filters_after, f.earliest_date);
    set_date(d, operation_filters_before, f.latest_date);
    set_size(d, operation_filters_above, f.smallest_size);
    set_size(d, operation_filters_below, f.largest_size);
    // The six boxes have to be adjacent items beginning with read-only, as only the first address
    // and the count are handed over.
    checkbox_bits_write(&item(d, operation_filters_read_only), attribute_boxes, item_ticked, f.attribute_mask);
}

// The masks as typed go back into the record whatever ends the dialog.
void take_masks(dialog_object *d, filter_record &f)
{
    for (auto [k, mask] : {std::pair{operation_filters_include, f.include}, {operation_filters_exclude, f.exclude}}) {
        const std::string t = text_of(d, k);
        // The bound is taken from the field, because mask is a plain pointer into the record here.
        const size_t n = std::min(t.size(), sizeof f.include - 1);
        std::memcpy(mask, t.data(), n);
        mask[n] = 0;
    }
}

int show_help() { return help_topic_viewer ? (help_topic_viewer(filter_help_offset), 1) : 0; }

int clear_chosen()
{
    // Both pointers are set only while filter_dialog runs the dialog; otherwise choosing the item
    // just asks for a repaint.
    if (open_dialog && open_filter) filter_dialog_clear(open_dialog, *open_filter);
    return state_repaint_all;
}

} // namespace

dialog_object *filter_dialog_load(filter_record &filter, mem::far_ptr key_table)
{
    // Done before the load, so a failed load leaves no filter active either.
    active_filter = nullptr;
    dialog_object *d = dialog_load(tpl_operation_filters);
    if (!d) return nullptr;
    show_filter(d, filter);
    dialog_item &clear = item(d, operation_filters_clear);
    clear.flags |= item_procedure_on_choice;
    item_set_procedure(clear, clear_chosen);
    if (!is_null(key_table)) {
        // The last item carries the caller's keys.
        dialog_item &last = item(d, operation_filters_cancel);
        last.flags |= item_key_table;
        last.data = key_table;
    }
    dialog_paint_items(d);
    return d;
}

void filter_dialog_clear(dialog_object *d, filter_record &filter)
{
    filter = filter_record{};
    std::strcpy(filter.include, "*.*");
    // Sets the bits of all six boxes and the ten above them.
    filter.attribute_mask = 0xFFFF;
    show_filter(d, filter);
    dialog_paint_items(d);
}

void filter_dialog_finish(dialog_object *d, filter_record &filter, int result)
{
    take_masks(d, filter);
    if (!result) {
        active_filter = nullptr;
        return;
    }
    // Bits 6 to 15 are forced on: boxes reading as 0x21 are stored as 0xFFE1.
    filter.attribute_mask = uint16_t(
        always_passing | checkbox_bits_read(&item(d, operation_filters_read_only), attribute_boxes, item_ticked));
    filter.largest_size = parse_number(text_of(d, operation_filters_below).c_str());
    filter.smallest_size = parse_number(text_of(d, operation_filters_above).c_str());
    filter.latest_date = text_to_date(text_of(d, operation_filters_before).c_str());
    filter.earliest_date = text_to_date(text_of(d, operation_filters_after).c_str());
    active_filter = &filter;
}

int filter_dialog(filter_record &filter, mem::far_ptr key_table)
{
    dialog_object *d = filter_dialog_load(filter, key_table);
    if (!d) return 0;
    open_dialog = d;
    open_filter = &filter;
    push_help_handler(show_help);
    const int result = dialog_run(d, tpl_operation_filters);
    pop_help_handler();
    open_dialog = nullptr;
    open_filter = nullptr;
    filter_dialog_finish(d, filter, result);
    dialog_close(d);
    // Tells that the dialog ran, even if its result was 0; a return of 0 is kept for a failed
    // load.
    return 1;
}
