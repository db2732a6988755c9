// Colouring one painted line by the current editor's rules.
#include <cstring>
#include <string>

#include "edit.h"
#include "style.h"
#include "text.h"

namespace {

// Recolours one painted line by walking the editor's compiled rules in list order, so where two
// rules touch the same cell the later one wins. style_color_line copies the text, finds its quoted
// region once and hands both to apply_rule through a painter. Matching works on columns of the
// whole text, and only paint turns a column into a cell and clips it. A base rule paints nothing
// and sets the editor's highlight fields instead. Range rules also read earlier lines through
// current_edit.
struct painter {
    bios::cell *cells;
    const std::string &line;
    unsigned first;                                        // the first shown column
    size_t quote_start = std::string::npos, quote_end = 0; // the quoted region, both ends included

    // Columns outside the shown window are dropped here, so callers may pass any position. With
    // first at 10, columns 10 to 137 go to cells 0 to 127.
    void paint(size_t pos, uint8_t attribute) const
    {
        if (pos >= first && pos < first + style_cells) cells[pos - first].attr = attribute;
    }
    void paint(size_t from, size_t to, uint8_t attribute) const
    {
        for (size_t p = from; p < to; p++) paint(p, attribute);
    }
    bool quoted(size_t pos) const { return quote_start != std::string::npos && pos >= quote_start && pos <= quote_end; }
    // Only the two end characters are tested, so a match that straddles an edge of the region
    // counts as quoted. The test of n keeps pos + n - 1 from wrapping at column 0.
    bool quoted(size_t pos, size_t n) const { return quoted(pos) || (n && quoted(pos + n - 1)); }
    bool boundary_before(size_t pos) const { return pos == 0 || !char_is_identifier(uint8_t(line[pos - 1])); }
    bool boundary_after(size_t end) const { return end >= line.size() || !char_is_identifier(uint8_t(line[end])); }
};

// From the first ' or " to the last occurrence of the same quote, or to
// the end of the line when it is not closed.
void find_quoted_region(painter &p)
{
    // There is one region per line: in a "b" + "c" it runs from column 2 to column 10, and the
    // plus sign between the strings counts as quoted.
    const size_t start = p.line.find_first_of("'\"");
    if (start == std::string::npos) return;
    const size_t end = p.line.rfind(p.line[start]);
    p.quote_start = start;
    p.quote_end = end > start ? end : p.line.size();
}

bool is_letter(uint8_t c) { return char_class(c) & (class_upper | class_lower); }

bool equal_nocase(const std::string &line, size_t pos, const char *word, size_t n)
{
    if (pos + n > line.size()) return false;
    for (size_t i = 0; i < n; i++)
        if (char_to_lower(line[pos + i]) != char_to_lower(word[i])) return false;
    return true;
}

// A number must start with a decimal digit at an identifier boundary, so FFh is not one. 0x1F and
// 10h are painted whole. 12kg is left alone, because a letter follows the digits.
void paint_numbers(const painter &p, uint8_t attribute)
{
    const std::string &l = p.line;
    for (size_t i = 0; i < l.size();) {
        if (!(char_class(uint8_t(l[i])) & class_digit) || !p.boundary_before(i) || p.quoted(i)) {
            i++;
            continue;
        }
        size_t j = i;
        if (l[j] == '0' && j + 1 < l.size() && (l[j + 1] == 'x' || l[j + 1] == 'X')) j += 2;
        while (j < l.size() && (char_class(uint8_t(l[j])) & class_hex)) j++;
        if (j < l.size() && (l[j] == 'h' || l[j] == 'H')) j++;
        if (j >= l.size() || !is_letter(uint8_t(l[j]))) p.paint(i, j, attribute);
        i = j;
    }
}

// Whether the line starts inside the range: looking back, the last opening
// word after the last closing word.
bool range_open_before(unsigned index, const char *open, const char *close)
{
    const edit_object &o = *current_edit;
    const unsigned stop = index > style_look_back ? index - style_look_back : 0;
    for (unsigned i = index; i-- > stop;) {
        const char *slot = edit_line_address(i);
        if (!slot) return false;
        const std::string l(slot, strnlen(slot, o.line_size ? o.line_size - 1u : 0));
        const size_t a = l.rfind(open), b = l.rfind(close);
        if (a == std::string::npos && b == std::string::npos) continue;
        if (b == std::string::npos) return true;
        if (a == std::string::npos) return false;
        return a > b;
    }
    return false;
}

void paint_range(const painter &p, unsigned index, const char *open, const char *close, uint8_t attribute)
{
    const std::string &l = p.line;
    const size_t open_n = std::strlen(open), close_n = std::strlen(close);
    // A range needs both words. With two empty ones the loop below would find a match at the same
    // column for ever.
    if (!open_n || !close_n) return;
    size_t at = 0;
    // A range carried over from earlier lines is painted from column 0 through its closing word,
    // and the search for new openings starts after that.
    if (range_open_before(index, open, close)) {
        const size_t c = l.find(close);
        const size_t end = c == std::string::npos ? l.size() : c + close_n;
        p.paint(0, end, attribute);
        at = end;
    }
    while (at < l.size()) {
        const size_t a = l.find(open, at);
        if (a == std::string::npos) break;
        const size_t c = l.find(close, a + open_n);
        const size_t end = c == std::string::npos ? l.size() : c + close_n;
        p.paint(a, end, attribute);
        at = end;
    }
}

// Kinds that treat their words in a special way, or need none, return from the first switch. The
// rest run once for each word in the second.
void apply_rule(const painter &p, unsigned index, uint8_t kind, uint8_t attribute, const char *words)
{
    const std::string &l = p.line;
    edit_object &o = *current_edit;
    switch (kind) {
    case style_base:
        o.highlight_attribute = attribute;
        if (*words) {
            unsigned v = 0;
            // The first word is read as hex digits, 1F giving 1 * 16 + 15 = 31.
            for (const char *w = words; *w; w++)
                v = v * 16 + unsigned(*w <= '9' ? *w - '0' : char_to_lower(*w) - 'a' + 10);
            o.highlight_fill = uint8_t(v);
        }
        return;
    case style_control:
        for (size_t i = 0; i < l.size(); i++) {
            const uint8_t c = uint8_t(l[i]);
            // Bytes from 80h up and control characters are painted, except 0Bh. A tab is painted
            // only while the editor shows tabs.
            if (c >= 0x80
                || ((char_class(c) & class_control) && c != 0x0B && (c != 0x09 || (o.flags & edit_show_tabs))))
                p.paint(i, attribute);
        }
        return;
    case style_quote:
        // quote_end is inclusive, hence the + 1. For an unclosed quote it already equals the
        // line's length, and min brings the end back to that.
        if (p.quote_start != std::string::npos) p.paint(p.quote_start, std::min(p.quote_end + 1, l.size()), attribute);
        return;
    case style_number: paint_numbers(p, attribute); return;
    case style_range: {
        const char *open = words;
        // With no words at all, close stays on the empty word instead of stepping past the rule's
        // end.
        const char *close = *open ? open + std::strlen(open) + 1 : open;
        paint_range(p, index, open, close, attribute);
        return;
    }
    default: break;
    }
    for (const char *w = words; *w; w += std::strlen(w) + 1) {
        const size_t n = std::strlen(w);
        switch (kind) {
        case style_characters:
            // Here a word is a set of single characters, not a text to match.
            for (size_t i = 0; i < l.size(); i++)
                if (std::memchr(w, l[i], n) && !p.quoted(i)) p.paint(i, attribute);
            break;
        case style_string:
            for (size_t i = l.find(w); i != std::string::npos; i = l.find(w, i + 1))
                if (!p.quoted(i, n)) p.paint(i, i + n, attribute);
            break;
        case style_to_end:
            for (size_t i = l.find(w); i != std::string::npos; i = l.find(w, i + 1))
                if (!p.quoted(i, n)) {
                    // The first match outside quotes colours the rest of the line, so this word
                    // needs no further search. The rule's other words are still tried.
                    p.paint(i, l.size(), attribute);
                    break;
                }
            break;
        case style_word:
            // Word matches ignore case and need a boundary on both sides: int is coloured in "int
            // x" but not in "print" or "integer".
            for (size_t i = 0; i + n <= l.size(); i++)
                if (equal_nocase(l, i, w, n) && p.boundary_before(i) && p.boundary_after(i + n) && !p.quoted(i, n))
                    p.paint(i, i + n, attribute);
            break;
        default: return;
        }
    }
}

} // namespace

void style_color_line(unsigned index, bios::cell *cells, const char *line, unsigned length)
{
    const edit_object &o = *current_edit;
    if (!o.style_rules || !line) return;
    // The line is copied: looking back over other lines may take its slot out of reach.
    const std::string text(line, strnlen(line, length));
    // The painter keeps a reference to text, which must outlive it.
    painter p{cells, text, o.first_column};
    find_quoted_region(p);
    const uint8_t *r = reinterpret_cast<const uint8_t *>(o.style_rules);
    while (*r) {
        const uint8_t kind = r[0], attribute = r[1];
        const char *words = reinterpret_cast<const char *>(r + 2);
        // Stops at the empty word, and the next rule starts one byte later. A rule with the words
        // if and do takes 2 + 3 + 3 + 1 = 9 bytes.
        const char *end = words;
        while (*end) end += std::strlen(end) + 1;
        apply_rule(p, index, kind, attribute, words);
        r = reinterpret_cast<const uint8_t *>(end + 1);
    }
}
