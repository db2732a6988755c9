// Reading a template's text source. Every fault is reported with its file
// and line, and a source with any fault gives no template.
#include "template_source.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "talmora/codepages.h"

namespace {

// The glyphs of the control bytes 01h-1Fh and 7Fh, which no code page
// table holds (the screen shows them so); 00h is never written.
const char32_t control_glyphs[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t house = 0x2302;

const std::map<std::string, uint16_t> window_flag_names = {
    {"movable", 0x0004},
    {"shadow", 0x0008},
    {"colour_indexes", 0x0040},
    {"help", 0x0080},
};
const std::map<std::string, uint16_t> item_flag_names = {
    {"selected", 0x0010},          {"ticked", 0x0020},
    {"list_cell", 0x0040},         {"edit_at_end", 0x0080},
    {"edit_options", 0x0100},      {"cancel", 0x0200},
    {"hotkey_ends", 0x0400},       {"key_table", 0x1000},
    {"procedure_handles", 0x2000}, {"procedure_on_choice", 0x4000},
    {"disabled", 0x8000},
};
const std::map<std::string, uint16_t> item_type_names = {
    {"button", 0}, {"radio", 1}, {"checkbox", 2},  {"list", 3},        {"edit", 4},  {"menu", 5},
    {"text", 6},   {"mouse", 7}, {"scroll_up", 8}, {"scroll_down", 9}, {"link", 10},
};

std::vector<std::string> words_of(const std::string &line)
{
    std::vector<std::string> w;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// A number: decimal, or hexadecimal as 0x.. or ..h. -1 when not one.
long number_of(const std::string &s)
{
    if (s.empty()) return -1;
    std::string digits = s;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
        base = 16;
    } else if (digits.size() > 1 && (digits.back() == 'h' || digits.back() == 'H')) {
        digits.pop_back();
        base = 16;
    }
    char *end = nullptr;
    const long v = std::strtol(digits.c_str(), &end, base);
    return end && !*end && !digits.empty() && v >= 0 ? v : -1;
}

bool flags_of(const std::string &spec, const std::map<std::string, uint16_t> &names, uint16_t &out)
{
    out = 0;
    if (spec == "-") return true;
    std::string part;
    std::istringstream in(spec);
    while (std::getline(in, part, '+')) {
        auto it = names.find(part);
        const long n = number_of(part);
        if (it != names.end())
            out |= it->second;
        else if (n >= 0 && n <= 0xFFFF)
            out |= uint16_t(n);
        else
            return false;
    }
    return true;
}

bool is_name(const std::string &s)
{
    if (s.empty() || !(std::islower(uint8_t(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!std::islower(uint8_t(c)) && !std::isdigit(uint8_t(c)) && c != '_') return false;
    return true;
}

std::string rstrip(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

} // namespace

int glyph_byte(char32_t cp)
{
    if (cp >= 0x20 && cp < 0x7F) return int(cp);
    if (cp == house) return 0x7F;
    for (int b = 1; b < 32; b++)
        if (control_glyphs[b] == cp) return b;
    uint8_t byte;
    if (codepage::from_unicode(*codepage::tables_of(437), cp, byte) && byte >= 0x80) return byte;
    return -1;
}

char32_t byte_glyph(uint8_t b)
{
    if (b == 0) return U' ';
    if (b < 0x20) return control_glyphs[b];
    if (b == 0x7F) return house;
    return codepage::to_unicode(*codepage::tables_of(437), b);
}

bool parse_template(const std::string &text, const std::string &file, template_source &out,
                    std::vector<std::string> &errors)
{
    const size_t errors_before = errors.size();
    out = template_source{};
    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(rstrip(l));
    }
    auto fail = [&](size_t line, const std::string &what) {
        errors.push_back(file + ":" + std::to_string(line + 1) + ": " + what);
    };
    struct legend_entry {
        uint8_t value;
        bool indexes;
    };
    std::map<char32_t, legend_entry> legend;
    std::vector<std::pair<size_t, std::string>> char_rows, attr_rows;
    bool have_size = false, have_at = false;
    enum { head, in_legend, in_chars, in_attrs, in_items } section = head;

    for (size_t i = 0; i < lines.size(); i++) {
        const std::string &l = lines[i];
        if (section == in_chars || section == in_attrs) {
            if (!l.empty() && l[0] == '|') {
                (section == in_chars ? char_rows : attr_rows).push_back({i, l});
                continue;
            }
        }
        const std::vector<std::string> w = words_of(l);
        if (w.empty()) continue;
        if (w.size() == 1 && (w[0] == "legend" || w[0] == "chars" || w[0] == "attrs" || w[0] == "items")) {
            section = w[0] == "legend" ? in_legend : w[0] == "chars" ? in_chars : w[0] == "attrs" ? in_attrs : in_items;
            continue;
        }
        switch (section) {
        case head:
            if (w[0] == "template" && w.size() == 2 && is_name(w[1])) {
                out.name = w[1];
            } else if ((w[0] == "size" || w[0] == "at") && w.size() == 3) {
                const long a = number_of(w[1]), b = number_of(w[2]);
                if (a < 0 || b < 0 || a > 255 || b > 255 || (w[0] == "size" && (a == 0 || b == 0))) {
                    fail(i, "bad " + w[0]);
                } else if (w[0] == "size") {
                    out.cols = unsigned(a), out.rows = unsigned(b), have_size = true;
                } else {
                    out.x = unsigned(a), out.y = unsigned(b), have_at = true;
                }
            } else if (w[0] == "flags" && w.size() >= 2) {
                for (size_t k = 1; k < w.size(); k++) {
                    uint16_t f;
                    if (!flags_of(w[k], window_flag_names, f))
                        fail(i, "unknown window flag " + w[k]);
                    else
                        out.flags |= f;
                }
            } else if (w[0] == "current" && w.size() == 2 && number_of(w[1]) >= 0 && number_of(w[1]) < 256) {
                out.current = uint8_t(number_of(w[1]));
            } else if (w[0] == "memory" && w.size() == 2 && (w[1] == "line" || w[1] == "auto")) {
                out.line_window = w[1] == "line";
            } else {
                fail(i, "unknown line: " + l);
            }
            break;
        case in_legend: {
            size_t pos = 0;
            char32_t letter;
            if (w.size() != 2 || !codepage::next_utf8(w[0], pos, letter) || pos != w[0].size()) {
                fail(i, "a legend line is a letter and a value: " + l);
                break;
            }
            const size_t colon = w[1].find(':');
            legend_entry e{};
            if (colon != std::string::npos) {
                const long bg = number_of(w[1].substr(0, colon)), fg = number_of(w[1].substr(colon + 1));
                if (bg < 0 || bg > 15 || fg < 0 || fg > 15) {
                    fail(i, "colour indexes run from 0 to 15: " + w[1]);
                    break;
                }
                e = {uint8_t(bg << 4 | fg), true};
            } else {
                const long a = number_of(w[1]);
                if (a < 0 || a > 255 || (w[1].back() != 'h' && w[1].back() != 'H' && w[1].rfind("0x", 0) != 0)) {
                    fail(i, "an attribute is two hex digits and h (1Fh), colour indexes are B:F: " + w[1]);
                    break;
                }
                e = {uint8_t(a), false};
            }
            if (legend.count(letter)) fail(i, "legend letter given twice: " + w[0]);
            if (e.indexes != bool(out.flags & template_colour_indexes))
                fail(i,
                     e.indexes ? "colour indexes (B:F) need the flag colour_indexes"
                               : "with the flag colour_indexes the legend gives colour indexes (B:F)");
            legend[letter] = e;
            break;
        }
        case in_items: {
            if (w.size() < 8 || w.size() > 9) {
                fail(i, "an item is: type flags size hotkey x y cols rows [name]");
                break;
            }
            template_item it;
            auto type = item_type_names.find(w[0]);
            const long type_number = number_of(w[0]);
            if (type != item_type_names.end())
                it.flags = type->second;
            else if (type_number >= 0 && type_number < 16)
                it.flags = uint16_t(type_number);
            else
                fail(i, "unknown item type " + w[0]);
            uint16_t f;
            if (!flags_of(w[1], item_flag_names, f))
                fail(i, "unknown item flag in " + w[1]);
            else if (f & 0x000F)
                fail(i, "item flags may not hold type bits: " + w[1]);
            it.flags |= f;
            const long size = number_of(w[2]);
            if (size < 0 || size > 255) fail(i, "bad data size " + w[2]);
            it.size = uint8_t(size);
            if (w[3] != "-") {
                if (w[3].size() != 1 || uint8_t(w[3][0]) < 0x21 || uint8_t(w[3][0]) > 0x7E)
                    fail(i, "a hotkey is one character or -: " + w[3]);
                else
                    it.hotkey = uint8_t(w[3][0]);
            }
            long v[4];
            for (int k = 0; k < 4; k++) {
                v[k] = number_of(w[4 + k]);
                if (v[k] < 0 || v[k] > 255) fail(i, "bad item position or size " + w[4 + k]);
            }
            it.x = uint8_t(v[0]), it.y = uint8_t(v[1]), it.cols = uint8_t(v[2]), it.rows = uint8_t(v[3]);
            if (w.size() == 9) {
                if (!is_name(w[8])) fail(i, "an item name is lower case, digits and _: " + w[8]);
                it.name = w[8];
            }
            if (have_size && (v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > long(out.cols) || v[1] + v[3] > long(out.rows)))
                fail(i, "item outside the window");
            out.items.push_back(it);
            break;
        }
        default: fail(i, "unexpected line: " + l); break;
        }
    }

    if (out.name.empty()) errors.push_back(file + ": no template name");
    if (!have_size) errors.push_back(file + ": no size");
    if (!have_at) errors.push_back(file + ": no position (at)");
    if (errors.size() > errors_before) return false;
    if (out.x + out.cols > 80 || out.y + out.rows > 50)
        errors.push_back(file + ": the window leaves an 80 x 50 screen");
    if (out.items.size() > 255) errors.push_back(file + ": more than 255 items");
    if (!out.items.empty() && out.current >= out.items.size())
        errors.push_back(file + ": the current item is not an item");
    if (out.line_window && (out.rows != 1 || !out.items.empty()))
        errors.push_back(file + ": a line window is one row without items");
    for (size_t a = 0; a < out.items.size(); a++)
        for (size_t b = 0; b < a; b++)
            if (!out.items[a].name.empty() && out.items[a].name == out.items[b].name)
                errors.push_back(file + ": item name " + out.items[a].name + " given twice");

    // The planes: exactly rows lines, each exactly cols wide between bars.
    auto read_plane = [&](const std::vector<std::pair<size_t, std::string>> &rows, bool attributes,
                          std::vector<uint8_t> &plane) {
        const char *what = attributes ? "attrs" : "chars";
        if (rows.size() != out.rows) {
            errors.push_back(file + ": " + what + " has " + std::to_string(rows.size()) + " rows, not "
                             + std::to_string(out.rows));
            return;
        }
        for (const auto &[line, s] : rows) {
            std::vector<char32_t> cps;
            size_t pos = 1;
            char32_t cp;
            bool bad = false;
            while (pos < s.size())
                if (codepage::next_utf8(s, pos, cp))
                    cps.push_back(cp);
                else {
                    fail(line, "malformed UTF-8");
                    bad = true;
                    break;
                }
            if (bad) continue;
            if (cps.empty() || cps.back() != U'|') {
                fail(line, std::string(what) + " row does not end with |");
                continue;
            }
            cps.pop_back();
            if (cps.size() != out.cols) {
                fail(line,
                     std::string(what) + " row is " + std::to_string(cps.size()) + " wide, not "
                         + std::to_string(out.cols));
                continue;
            }
            for (size_t col = 0; col < cps.size(); col++) {
                if (!attributes) {
                    const int b = glyph_byte(cps[col]);
                    if (b < 0) fail(line, "column " + std::to_string(col + 1) + ": a character outside code page 437");
                    plane.push_back(uint8_t(b < 0 ? 0 : b));
                    continue;
                }
                auto e = legend.find(cps[col]);
                if (e == legend.end()) {
                    fail(line, "column " + std::to_string(col + 1) + ": a letter the legend does not give");
                    plane.push_back(0);
                } else {
                    plane.push_back(e->second.value);
                }
            }
        }
    };
    read_plane(char_rows, false, out.chars);
    read_plane(attr_rows, true, out.attrs);
    return errors.size() == errors_before;
}
