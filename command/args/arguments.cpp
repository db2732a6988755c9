// Argument and switch parsing: words, quotes, switches and option setters.
#include "arguments.h"

#include <cstring>

#include "country_case.h"
#include "message_errors.h"
#include "talmora/dos.h"

// Splits command text into words and hands the switches among them to a handler the caller
// supplies. The boundary scanners only move a pointer over the text, and the parsers are built on
// them: split_arguments cuts up the whole line and then removes consumed switches, while
// scan_leading_switches walks the raw text and stops at the first ordinary word. Both go through
// parse_switch, and a handler can pass the mode and value it receives on to the option setters.
// The help message number is shared state, so it must be set before parsing for "/?" to show it.
bool is_blank(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_control(unsigned char c) { return c < 32 || c == 127; }
bool is_delimiter(unsigned char c) { return is_blank(c) || is_control(c) || c == ',' || c == ';' || c == '='; }

char switch_char() { return char(dos::switch_char()); }

static uint16_t help_id = 0;

void set_switch_help_id(uint16_t id) { help_id = id; }
uint16_t switch_help_id() { return help_id; }

// Where char is signed, characters above 127 are negative; the class tests need them as 128-255.
static unsigned char uc(const char *p) { return static_cast<unsigned char>(*p); }

const char *skip_delimiters(const char *text)
{
    while (*text && is_delimiter(uc(text))) text++;
    return text;
}

const char *skip_spaces(const char *text)
{
    while (*text && is_blank(uc(text))) text++;
    return text;
}

// The switch character is tested before the delimiter class, which matters when DOS reports one
// that is itself a delimiter, such as ';'.
const char *skip_to_word_start(const char *text)
{
    char sw = switch_char();
    while (*text && *text != sw && is_delimiter(uc(text))) text++;
    return text;
}

const char *skip_to_word_end(const char *text)
{
    char sw = switch_char();
    bool is_switch = *text == sw;
    while (is_switch && *text == sw) text++;
    bool quoted = false;
    for (; *text; text++) {
        unsigned char c = uc(text);
        if (c == quote_char) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (is_blank(c) || is_control(c) || c == uint8_t(sw)) break;
        // "x,y" ends at the comma, but "/x=1,2" stays one word, so a switch can carry a list as
        // its value.
        if (!is_switch && (c == ',' || c == ';' || c == '=')) break;
    }
    return text;
}

int match_keyword(const char **text, const char *keyword, size_t length)
{
    const char *p = *text;
    for (size_t i = 0; i < length; i++) {
        unsigned char a = uc(p + i), b = static_cast<unsigned char>(keyword[i]);
        // The text may be shorter than the keyword; stopping at its NUL keeps the loop from
        // reading past the end.
        if (!a) return 0;
        if (nls_upcase_char(a) != nls_upcase_char(b)) return 0;
    }
    p += length;
    // Without this test "format" would match the keyword "for".
    if (*p && !is_delimiter(uc(p))) return 0;
    *text = skip_delimiters(p);
    return 1;
}

// Two quotes with nothing between them give an empty string, so split_words can return empty
// words.
std::string unquote_copy(const char *start, const char *end)
{
    std::string out;
    out.reserve(size_t(end - start));
    for (const char *p = start; p < end; p++)
        if (*p != quote_char) out += *p;
    return out;
}

void trim_trailing_delimiters(std::string &text)
{
    while (!text.empty() && is_delimiter(static_cast<unsigned char>(text.back()))) text.pop_back();
}

void trim_trailing_blanks(std::string &text)
{
    while (!text.empty() && is_blank(static_cast<unsigned char>(text.back()))) text.pop_back();
}

// Cuts in place by writing NULs, so text must be writable. The result may point into the middle of
// the buffer and must not be freed in its place.
char *trim_blanks(char *text)
{
    size_t n = std::strlen(text);
    while (n && is_blank(static_cast<unsigned char>(text[n - 1]))) text[--n] = 0;
    while (*text && is_blank(static_cast<unsigned char>(*text))) text++;
    return text;
}

int is_blank_string(const char *text)
{
    if (!text) return 1;
    return *skip_spaces(text) == 0;
}

const char *find_operand_end(const char *text, const char *separator)
{
    // An empty separator never matches, so the scan then runs to the end of the text; nullptr
    // selects the delimiter test instead.
    size_t sep_len = separator ? std::strlen(separator) : 0;
    bool quoted = false;
    for (; *text; text++) {
        if (*text == quote_char) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (separator ? (sep_len && std::strncmp(text, separator, sep_len) == 0) : is_delimiter(uc(text))) break;
    }
    return text;
}

// ---- switches --------------------------------------------------------------------

int parse_switch(switch_handler handler, void *context, const char *text)
{
    if (*text != switch_char()) return -1;
    const char *p = text + 1;
    // A lone switch character counts as consumed, and the handler is not called.
    if (!*p) return switch_done;
    int mode = mode_plain;
    if (*p == '+' || *p == '-') mode = *p++ == '+' ? mode_set : mode_clear;
    unsigned char first = uc(p);
    first = nls_upcase_char(first);
    // After "/+" first is the NUL, which the range test refuses before strchr could match its own
    // terminator. Refusing '=' and ':' here also guarantees that the name below is not empty.
    if (first < 0x20 || first > 0x7E || std::strchr("-+=:", first)) {
        report_malformed_switch(text);
        return switch_error;
    }
    if (first == '?' && help_id) {
        show_message(help_id);
        return switch_help_shown;
    }
    const char *value = nullptr;
    size_t name_len = std::strcspn(p, "=:");
    // "/X:12" gives name "X" and value "12"; "/X:" gives an empty value, not nullptr, and the
    // setters tell the two apart.
    if (p[name_len]) value = p + name_len + 1;
    std::string name(p, name_len);
    // A sign behind the name overrides one in front: "/-X+" ends as mode_set. It is removed before
    // the length test below, so "/X-" still yields the letter 'X'.
    if (name.size() > 1 && (name.back() == '+' || name.back() == '-')) {
        mode = name.back() == '+' ? mode_set : mode_clear;
        name.pop_back();
    }
    if (!handler) {
        report_invalid_switch(name.c_str());
        return switch_error;
    }
    char letter = name.size() == 1 ? char(first) : 0;
    return handler(name.c_str(), letter, mode, value, context);
}

std::vector<std::string> split_words(const char *line)
{
    std::vector<std::string> words;
    // Each pass advances, because a word start is either a switch character, which
    // skip_to_word_end steps over, or a character that does not end a word.
    for (const char *p = skip_to_word_start(line); *p; p = skip_to_word_start(p)) {
        const char *end = skip_to_word_end(p);
        words.push_back(unquote_copy(p, end));
        p = end;
    }
    return words;
}

int split_arguments(const char *line, switch_handler handler, void *context, std::vector<std::string> &words,
                    int *switch_count)
{
    words = split_words(line);
    int removed = 0;
    char sw = switch_char();
    for (size_t i = 0; i < words.size();) {
        if (words[i].empty() || words[i][0] != sw) {
            i++;
            continue;
        }
        int r = parse_switch(handler, context, words[i].c_str());
        if (r == switch_done) {
            // i stays put, since the next word has just moved into this slot.
            words.erase(words.begin() + long(i));
            removed++;
        } else if (r == switch_not_mine) {
            i++;
        } else {
            words.clear();
            return r;
        }
    }
    // Written on success only; after a stop the caller's count is unchanged.
    if (switch_count) *switch_count = removed;
    return switch_done;
}

int scan_leading_switches(const char **text, switch_handler handler, void *context)
{
    char sw = switch_char();
    int result = switch_done;
    for (;;) {
        // *text is moved to the switch before it is parsed and past it only afterwards, so a stop
        // leaves the caller at the switch that caused it.
        const char *start = skip_to_word_start(*text);
        *text = start;
        if (!*start) return result;
        const char *end = skip_to_word_end(start);
        std::string word = unquote_copy(start, end);
        // This returns the last switch's result, so a completed scan can give switch_not_mine as
        // well as switch_done; callers must accept both.
        if (word.empty() || word[0] != sw) return result;
        result = parse_switch(handler, context, word.c_str());
        if (result != switch_done && result != switch_not_mine) return result;
        *text = end;
    }
}

// ---- option setters -----------------------------------------------------------------

int set_bool_option(const char *name, int mode, const char *value, int &flag, bool toggle)
{
    // Even an empty value, as in "/X:", is refused.
    if (value) {
        report_switch_takes_no_value(name);
        return switch_error;
    }
    if (mode == mode_clear)
        flag = 0;
    else if (mode == mode_set || !toggle)
        flag = 1;
    else
        flag = !flag;
    return switch_done;
}

int set_number_option(const char *name, int, const char *value, uint16_t &number)
{
    if (!value || !*value) {
        report_switch_needs_value(name);
        return switch_error;
    }
    // A value beyond 16 bits is refused here: stored wrapped, it would pass
    // the caller's range test as some other number.
    uint32_t n = 0;
    for (const char *p = value; *p; p++) {
        // The limit is checked after each digit, so n never exceeds 65535 * 10 + 9 and cannot
        // overflow 32 bits. For "65536" the last step makes 6553 * 10 + 6 = 65536, which is
        // refused, and number keeps its old value.
        if (*p < '0' || *p > '9' || (n = n * 10 + uint32_t(*p - '0')) > 0xFFFF) {
            report_invalid_number(name);
            return switch_error;
        }
    }
    number = uint16_t(n);
    return switch_done;
}

int set_string_option(const char *name, int, const char *value, std::string &text)
{
    // Unlike the number setter this accepts an empty value, so "/X=" clears the text.
    if (!value) {
        report_switch_needs_value(name);
        return switch_error;
    }
    text = value;
    return switch_done;
}
