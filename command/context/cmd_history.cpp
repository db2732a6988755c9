// HISTORY lists the command history; DOSKEY says its work is built in.
#include <string>

#include "arguments.h"
#include "context_commands.h"
#include "context_store.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"

namespace {

constexpr unsigned long smallest_history = 256, largest_history = 32768;

// The decimal number the whole text gives, or false.
bool decimal_value(const std::string &text, unsigned long &value)
{
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + unsigned(c - '0');
    }
    return true;
}

} // namespace

int builtin_history(const char *arguments)
{
    std::string size = skip_delimiters(arguments);
    trim_trailing_delimiters(size);
    if (size.empty()) {
        context_list(tag_history, 37);
        return status_done;
    }
    unsigned long value = 0;
    if (!decimal_value(size, value) || value < smallest_history || value > largest_history) {
        report_invalid_size(size.c_str());
        return status_usage;
    }
    crt::fputs("HISTORY: To change to size of the history is not implemented, yet\n", crt::c_stdout);
    return status_done;
}

int builtin_doskey(const char *)
{
    show_message(97);
    return status_done;
}
