// FOR %v IN (set) DO command: parsing, and the FOR context that produces
// one body line per element (batch_read.cpp).
#include <cctype>
#include <cstring>

#include "arguments.h"
#include "batch.h"
#include "message_errors.h"
#include "variable_expansion.h"

namespace {

// Parses a FOR command into variable, set and body, and turns the pieces into a context on the
// batch chain. for_parse only reports a result number; builtin_for translates it into a message,
// while for_intercept declines the line silently. Both start the loop through for_start.
enum for_result { for_ok, for_bad_variable, for_no_in, for_no_parenthesis, for_no_do, for_no_command };

bool ends_element(unsigned char c) { return !c || is_delimiter(c); }

} // namespace

// From "%%f in (a b) do echo %%f" come the variable "%%f", the set "a b" and the command "echo
// %%f". The pieces are filled as parsing goes on, so after a failure some may already be set.
int for_parse(const char *text, for_parts &parts)
{
    const char *p = skip_delimiters(text);
    if (*p != '%') return for_bad_variable;
    const char *start = p;
    while (*p == '%') p++;
    // The name is a single letter, so "%ab" is refused.
    if (!std::isalpha(uint8_t(*p)) || !ends_element(uint8_t(p[1]))) return for_bad_variable;
    parts.variable.assign(start, p + 1);
    p = skip_delimiters(p + 1);
    // '(' is no delimiter, so "in(" does not match and a blank is needed between them.
    if (!match_keyword(&p, "in", 2)) return for_no_in;
    if (*p != '(') return for_no_parenthesis;
    const char *set = ++p;
    bool quoted = false;
    for (;; p++) {
        if (!*p) return for_no_parenthesis;
        if (*p == '"') quoted = !quoted;
        // A parenthesis closes the set only outside quotes and before a delimiter or the end, so
        // "(a(1).txt b)" keeps "a(1).txt" whole.
        if (!quoted && *p == ')' && ends_element(uint8_t(p[1]))) break;
    }
    parts.set.assign(set, p);
    p = skip_delimiters(p + 1);
    if (!match_keyword(&p, "do", 2)) return for_no_do;
    if (!*p) return for_no_command;
    parts.command = p;
    return for_ok;
}

int for_start(const for_parts &parts)
{
    std::string set;
    // Only the set is expanded, once and before the push, so a failure here leaves the chain
    // untouched. The command keeps its variables as written.
    if (!expand_variables(parts.set.c_str(), set)) {
        report_line_too_long();
        return 1;
    }
    batch_context *context = batch_push();
    if (!context) return 1;
    context->for_template = parts.command;
    // A non-empty variable is what marks the context as a FOR loop.
    context->for_variable = parts.variable;
    if (!batch_set_params(set.c_str())) {
        batch_pop();
        return 1;
    }
    context->shift = 1;
    return 0;
}

int for_intercept(const char *line)
{
    const char *p = skip_delimiters(line);
    if (!match_keyword(&p, "for", 3)) return 0;
    for_parts parts;
    if (for_parse(p, parts) != for_ok) return 0;
    // The result is ignored: a failed start has already shown its message, and the line still
    // counts as taken.
    for_start(parts);
    return 1;
}

int builtin_for(const char *args)
{
    for_parts parts;
    switch (for_parse(args, parts)) {
    case for_ok: return for_start(parts) ? status_failed : status_done;
    case for_bad_variable: report_for_bad_variable(); break;
    case for_no_in: report_for_no_in(); break;
    case for_no_parenthesis: report_parenthesis_missing(); break;
    case for_no_do: report_for_no_do(); break;
    default: report_for_no_command(); break;
    }
    return status_usage;
}
