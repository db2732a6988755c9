// The INI reader: sections begin with "[name]" in the first column, entries
// are key=value lines, ";" starts a comment outside double quotes.
#include <cstring>

#include "app_facts.h"
#include "dos_layer.h"
#include "format.h"
#include "ini.h"
#include "startup.h"
#include "stream.h"
#include "text.h"

namespace {

constexpr size_t name_room = 261;       // the file's name, then the line buffer
constexpr uint16_t line_room = 259;     // at most 257 characters a line
constexpr size_t entry_text_room = 600; // the entry box's text

bool is_trimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The end of text after trailing blanks and control characters.
char *trim_end(char *text, char *end)
{
    while (end > text && is_trimmed(end[-1])) --end;
    return end;
}

// "[name]" with the name directly between the brackets.
bool is_section(const char *line, const char *section)
{
    const size_t n = std::strlen(section);
    return line[0] == '[' && compare_nocase_n(line + 1, section, n) == 0 && line[1 + n] == ']';
}

// The next line that is not the rest of a line cut at the line size: such a
// piece is no line of the file and is never judged.
char *next_whole_line()
{
    bool rest = INPUT.line_cut;
    for (char *line; (line = line_reader_next());) {
        if (!rest) return line;
        rest = INPUT.line_cut;
    }
    return nullptr;
}

// The value of the entry line when its key is key; null when it is not.
// found tells whether the key matched (an empty value still decides).
char *entry_value(char *line, const char *key, bool &found)
{
    found = false;
    char *p = const_cast<char *>(skip_blanks(line));
    char *equals = std::strchr(p, '=');
    if (!equals) return nullptr;
    char *key_end = trim_end(p, equals);
    const size_t n = std::strlen(key);
    if (size_t(key_end - p) != n || compare_nocase_n(p, key, n) != 0) return nullptr;
    found = true;
    char *value = const_cast<char *>(skip_blanks(equals + 1));
    *trim_end(value, value + std::strlen(value)) = 0;
    bool quoted = false;
    for (char *q = value; *q; ++q) {
        if (*q == '"') quoted = !quoted;
        if (*q == ';' && !quoted) {
            *q = 0;
            break;
        }
    }
    return *value ? value : nullptr;
}

char *find_entry(const char *section, const char *key)
{
    char *line;
    while ((line = next_whole_line()) && !is_section(line, section)) {}
    if (!line) return nullptr;
    while ((line = next_whole_line())) {
        const char *first = skip_blanks(line);
        if (*first == '[') return nullptr;
        if (*first == 0 || *first == ';') continue;
        bool found;
        char *value = entry_value(line, key, found);
        if (found) return value;
    }
    return nullptr;
}

} // namespace

char *ini_read_entry(const char *section, const char *key, const char *file)
{
    char buffer[name_room];
    if (file) {
        if (std::strlen(file) >= sizeof buffer) return nullptr;
        std::strcpy(buffer, file);
    } else {
        if (arg_count < 1 || !arg_vector || !arg_vector[0] || std::strlen(arg_vector[0]) >= sizeof buffer)
            return nullptr;
        std::strcpy(buffer, arg_vector[0]);
        if (!path_set_extension(buffer, sizeof buffer, ".ini")) return nullptr;
    }
    if (!line_reader_open(buffer, buffer, line_room)) {
        stream_close(INPUT);
        return nullptr;
    }
    const char *value = find_entry(section, key);
    // The value lies in the line buffer, which outlives the stream.
    stream_close(INPUT);
    if (!value) return nullptr;
    std::memmove(shared_text_buffer, value, std::strlen(value) + 1);
    return shared_text_buffer;
}

char *ini_read_numbered(const char *section, int n)
{
    char key[8];
    kr_sprintf(key, "%02d", n);
    return ini_read_entry(section, key, ini_path);
}

void ini_entry_error(const char *section, const char *entry)
{
    char text[entry_text_room];
    kr_sprintf(text, "Section: [%s]\nEntry: [%s]\n", section, entry);
    stream_reports.error_box("Bad or missing Entry in KR.INI", text);
}
