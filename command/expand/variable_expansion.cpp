// Copies a line character by character, replacing each %-reference, and
// fails rather than cut a result that grows past 254 characters.
#include "variable_expansion.h"

#include <cstring>

#include "country_case.h"
#include "arguments.h"
#include "batch_parameters.h"
#include "environment.h"
#include "program_exec.h"
#include "path_reports.h"

namespace {

// The source is walked once and inserted values are not scanned again, so a '%' inside a
// variable's value stays text. expand_variables checks the limit before each append; it takes
// digits from batch_parameter and names from variable_value, which tries the environment before
// the computed names. After a failure the target holds only the part built so far.
bool same_nocase(const std::string &a, const char *b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(a[i]);
        // Only the first text is upper-cased, so the second must be passed in capitals.
        if (nls_upcase_char(c) != static_cast<unsigned char>(b[i])) return false;
    }
    return true;
}

// "ERRORLEVEL", without case, then the end of the name or a delimiter.
bool names_errorlevel(const std::string &name)
{
    constexpr size_t n = sizeof "ERRORLEVEL" - 1;
    if (name.size() < n || !same_nocase(name.substr(0, n), "ERRORLEVEL")) return false;
    // "ERRORLEVEL" followed by a delimiter and more text still matches, while "ERRORLEVELS" does
    // not.
    return name.size() == n || is_delimiter(static_cast<unsigned char>(name[n]));
}

// The value of %name%: 1 with the text, 0 when %_CWD% failed.
int variable_value(const std::string &name, std::string &value)
{
    value.clear();
    if (env_get(name.c_str(), value)) return 1;
    if (names_errorlevel(name)) {
        value = std::to_string(errorlevel);
    } else if (same_nocase(name, "_CWD")) {
        value = drive_dir_or_report(0);
        if (value.empty()) return 0;
    }
    // An unknown name also ends here with an empty value, so its reference vanishes from the line.
    return 1;
}

} // namespace

int expand_variables(const char *source, std::string &target)
{
    target.clear();
    // With 250 characters in the target, a value of 4 still fits and one of 5 fails the whole
    // expansion.
    auto fits = [&](size_t more) { return target.size() + more <= max_expanded_line; };
    for (const char *p = source; *p;) {
        if (*p != '%') {
            if (!fits(1)) return 0;
            target += *p++;
            continue;
        }
        char next = p[1];
        if (next == '\0' || next == '%') {
            if (!fits(1)) return 0;
            target += '%'; // a lone trailing '%', or "%%"
            p += next ? 2 : 1;
            continue;
        }
        std::string value;
        if (next >= '0' && next <= '9') {
            // Without such a parameter the two characters, such as "%3", stay as written.
            if (!batch_parameter(unsigned(next - '0'), value)) value = std::string(p, 2);
            p += 2;
        } else {
            const char *close = std::strchr(p + 1, '%');
            // With no closing '%' only the sign itself is copied; the text after it follows as
            // ordinary characters.
            if (!close) {
                if (!fits(1)) return 0;
                target += *p++;
                continue;
            }
            if (!variable_value(std::string(p + 1, close), value)) return 0;
            p = close + 1;
        }
        if (!fits(value.size())) return 0;
        target += value;
    }
    return 1;
}

int expand_line(const char *line, std::string &out) { return expand_variables(line, out) ? 0 : 1; }
