// File-name completion of the line's last word, and the listing of what it
// matches. Long names only under LFNFOR COMPLETE; hidden and system files
// are never offered.
#include <cstring>
#include <string>
#include <vector>

#include "console_keys.h"
#include "find_record.h"
#include "line_editor.h"
#include "loop_state.h"
#include "shell.h"

namespace {

constexpr uint8_t offered_attributes = 0x01 | 0x10 | 0x20; // read-only, directory, archive
constexpr uint8_t directory_only = 0x10;

struct word_parts {
    size_t word_at; // where the last word begins in the line
    size_t name_at; // where its name begins, behind the directory part
    std::string pattern;
};

word_parts split_word(const char *buffer, size_t length)
{
    word_parts w{0, 0, {}};
    for (size_t i = length; i > 0; i--)
        if (is_blank_or_tab(buffer[i - 1])) {
            w.word_at = i;
            break;
        }
    w.name_at = w.word_at;
    for (size_t i = w.word_at; i < length; i++)
        if (buffer[i] == '\\' || buffer[i] == ':') w.name_at = i + 1;
    w.pattern.assign(buffer + w.word_at, length - w.word_at);
    bool has_dot = std::memchr(buffer + w.name_at, '.', length - w.name_at) != nullptr;
    w.pattern += has_dot ? "*" : "*.*";
    return w;
}

struct match {
    std::string name;
    uint8_t attr;
};

// Every match of the pattern: long names only under LFNFOR COMPLETE.
std::vector<match> find_matches(const std::string &pattern)
{
    std::vector<match> found;
    uint8_t saved_lfn = lfn_enabled;
    lfn_enabled = uint8_t(lfn_enabled && lfn_complete_flag);
    find_record record{};
    for (int r = find_first(pattern, record, offered_attributes); r == 0; r = find_next(record))
        found.push_back({record.name, record.attr});
    find_close(record);
    lfn_enabled = saved_lfn;
    return found;
}

char fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace

size_t complete_filename(char *buffer, size_t length, size_t size)
{
    word_parts w = split_word(buffer, length);
    bool lower_case = length && buffer[length - 1] >= 'a' && buffer[length - 1] <= 'z';
    std::string prefix;
    int names = 0;
    for (const match &m : find_matches(w.pattern)) {
        if (m.name == "." || m.name == "..") continue;
        std::string name = m.name + (m.attr == directory_only ? '\\' : ' ');
        if (names++ == 0) {
            prefix = name;
            continue;
        }
        size_t same = 0;
        while (same < prefix.size() && same < name.size() && fold(prefix[same]) == fold(name[same])) same++;
        prefix.resize(same);
    }
    if (names == 0) {
        shell_beep2();
        return length;
    }
    if (lower_case) prefix = lower(prefix);
    size_t new_length = w.name_at + prefix.size();
    if (size < 2 || new_length > size - 2) { // no room: the line stays as it was
        shell_beep2();
        return length;
    }
    std::memset(buffer + w.name_at, 0, size - w.name_at);
    std::memcpy(buffer + w.name_at, prefix.data(), prefix.size());
    if (names > 1) shell_beep2();
    return new_length;
}

int list_completions(const char *buffer, size_t length)
{
    word_parts w = split_word(buffer, length);
    std::vector<match> found = find_matches(w.pattern);
    if (found.empty()) {
        shell_beep2();
        return 0;
    }
    out_char('\n');
    int in_row = 0;
    for (const match &m : found) {
        if (m.name.empty() || m.name[0] == '.') continue;
        std::string text = m.attr == directory_only ? "[" + m.name + "]" : m.name;
        bool long_text = text.size() > 13;
        if (long_text && in_row >= 2) {
            out_char('\n');
            in_row = 0;
        }
        if (text.size() < 14) text.append(14 - text.size(), ' ');
        out_text(text.c_str());
        if (long_text || ++in_row == 5) {
            out_char('\n');
            in_row = 0;
        }
    }
    if (screen_column() != 1) out_char('\n');
    return 1;
}
