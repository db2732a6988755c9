// Typing into the edit object: characters and tabs, deleting forwards and
// backwards, splitting lines. With "Use tab character" a tab is one TAB and
// its fillers up to the next stop; every change re-lays the tabs after it.
// A change whose line would not fit its slot is refused and changes nothing.
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "edit.h"
#include "input.h"
#include "text.h"

namespace {

edit_object &obj() { return *current_edit; }
bool multi() { return edit_multi_line(obj()); }
bool use_tabs() { return multi() && (obj().flags & edit_use_tabs); }
unsigned max_length() { return obj().line_size ? obj().line_size - 1u : 0; }
bool white(char c) { return c == ' ' || c == edit_tab || c == edit_filler; }

// Set while a paste types its text: a line end typed then does not indent
// the new line after blanks, so the pasted lines come out as they were.
bool pasting_lines = false;

std::string line_text(const char *line)
{
    return line ? std::string(line, strnlen(line, max_length())) : std::string();
}

// Puts text into the slot of a line (reached afresh, as a paged store
// may have moved on); the text fits.
void store_line(unsigned index, const std::string &text)
{
    char *slot = edit_line_address(index);
    if (!slot) return;
    std::memcpy(slot, text.data(), text.size());
    slot[text.size()] = 0;
}

unsigned indentation(const std::string &s)
{
    unsigned n = 0;
    while (n < s.size() && white(s[n])) n++;
    return n;
}

int line_too_long()
{
    reports.error_box(nullptr, "Line too long, was truncated");
    return edit_refused;
}

// The tabs of text re-laid from position on: stray fillers at the position
// and each TAB's old fillers dropped, then each TAB given fillers up to the
// next tab stop.
std::string relaid(const std::string &text, unsigned position)
{
    const unsigned size = edit_tab_size();
    if (position > text.size()) position = unsigned(text.size());
    std::string out = text.substr(0, position);
    size_t i = position;
    for (unsigned n = 0; n + 1 < size && i < text.size() && text[i] == edit_filler; n++) i++;
    while (i < text.size()) {
        const char c = text[i++];
        out += c;
        if (c != edit_tab) continue;
        for (unsigned n = 0; n + 1 < size && i < text.size() && text[i] == edit_filler; n++) i++;
        while (out.size() % size) out += edit_filler;
    }
    return out;
}

// The cursor one step right as typing moves it: at the area's right edge
// the text scrolls instead.
void step_right()
{
    edit_object &o = obj();
    if (o.cursor_column + 1u < o.columns)
        o.cursor_column++;
    else
        o.first_column++;
}

} // namespace

void edit_tab_relayout(char *line, unsigned position)
{
    if (!line) return;
    std::string out = relaid(line_text(line), position);
    if (out.size() > max_length()) out.resize(max_length());
    std::memcpy(line, out.data(), out.size());
    line[out.size()] = 0;
}

int edit_type_char(uint8_t c)
{
    if (char_class(c) & class_control) {
        if (!multi()) {
            if (c == 0 || !(obj().flags & edit_keep_controls)) return edit_leave;
        } else {
            if (c == '\t') return edit_type_tab();
            if (c == '\n') return edit_split_line();
            if (c == '\r') return edit_done;
            return edit_leave;
        }
    }
    return edit_insert_char(c);
}

int edit_insert_char(uint8_t c)
{
    edit_object &o = obj();
    char *line = edit_current_line();
    const unsigned column = edit_text_column();
    if (!line || o.length + 1u >= o.line_size || column >= max_length()) return line_too_long();
    std::string s = line_text(line);
    if (column > s.size()) s.resize(column, ' '); // the cursor behind the text
    if (use_tabs() && column < s.size() && s[column] == edit_filler) {
        // Typing inside a tab: the part of the span before the position
        // becomes blanks, the rest stays a (shorter) tab.
        size_t j = column;
        while (j > 0 && s[j] == edit_filler) s[j--] = ' ';
        if (s[j] == edit_tab || s[j] == edit_filler) s[j] = ' ';
        s[column] = ' ';
        if (column + 1 < s.size() && s[column + 1] == edit_filler) s[column] = edit_tab;
    }
    s.insert(s.begin() + column, char(c));
    if (use_tabs()) s = relaid(s, column);
    if (s.size() > max_length()) return line_too_long();
    store_line(edit_line_index(), s);
    o.length = uint16_t(s.size());
    o.flags |= edit_modified;
    step_right();
    if (c == '\t' && use_tabs()) {
        const unsigned size = edit_tab_size();
        edit_set_text_column((column / size + 1) * size);
    }
    return edit_done;
}

int edit_type_tab()
{
    if (use_tabs()) {
        if (edit_insert_char('\t') == edit_done) return edit_done;
        beep(9, 1);
        return edit_refused;
    }
    const unsigned size = edit_tab_size();
    for (unsigned n = size - edit_text_column() % size; n; n--)
        if (edit_insert_char(' ') != edit_done) {
            beep(9, 1);
            return edit_refused;
        }
    return edit_done;
}

int edit_delete_char()
{
    edit_object &o = obj();
    char *line = edit_current_line();
    if (!line) return edit_done;
    const unsigned column = edit_text_column();
    if (column < o.length) {
        std::string s = line_text(line);
        if (use_tabs()) {
            if (s[column] == edit_filler) {
                // Inside a tab: what stands before the cursor becomes blanks,
                // and the rest of the tab goes.
                if (column > 0 && s[column - 1] == edit_tab) {
                    s[column - 1] = ' ';
                } else {
                    size_t j = column;
                    while (j > 0 && s[j - 1] == edit_filler) s[--j] = ' ';
                    if (j > 0 && s[j - 1] == edit_tab) s[j - 1] = ' ';
                }
            } else {
                size_t end = column + 1;
                while (end < s.size() && s[end] == edit_filler) end++;
                s.erase(column, end - column);
            }
            s = relaid(s, column);
        } else {
            s.erase(column, 1);
        }
        if (s.size() > max_length()) s.resize(max_length());
        store_line(edit_line_index(), s);
        o.length = uint16_t(s.size());
        o.flags |= edit_modified;
        return edit_done;
    }
    if (!multi()) return edit_done;
    // At the end of the text: the next line is joined on when both fit.
    const unsigned index = edit_line_index();
    if (index + 1 >= o.capacity || index + 1 >= o.line_count) return edit_done;
    std::string s = line_text(line);
    if (column > s.size()) s.resize(column, ' ');
    const std::string next = line_text(edit_line_address(index + 1));
    if (s.size() + next.size() >= o.line_size) return edit_done;
    const unsigned joint = unsigned(s.size());
    s += next;
    if (use_tabs()) s = relaid(s, joint);
    if (s.size() > max_length()) return edit_done;
    store_line(index, s);
    edit_delete_lines(index + 1, 1);
    edit_current_line();
    o.flags |= edit_modified;
    return edit_done;
}

int edit_backspace()
{
    edit_object &o = obj();
    const unsigned column = edit_text_column();
    const unsigned index = edit_line_index();
    if (column == 0) {
        if (!multi() || index == 0) {
            beep(9, 1);
            return edit_refused;
        }
        if (o.cursor_row)
            o.cursor_row--;
        else
            o.top_line--;
        edit_cursor_to_end();
        return edit_delete_char();
    }
    if (multi() && (o.flags & edit_autoindent)) {
        const std::string s = line_text(edit_current_line());
        const unsigned indent = indentation(s);
        if (indent == column) {
            // Back to the indentation of the nearest line above with less.
            for (unsigned k = index; k-- > 0;) {
                const std::string above = line_text(edit_line_address(k));
                const unsigned n = above.empty() ? 0 : indentation(above);
                if (n >= indent) continue;
                while (edit_text_column() > n) {
                    const unsigned before = edit_text_column();
                    edit_cursor_left();
                    edit_delete_char();
                    if (edit_text_column() >= before) break;
                }
                return edit_done;
            }
        }
    }
    edit_cursor_left();
    return edit_delete_char();
}

int edit_split_line()
{
    edit_object &o = obj();
    const unsigned index = edit_line_index();
    if (index + 1 >= o.capacity) {
        if (o.capacity == 1) return edit_leave;
        beep(9, 1);
        return edit_refused;
    }
    std::string s = line_text(edit_current_line());
    const unsigned column = edit_text_column();
    if (column > s.size()) s.resize(column, ' ');
    const std::string head = s.substr(0, column);
    std::string kept = s.substr(column);
    unsigned indent = 0;
    if (!pasting_lines && indentation(head) == head.size()) indent = column;
    size_t fillers = 0;
    while (fillers < kept.size() && kept[fillers] == edit_filler) fillers++;
    kept.erase(0, fillers);
    std::string fresh = std::string(indent, ' ') + kept;
    if (use_tabs()) fresh = relaid(fresh, indent);
    if (fresh.size() > max_length() || edit_insert_line(index) != edit_done) {
        beep(9, 1);
        return edit_refused;
    }
    // The line left behind loses its trailing blanks.
    std::string left = head;
    if (!(o.flags & edit_keep_controls))
        while (!left.empty() && left.back() == ' ') left.pop_back();
    store_line(index, left);
    store_line(index + 1, fresh);
    o.flags |= edit_modified;
    if (o.cursor_row + 1u < (o.rows ? o.rows : 1u))
        o.cursor_row++;
    else
        o.top_line++;
    o.first_column = 0;
    o.cursor_column = 0;
    edit_set_text_column(indent);
    edit_current_line();
    return edit_done;
}

int edit_enter()
{
    edit_object &o = obj();
    int r = edit_split_line();
    if (r != edit_done || !(o.flags & edit_autoindent)) return r;
    // The new line takes the indentation of the line above, less what the
    // split already gave it.
    const std::string above = line_text(edit_line_address(edit_line_index() - 1));
    unsigned given = edit_text_column(), n = indentation(above);
    n = n > given ? n - given : 0;
    if (o.flags & edit_optimal_fill)
        while (n >= 8) {
            const unsigned before = edit_text_column();
            if (edit_type_tab() != edit_done) return edit_done;
            const unsigned advanced = edit_text_column() - before;
            if (advanced == 0) break;
            if (advanced >= n) {
                n = 0;
                break;
            }
            n -= advanced;
        }
    while (n--)
        if (edit_insert_char(' ') != edit_done) break;
    return edit_done;
}

void edit_paste_lines(bool on) { pasting_lines = on; }
