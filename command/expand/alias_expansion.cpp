// Alias expansion: the first word of a command line replaced by its alias
// text while it names one, each alias at most once per line.
#include "alias_expansion.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "arguments.h"
#include "context_store.h"
#include "country_case.h"
#include "country_formats.h"
#include "message_errors.h"

namespace {

struct alias_lookup {
    const std::string *name;
    long offset = -1;
    const char *text = nullptr;
};

int match_alias(void *arg, uint16_t offset, const char *s)
{
    auto *a = static_cast<alias_lookup *>(arg);
    size_t n = a->name->size();
    if (std::strncmp(s, a->name->c_str(), n) != 0 || s[n] != '=') return 0;
    a->offset = offset;
    a->text = s + n + 1;
    return 1;
}

bool is_word_char(unsigned char c) { return c == '.' || nls_valid_filename_char(c); }

} // namespace

void expand_aliases(std::string &line, size_t capacity)
{
    std::vector<uint16_t> expanded; // offsets of the aliases used so far
    for (;;) {
        size_t start = size_t(skip_delimiters(line.c_str()) - line.c_str());
        if (start < line.size() && line[start] == '*') {
            line.erase(0, start + 1); // a '*' in front of a command keeps it from aliases
            return;
        }
        size_t end = start;
        while (end < line.size() && is_word_char(static_cast<unsigned char>(line[end]))) end++;
        if (end == start) return;
        if (end < line.size() && (line[end] == '\\' || line[end] == ':' || line[end] == '"')) return;
        std::string word = line.substr(start, end - start);
        nls_filename_upcase_string(word);
        alias_lookup a{&word};
        context_for_each_alias(match_alias, &a);
        if (a.offset < 0) return;
        if (std::find(expanded.begin(), expanded.end(), uint16_t(a.offset)) != expanded.end()) return;
        std::string result = std::string(a.text) + line.substr(end);
        if (result.size() >= capacity) {
            report_alias_line_too_long();
            return;
        }
        expanded.push_back(uint16_t(a.offset));
        line = result;
    }
}
