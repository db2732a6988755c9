// Dispatching one command line: the command word, installable commands,
// the internal table with its flag test and "/?" help, else a program.
#include <algorithm>
#include <cstring>

#include "arguments.h"
#include "command_table.h"
#include "country_case.h"
#include "country_formats.h"
#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"
#include "program_exec.h"

namespace {

constexpr size_t max_dispatch_line = 255;
constexpr int max_installable_passes = 32;

// The upper-cased command word at the start of line: file-name characters
// up to the first other one; empty when a quote stops it (a quoted word is
// never an internal command).
std::string command_word(const std::string &line)
{
    std::string word;
    size_t i = 0;
    for (; i < line.size(); i++) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == quote_char || !nls_valid_filename_char(c)) break;
        word += char(nls_upcase_char(c));
    }
    if (i < line.size() && line[i] == quote_char) word.clear();
    return word;
}

// What the entry allows right behind its name: the arguments to hand on,
// or nullptr for a character it does not allow.
const char *arguments_after_name(const command_entry &entry, const char *rest)
{
    unsigned char c = static_cast<unsigned char>(*rest);
    if (entry.flags & follow_anything) return rest;
    if ((entry.flags & follow_path) && (c == '\\' || c == '.' || c == ':')) return rest;
    if (!c || c == '/') return rest;
    if (is_delimiter(c)) return skip_delimiters(rest);
    return nullptr;
}

void run_internal(const command_entry &entry, const char *arguments)
{
    current_help_id = entry.help_id;
    set_switch_help_id(entry.help_id);
    const char *first = skip_delimiters(arguments);
    if (first[0] == '/' && first[1] == '?')
        show_message(entry.help_id);
    else
        entry.handler(arguments);
    current_help_id = 0;
    set_switch_help_id(0);
}

void run_external(const std::string &line)
{
    const char *text = line.c_str();
    const char *end = skip_to_word_end(text);
    run_program(unquote_copy(text, end), end);
}

} // namespace

void dispatch_command(const char *input)
{
    const char *start = skip_delimiters(input);
    if (std::strlen(start) > max_dispatch_line) {
        report_line_too_long();
        return;
    }
    std::string line = start;
    if (line.empty()) return;
    std::string word = command_word(line);
    if (word.empty()) {
        run_external(line);
        return;
    }
    for (int pass = 0; pass < max_installable_passes; pass++) {
        int taken = installable_command_check(word, line);
        if (taken == 1) return;
        if (taken == 0 || find_command(word)) break;
    }
    const command_entry *entry = find_command(word);
    if (!entry) {
        run_external(line);
        return;
    }
    size_t name_len = std::min(word.size(), line.size());
    const char *arguments = arguments_after_name(*entry, line.c_str() + name_len);
    if (!arguments) {
        report_syntax_error();
        return;
    }
    run_internal(*entry, arguments);
}
