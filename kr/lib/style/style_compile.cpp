// Compiling a style file's [.] list into the rule list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dos_layer.h"
#include "ini.h"
#include "style.h"
#include "text.h"

namespace {

// Flattens a style file's numbered entries into the caller's byte buffer, following entries that
// name other style files. compile_list reads the list and calls itself for a [file] entry or
// compile_rule for a section, and both append through this shared state. Order matters, because a
// base rule changes highlight and later attributes may borrow half of it. Once full is set no
// further rule or word is added, but the room checks always leave space for the end bytes.
struct compiler {
    uint8_t *out;
    unsigned room; // the list's end byte included
    unsigned used = 0;
    bool full = false;
    uint8_t &highlight, &fill;
    std::vector<std::string> compiled; // style files already taken in: each is compiled once
};

// The value of an entry, copied out of the shared buffer; empty when missing.
std::string entry(const char *section, unsigned n, const char *file)
{
    // Keys have two digits, so entry 7 is read as "07".
    char key[3] = {char('0' + n / 10 % 10), char('0' + n % 10), 0};
    const char *v = ini_read_entry(section, key, file);
    return v ? std::string(v) : std::string();
}

std::vector<std::string> split_blanks(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') i++;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Gives -1 for an empty text or one with a character that is not a hex digit. Only the low byte is
// kept, so 1F0 gives F0h.
int hex_value(const std::string &text)
{
    if (text.empty()) return -1;
    unsigned v = 0;
    for (char c : text) {
        if (!(char_class(uint8_t(c)) & class_hex)) return -1;
        v = v * 16 + unsigned(c <= '9' ? c - '0' : char_to_lower(c) - 'a' + 10);
    }
    return int(v & 0xFF);
}

// An X in place of one digit takes that half from the current highlight. With highlight 1Fh, X4
// gives 14h and 4X gives 4Fh. Text that cannot be read, XX included, gives 0.
uint8_t parse_attribute(const std::string &text, uint8_t highlight)
{
    auto digit = [](char c) { return hex_value(std::string(1, c)); };
    if (text.size() == 2 && (text[0] == 'X' || text[0] == 'x') && digit(text[1]) >= 0)
        return uint8_t((highlight & 0xF0) | digit(text[1]));
    if (text.size() == 2 && (text[1] == 'X' || text[1] == 'x') && digit(text[0]) >= 0)
        return uint8_t(digit(text[0]) << 4 | (highlight & 0x0F));
    const int v = hex_value(text);
    return v < 0 ? 0 : uint8_t(v);
}

// A word written in double quotes (so that the INI reader keeps a ";" in
// it) stands for what is inside them.
std::string unquote(const std::string &word)
{
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

void add_word(compiler &c, const std::string &word)
{
    // One byte stays for the rule's empty word and one for the list's end.
    if (c.full || word.empty() || c.used + word.size() + 1 + 2 > c.room) {
        // A word that does not fit sets full for good. An empty word is only skipped, since its
        // lone NUL would end the rule's words early.
        c.full = c.full || !word.empty();
        return;
    }
    std::memcpy(c.out + c.used, word.data(), word.size());
    c.used += unsigned(word.size());
    c.out[c.used++] = 0;
}

void compile_rule(compiler &c, const char *section, const char *file)
{
    const std::string first = entry(section, 0, file);
    if (first.empty() || c.full) return;
    const char *kind = std::strchr(style_kind_letters, char_to_lower(first[0]));
    // strchr can also match the terminating NUL of the letters, which is no kind.
    if (!kind || !*kind) return;
    // Room for the kind, the attribute, the empty word and the list's end is checked before
    // anything is written, so a rule is never left without its ending.
    if (c.used + 2 + 1 + 1 > c.room) {
        c.full = true;
        return;
    }
    const uint8_t k = uint8_t(kind - style_kind_letters + 1);
    std::vector<std::string> parts = split_blanks(first);
    std::string attribute;
    bool words_follow = true;
    // Entry 00 may hold everything, as in "w 1F if else", and entries from 01 on then add more
    // words. With the letter alone, entry 01 is the attribute and the rule gets no words.
    if (parts.size() >= 2) {
        attribute = parts[1];
        parts.erase(parts.begin(), parts.begin() + 2);
    } else {
        attribute = entry(section, 1, file);
        parts.clear();
        words_follow = false;
    }
    const uint8_t attr = parse_attribute(attribute, c.highlight);
    c.out[c.used++] = k;
    c.out[c.used++] = attr;
    for (unsigned n = 1; words_follow && n <= 99; n++) {
        const std::string more = entry(section, n, file);
        if (more.empty()) break;
        for (const std::string &w : split_blanks(more)) parts.push_back(w);
    }
    if (k == style_base) {
        // Set after the attribute was parsed, so an X in a base rule refers to the highlight
        // before it.
        c.highlight = attr;
        const int f = parts.empty() ? -1 : hex_value(parts[0]);
        if (f >= 0) c.fill = uint8_t(f);
    }
    // Quotes come off after the split at blanks, so a quoted word cannot contain a blank.
    for (const std::string &w : parts) add_word(c, unquote(w));
    c.out[c.used++] = 0;
}

void compile_list(compiler &c, const char *path)
{
    std::string key = path;
    for (char &ch : key) ch = char_to_lower(ch);
    for (const std::string &done : c.compiled)
        if (done == key) return;
    // Recorded before its entries are read, so that files naming each other do not recurse without
    // end.
    c.compiled.push_back(key);
    for (unsigned n = 0; n <= 99 && !c.full; n++) {
        const std::string value = entry(".", n, path);
        // The first missing or empty entry ends the list, so numbers after a gap are not read.
        if (value.empty()) break;
        if (value.size() > 2 && value.front() == '[' && value.back() == ']') {
            char dir[full_path_bytes];
            std::strncpy(dir, path, sizeof dir - 1);
            dir[sizeof dir - 1] = 0;
            // A nested file name is joined to the directory of the file that names it. If the join
            // fails, the entry is passed over.
            path_strip_name(dir);
            char other[full_path_bytes];
            if (path_join(other, sizeof other, dir, value.substr(1, value.size() - 2).c_str())) compile_list(c, other);
        } else if (value.front() == '.') {
            compile_rule(c, value.c_str(), path);
        }
    }
}

} // namespace

unsigned style_compile(const char *path, uint8_t *out, unsigned room, uint8_t &highlight_attribute,
                       uint8_t &highlight_fill)
{
    if (room == 0) return 0;
    compiler c{out, room, 0, false, highlight_attribute, highlight_fill, {}};
    compile_list(c, path);
    // The earlier checks kept this byte free. It is counted in the result, so a list without rules
    // has size 1.
    out[c.used++] = 0;
    return c.used;
}
