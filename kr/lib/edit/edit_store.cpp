// The lines behind an edit object: a field's one buffer, or the slots of
// a line store in memory or behind a paged window. Copies between two
// slots go through a buffer of one line, since a paged store holds only
// one slot in reach at a time.
#include <cstring>
#include <vector>

#include "edit.h"
#include "setup_block.h"

// Gives the other edit code its access to lines by number, whether the text is one buffer or slots
// of line_size bytes. Calls work on current_edit, which must be set first. edit_line_address finds
// a slot, edit_current_line also refreshes o.length for the cursor's line, and inserting or
// deleting lines shifts whole slots. A pointer into a paged store is good only until another slot
// is reached, so callers fetch it afresh.
edit_object *current_edit = nullptr;
edit_slot_routine edit_paged_slot = nullptr;

unsigned edit_tab_size()
{
    // A setting of 12 is refused because 12 & 11 is 8, not zero; 16 & 15 is zero, so 16 is kept.
    unsigned t = setup->tab_size;
    // Anything but a power of two from 2 to 64 is taken as 8.
    return t >= 2 && t <= 64 && (t & (t - 1)) == 0 ? t : 8;
}

char *edit_line_address(unsigned index, bool *beyond)
{
    edit_object &o = *current_edit;
    if (beyond) *beyond = true;
    if (!edit_multi_line(o)) return o.text;
    // The limit is capacity, not line_count, because edit_insert_line must reach the free slot
    // behind the last line; beyond tells the caller of such a slot.
    if (index >= o.capacity || !o.line_size) return nullptr;
    char *slot = nullptr;
    if (o.flags & edit_store_ems)
        slot = edit_paged_slot ? edit_paged_slot(o, index) : nullptr;
    else if (o.text)
        slot = o.text + size_t(index) * o.line_size;
    if (slot && beyond) *beyond = index >= o.line_count;
    return slot;
}

unsigned edit_line_index()
{
    const edit_object &o = *current_edit;
    return edit_multi_line(o) ? unsigned(o.top_line) + o.cursor_row : 0;
}

char *edit_current_line()
{
    edit_object &o = *current_edit;
    char *line = edit_line_address(edit_line_index());
    // The last byte of a slot is kept for the closing zero, so a line_size of 80 holds at most 79
    // characters. Without a line the length becomes 0.
    o.length = line && o.line_size ? uint16_t(strnlen(line, o.line_size - 1u)) : 0;
    if (line && o.line_size) line[o.length] = 0;
    return line;
}

void edit_cursor_to_line(unsigned index)
{
    edit_object &o = *current_edit;
    if (!edit_multi_line(o)) return;
    const unsigned last = o.line_count ? o.line_count - 1u : 0;
    if (index > last) index = last;
    const unsigned rows = o.rows ? o.rows : 1;
    if (index < o.top_line) {
        o.top_line = uint16_t(index);
        o.cursor_row = 0;
    } else if (index >= unsigned(o.top_line) + rows) {
        // Scrolls just far enough to show the line on the last row: index 20 with 10 rows gives
        // top_line 11 and cursor_row 9.
        o.top_line = uint16_t(index - (rows - 1));
        o.cursor_row = uint16_t(rows - 1);
    } else {
        o.cursor_row = uint16_t(index - o.top_line);
    }
    edit_current_line();
}

namespace {

bool copy_slot(unsigned from, unsigned to, std::vector<char> &buffer)
{
    const char *source = edit_line_address(from);
    if (!source) return false;
    // The copy must be taken before the target is looked up, since that may page the source out.
    std::memcpy(buffer.data(), source, buffer.size());
    char *target = edit_line_address(to);
    if (!target) return false;
    std::memcpy(target, buffer.data(), buffer.size());
    return true;
}

void clear_slot(unsigned index)
{
    if (char *slot = edit_line_address(index)) std::memset(slot, 0, current_edit->line_size);
}

} // namespace

int edit_delete_lines(unsigned first, unsigned count)
{
    edit_object &o = *current_edit;
    if (!edit_multi_line(o) || first >= o.line_count || count == 0) return edit_done;
    if (count > o.line_count - first) count = o.line_count - first;
    std::vector<char> buffer(o.line_size);
    for (unsigned i = first; i + count < o.line_count; i++)
        if (!copy_slot(i + count, i, buffer)) return edit_refused;
    for (unsigned i = o.line_count - count; i < o.line_count; i++) clear_slot(i);
    o.line_count = uint16_t(o.line_count - count);
    if (o.line_count == 0) o.line_count = 1; // a text has at least one (empty) line
    o.flags |= edit_modified;
    return edit_done;
}

int edit_insert_line(unsigned after)
{
    edit_object &o = *current_edit;
    if (!edit_multi_line(o) || o.line_count >= o.capacity) return edit_refused;
    std::vector<char> buffer(o.line_size);
    // Going downwards keeps lines from being overwritten before they are moved: with 4 lines and
    // after 1, 3 goes to 4 and 2 to 3, then slot 2 is cleared. The cursor is left to the caller.
    for (unsigned i = o.line_count; i > after + 1; i--)
        if (!copy_slot(i - 1, i, buffer)) return edit_refused;
    clear_slot(after + 1);
    o.line_count++;
    o.flags |= edit_modified;
    return edit_done;
}

void edit_strip_trailing(char *line)
{
    if (!line) return;
    size_t n = strnlen(line, current_edit->line_size ? current_edit->line_size - 1u : 0);
    while (n && line[n - 1] == ' ') n--;
    line[n] = 0;
}

void edit_strip_current()
{
    edit_object &o = *current_edit;
    // With edit_keep_controls trailing blanks count as text and stay.
    if (!edit_multi_line(o) || (o.flags & edit_keep_controls)) return;
    edit_strip_trailing(edit_line_address(edit_line_index()));
    edit_current_line();
}

int edit_pad_to_cursor()
{
    edit_object &o = *current_edit;
    if (!edit_multi_line(o)) {
        edit_current_line();
        return 0;
    }
    edit_strip_current();
    char *line = edit_current_line();
    unsigned column = edit_text_column();
    if (!line || column <= o.length) return 0;
    if (column > o.line_size - 1u) column = o.line_size - 1u;
    // Length 5 and column 8 put blanks in bytes 5 to 7 and the zero in byte 8. The result is 1
    // when the cursor stood behind the text, else 0.
    std::memset(line + o.length, ' ', column - o.length);
    line[column] = 0;
    o.length = uint16_t(column);
    return 1;
}
