// IF [/I] [NOT] EXIST name | ERRORLEVEL n | a==b, then the command.
#include <cstring>

#include "arguments.h"
#include "batch.h"
#include "find_record.h"
#include "line_execution.h"
#include "message_errors.h"
#include "program_exec.h"
#include "talmora/dos.h"

namespace {

// Files of any attribute but directories and the volume label.
constexpr uint8_t exist_attributes = dos::attr_readonly | dos::attr_hidden | dos::attr_system | dos::attr_archive;

bool file_exists(const std::string &name)
{
    find_record record{};
    if (find_first(name, record, exist_attributes) != 0) return false;
    // The search is closed only after a successful find_first.
    find_close(record);
    return true;
}

bool same_text(const char *a, size_t a_len, const char *b, size_t b_len, bool ignore_case)
{
    if (a_len != b_len) return false;
    for (size_t i = 0; i < a_len; i++) {
        char x = a[i], y = b[i];
        if (ignore_case) {
            // Only a-z are folded; accented letters must match exactly, unlike in match_keyword,
            // which uses the country's case table.
            if (x >= 'a' && x <= 'z') x = char(x - 32);
            if (y >= 'a' && y <= 'z') y = char(y - 32);
        }
        if (x != y) return false;
    }
    return true;
}

// The condition at *p: 0 or 1 with *p after it, or -1 (reported).
int read_condition(const char **text, bool ignore_case)
{
    // Works on a copy, so *text stays where it was when a condition is refused.
    const char *p = *text;
    if (match_keyword(&p, "exist", 5)) {
        if (!*p) {
            report_if_exist_no_name();
            return -1;
        }
        const char *end = skip_to_word_end(p);
        *text = end;
        // The quotes are needed to find the end of a name with blanks and are removed only for the
        // search.
        return file_exists(unquote_copy(p, end));
    }
    if (match_keyword(&p, "errorlevel", 10)) {
        if (!*p) {
            report_if_errorlevel_no_number();
            return -1;
        }
        // read as a byte, character by character, without a digit test
        uint8_t value = 0;
        for (; *p && !is_delimiter(uint8_t(*p)); p++) value = uint8_t(value * 10 + (uint8_t(*p) - '0'));
        *text = p;
        // True for the given number and anything above it: an errorlevel of 3 satisfies
        // "errorlevel 2".
        return errorlevel >= value;
    }
    // Quotes hide a "==" inside an operand, but they stay part of the text compared, so "a" in
    // quotes does not equal a bare a.
    const char *equals = find_operand_end(p, "==");
    if (!*equals) {
        report_syntax_error();
        return -1;
    }
    // The left side runs up to the "==", so blanks before it are cut: in "a == b echo hi" the
    // operands are "a" and "b", and *text is left before " echo hi".
    const char *left_end = equals;
    while (left_end > p && is_delimiter(uint8_t(left_end[-1]))) left_end--;
    const char *right = skip_delimiters(equals + 2);
    const char *right_end = find_operand_end(right, nullptr);
    *text = right_end;
    return same_text(p, size_t(left_end - p), right, size_t(right_end - right), ignore_case);
}

} // namespace

// Decides the condition before looking at the command, so a missing command is reported only when
// it would have run. The order is fixed: /I is recognised only in front of NOT.
int builtin_if(const char *args)
{
    const char *p = skip_delimiters(args);
    bool ignore_case = false, negate = false;
    // The delimiter test keeps a longer word such as "/Ix" from being taken as the switch. It
    // expects a literal '/', whatever switch_char() returns.
    if (p[0] == '/' && (p[1] == 'I' || p[1] == 'i') && (!p[2] || is_delimiter(uint8_t(p[2])))) {
        ignore_case = true;
        p = skip_delimiters(p + 2);
    }
    if (match_keyword(&p, "not", 3)) negate = true;
    int condition = read_condition(&p, ignore_case);
    if (condition < 0) return status_usage;
    // Skips the command when a true condition is negated or a false one is not; that counts as
    // success.
    if (bool(condition) == negate) return status_done;
    p = skip_delimiters(p);
    if (!*p) {
        report_if_no_command();
        return status_usage;
    }
    execute_line(p, false);
    return status_done;
}
