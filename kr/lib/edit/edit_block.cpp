// Blocks (the selection) of the edit object, and the clipboard: copy, cut
// and paste, and the text of a range as it is written out.
#include <cstring>
#include <string>
#include <vector>

#include "edit.h"
#include "input.h"
#include "setup_block.h"
#include "stream.h"

namespace {

// Deletes, copies, cuts and pastes the selection of the current object, and sends ranges of its
// text out byte by byte. Copying orders the block, points OUTPUT at the clipboard and runs
// edit_write_range, which prepares each line with edit_line_for_output. Pasting goes the other way
// and types the text through edit_type_char. Equal start and end positions mean no selection, and
// the operations finish by collapsing the block to the cursor. Lines are worked on as copies,
// because fetching one slot may take the previous one out of reach.
edit_object &obj() { return *current_edit; }
bool multi() { return edit_multi_line(obj()); }
// The longest text a slot holds beside its NUL.
unsigned max_length() { return obj().line_size ? obj().line_size - 1u : 0; }

std::string line_text(const char *line)
{
    return line ? std::string(line, strnlen(line, max_length())) : std::string();
}

// There is no length check here: text must be at most max_length() bytes. A slot out of reach
// drops the write.
void store_line(unsigned index, const std::string &text)
{
    char *slot = edit_line_address(index);
    if (!slot) return;
    std::memcpy(slot, text.data(), text.size());
    slot[text.size()] = 0;
}

// The block with its start before its end.
void order_block()
{
    edit_object &o = obj();
    if (o.block_start_line > o.block_end_line
        || (o.block_start_line == o.block_end_line && o.block_start_column > o.block_end_column)) {
        std::swap(o.block_start_line, o.block_end_line);
        std::swap(o.block_start_column, o.block_end_column);
    }
}

int output_putc(uint8_t c) { return stream_putc(c); }

} // namespace

edit_putc_routine edit_output_putc = output_putc;

bool edit_block_empty()
{
    const edit_object &o = obj();
    return o.block_start_line == o.block_end_line && o.block_start_column == o.block_end_column;
}

void edit_block_reset()
{
    edit_object &o = obj();
    o.block_start_column = o.block_end_column = uint16_t(edit_text_column());
    o.block_start_line = o.block_end_line = uint16_t(edit_line_index());
}

void edit_select_all()
{
    edit_object &o = obj();
    o.block_start_line = 0;
    o.block_start_column = 0;
    o.block_end_line = uint16_t(multi() && o.line_count ? o.line_count - 1 : 0);
    // One past the longest possible text; the routines that use the block clip it to the real
    // length.
    o.block_end_column = o.line_size;
}

int edit_block_delete()
{
    edit_object &o = obj();
    if (edit_block_empty()) return 0;
    order_block();
    unsigned start_line = o.block_start_line, end_line = o.block_end_line;
    if (!multi()) start_line = end_line = 0;
    if (multi() && end_line >= o.line_count) end_line = o.line_count ? o.line_count - 1u : 0;
    // After clipping, a block that began behind the last line has nothing to delete.
    if (start_line > end_line) {
        edit_block_reset();
        return 0;
    }
    const unsigned start_column = o.block_start_column;
    // The cursor moves to the cut first: edit_delete_char below works at the cursor, and the final
    // reset takes its position from it.
    edit_cursor_to_line(start_line);
    edit_set_text_column(start_column);
    std::string first = line_text(edit_line_address(start_line));
    if (start_line == end_line) {
        unsigned a = start_column, b = o.block_end_column;
        if (b > first.size()) b = unsigned(first.size());
        // Columns 2 to 4 of "ABCDEF" leave "ABEF". A start behind the text removes nothing.
        if (a < b) first.erase(a, b - a);
        if (multi() && (o.flags & edit_use_tabs)) {
            // The vector starts as zeros, which ends the copied text, and has spare room for the
            // relayout. Tabs behind the cut have moved to other columns, so their fillers must be
            // laid out again.
            std::vector<char> line(first.size() + o.line_size + 1u);
            std::memcpy(line.data(), first.data(), first.size());
            edit_tab_relayout(line.data(), a < first.size() ? a : unsigned(first.size()));
            first = line.data();
        }
        store_line(start_line, first);
    } else {
        std::string last = line_text(edit_line_address(end_line));
        unsigned b = o.block_end_column;
        if (b > last.size()) b = unsigned(last.size());
        last.erase(0, b);
        // With start column 2 and end column 3, "ABCDE" and "VWXYZ" become "AB" and "YZ", and
        // joining them gives "ABYZ".
        if (start_column < first.size()) first.resize(start_column);
        store_line(start_line, first);
        store_line(end_line, last);
        if (end_line > start_line + 1) edit_delete_lines(start_line + 1, end_line - start_line - 1);
        edit_delete_char(); // the end line joined on at the cut
    }
    o.flags |= edit_modified;
    edit_pad_to_cursor();
    edit_block_reset();
    return 1;
}

void edit_line_for_output(const char *line, char *out)
{
    const edit_object &o = obj();
    size_t n = strnlen(line, max_length());
    // memmove lets out be the same buffer as line.
    std::memmove(out, line, n);
    while (n && (out[n - 1] == ' ' || out[n - 1] == edit_tab || out[n - 1] == edit_filler)) n--;
    out[n] = 0;
    const unsigned size = edit_tab_size();
    if (!multi() || (o.flags & (edit_optimal_fill | edit_use_tabs)) != (edit_optimal_fill | edit_use_tabs) || size != 8
        || n < 8)
        return;
    // Runs of eight blanks or more outside quoted strings: each part of the
    // run that ends on a tab stop becomes a TAB and its fillers, so every
    // character stays in its column.
    char quote = 0;
    for (size_t i = 0; i < n;) {
        const char c = out[i];
        // Only the same kind of quote closes a string. One left open protects the rest of its
        // line, and the next line starts afresh.
        if (quote) {
            if (c == quote) quote = 0;
            i++;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            i++;
            continue;
        }
        if (c != ' ') {
            i++;
            continue;
        }
        size_t end = i;
        while (end < n && out[end] == ' ') end++;
        if (end - i >= 8) {
            size_t from = i;
            // A run from column 5 up to 20 has stops at 8 and 16: columns 5 to 7 and 8 to 15 each
            // become a TAB with fillers, and 16 to 19 stay blanks.
            for (size_t stop = (i / size + 1) * size; stop <= end; stop += size) {
                out[from] = edit_tab;
                for (size_t k = from + 1; k < stop; k++) out[k] = edit_filler;
                from = stop;
            }
        }
        i = end;
    }
}

bool edit_write_range(unsigned start_line, unsigned start_column, unsigned end_line, unsigned end_column,
                      unsigned *stopped_line, unsigned *stopped_column)
{
    edit_object &o = obj();
    if (!multi()) start_line = end_line = 0;
    if (multi()) {
        if (start_line >= o.line_count) return true;
        if (end_line >= o.line_count) end_line = o.line_count - 1u;
    }
    std::vector<char> prepared(o.line_size ? o.line_size : 1u);
    auto stop = [&](unsigned line, unsigned column) {
        if (stopped_line) *stopped_line = line;
        if (stopped_column) *stopped_column = column;
        return false;
    };
    for (unsigned line = start_line; line <= end_line; line++) {
        const char *slot = edit_line_address(line);
        if (!slot) break;
        edit_line_for_output(slot, prepared.data());
        const unsigned length = unsigned(strnlen(prepared.data(), max_length()));
        unsigned i = line == start_line ? start_column : 0;
        // Clipped to the prepared line, so trailing blanks are not written even when the block
        // covers them.
        unsigned to = line == end_line && end_column < length ? end_column : length;
        while (i < to) {
            const char c = prepared[i];
            // A filler reached here has no TAB before it in the range, as when the block starts
            // inside a tab, and goes out as a blank.
            if (!edit_output_putc(uint8_t(c == edit_filler ? ' ' : c))) return stop(line, i);
            i++;
            if (c == edit_tab)
                for (unsigned n = 0; n < 63 && i < to && prepared[i] == edit_filler; n++) i++;
        }
        // Line ends go between lines, so the last line of the range gets none.
        if (line == end_line) break;
        if ((o.flags & edit_crlf) && !edit_output_putc('\r')) return stop(line, to);
        if (!edit_output_putc('\n')) return stop(line, to);
    }
    return true;
}

int edit_block_copy(bool cut)
{
    edit_object &o = obj();
    if (edit_block_empty()) return edit_done;
    order_block();
    // OUTPUT, put aside for the time of the copy, goes to the clipboard.
    const stream_record saved = OUTPUT;
    OUTPUT = stream_record{};
    // A smaller buffer is tried when the large one cannot be had.
    if (!stream_init(OUTPUT, 64000) && !stream_init(OUTPUT, 4096)) {
        OUTPUT = saved;
        return edit_done; // no memory: nothing is copied
    }
    OUTPUT.flags |= stream_clipboard;
    const edit_putc_routine saved_putc = edit_output_putc;
    // The routine may be redirected elsewhere at this moment, so the copy sets its own and puts
    // the other back.
    edit_output_putc = output_putc;
    unsigned line = 0, column = 0;
    const bool whole = edit_write_range(o.block_start_line, o.block_start_column, o.block_end_line, o.block_end_column,
                                        &line, &column);
    edit_output_putc = saved_putc;
    // The flush needs the buffer, and both calls need OUTPUT to be the clipboard stream, so the
    // caller's record comes back last.
    if (whole) stream_flush();
    stream_free_buffer(OUTPUT);
    OUTPUT = saved;
    if (!whole) {
        // What did not fit stays selected.
        o.block_start_line = uint16_t(line);
        o.block_start_column = uint16_t(column);
        edit_clipboard_warning();
        // Leaving here also skips the delete of a cut, so text that did not reach the clipboard is
        // not lost.
        return edit_done;
    }
    if (cut) edit_block_delete();
    edit_block_reset();
    return edit_done;
}

int edit_paste()
{
    edit_object &o = obj();
    if (o.flags & edit_overwrite_block)
        edit_block_delete();
    else
        edit_block_reset();
    const char *text = clipboard_paste();
    if (!text) return edit_done;
    size_t length = std::strlen(text);
    // Taken after the selection is gone, so back() returns to where the paste begins; the cursor
    // ends up before the pasted text.
    const unsigned top = o.top_line, row = o.cursor_row, first = o.first_column, cursor = o.cursor_column;
    auto back = [&] {
        o.top_line = uint16_t(top);
        o.cursor_row = uint16_t(row);
        o.first_column = uint16_t(first);
        o.cursor_column = uint16_t(cursor);
        edit_current_line();
    };
    bool go_on = true;
    if (std::memchr(text, '\n', length)) {
        // Lines: the text after the cursor first goes to a line of its own,
        // and the pasted lines come in before it.
        if (length && text[length - 1] == '\n') length--;
        // Pasting "X" and "Y" as two lines between "AB" and "CD" first splits off "CD", then
        // typing gives "ABX", "Y" and "CD". The final line end was dropped because this split
        // already supplies it.
        go_on = edit_type_char('\n') == edit_done || !multi(); // a field takes the first line
        back();
    }
    edit_paste_lines(true);
    for (size_t i = 0; go_on && i < length && text[i]; i++)
        if (edit_type_char(uint8_t(text[i])) != edit_done) break;
    edit_paste_lines(false);
    back();
    edit_block_reset();
    return edit_done;
}
