// ALIAS: lists, defines and deletes aliases.
#include <string>

#include "arguments.h"
#include "context_commands.h"
#include "context_store.h"
#include "country_case.h"
#include "country_formats.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"

namespace {

int no_switches(const char *name, char, int, const char *, void *)
{
    report_invalid_switch(name);
    return switch_error;
}

int print_alias(void *, uint16_t, const char *text)
{
    crt::fputs(text, crt::c_stdout);
    crt::fputc('\n', crt::c_stdout);
    return 0;
}

bool valid_alias_name(const std::string &name)
{
    for (char c : name)
        if (!nls_valid_filename_char(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

int builtin_alias(const char *arguments)
{
    const char *p = arguments;
    if (scan_leading_switches(&p, no_switches, nullptr) != switch_done) return status_usage;
    p = skip_spaces(p);
    if (!*p) {
        context_for_each_alias(print_alias, nullptr);
        return status_done;
    }
    std::string text = p;
    size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        report_syntax_error();
        return status_usage;
    }
    std::string name = text.substr(0, equals);
    trim_trailing_blanks(name);
    if (name.empty()) {
        report_syntax_error();
        return status_usage;
    }
    if (!valid_alias_name(name)) {
        report_invalid_alias_name(name.c_str());
        return status_usage;
    }
    nls_filename_upcase_string(name);
    std::string value = text.substr(equals + 1);
    const char *first = skip_spaces(value.c_str());
    value.erase(0, size_t(first - value.c_str()));
    trim_trailing_blanks(value);
    return context_store(tag_alias, name.c_str(), value.empty() ? nullptr : value.c_str());
}
