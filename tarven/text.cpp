// Small text routines: path tests, word splitting, separators, trimming.
#include "text.h"

#include <climits>
#include <cstring>

namespace {

// Other control characters are not blanks, so split_tokens keeps them inside words.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

} // namespace

bool is_local_path(const char *text)
{
    // The tests run left to right and stop at the terminator, so a short text is never read past
    // its end.
    return text && text[0] && text[1] == ':' && (text[2] == '\\' || text[2] == '/');
}

bool is_local_path(const std::string &text) { return is_local_path(text.c_str()); }

int split_tokens(char *text, char **tokens, int capacity)
{
    int count = 0;
    char *p = text;
    for (;;) {
        while (*p && is_space(*p)) p++;
        if (!*p) return count;
        // Checked only once another word has been found, so blanks after the last word that fits
        // are no overflow: "a b " with capacity 2 returns 2.
        if (count == capacity) return -1;
        tokens[count++] = p;
        while (*p && !is_space(*p)) p++;
        // Returns before the step below, which would move past the terminator.
        if (!*p) return count;
        *p++ = '\0';
    }
}

void slashes_to_backslashes(char *text)
{
    for (; *text; text++)
        if (*text == '/') *text = '\\';
}

void slashes_to_backslashes(std::string &text)
{
    for (char &c : text)
        if (c == '/') c = '\\';
}

void collapse_backslashes(char *text)
{
    // Writes over the text while reading it. Each step writes at most one character, so out never
    // overtakes in.
    char *out = text;
    for (const char *in = text; *in; in++)
        if (!(*in == '\\' && out > text && out[-1] == '\\')) *out++ = *in;
    *out = '\0';
}

void collapse_backslashes(std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!(c == '\\' && !out.empty() && out.back() == '\\')) out += c;
    text = std::move(out);
}

void trim_right(char *text)
{
    size_t n = std::strlen(text);
    while (n > 0 && is_space(text[n - 1])) n--;
    text[n] = '\0';
}

void trim_right(std::string &text)
{
    size_t n = text.size();
    while (n > 0 && is_space(text[n - 1])) n--;
    text.resize(n);
}

void trim_both(char *text)
{
    // Trimming the right side first turns an all-blank text into an empty one.
    trim_right(text);
    size_t skip = 0;
    while (text[skip] && is_space(text[skip])) skip++;
    // Source and target overlap, hence memmove; the extra byte carries the NUL.
    if (skip) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void trim_both(std::string &text)
{
    trim_right(text);
    size_t skip = 0;
    while (skip < text.size() && is_space(text[skip])) skip++;
    text.erase(0, skip);
}

// Skips blanks and tabs, takes one optional sign and stops at the first non-digit: " -12x" gives
// -12, and a text without digits gives 0. The text must not be null.
long long decimal_number(const char *text)
{
    const char *p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') p++;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
        int digit = *p - '0';
        // Tests before multiplying, so the product cannot overflow. Too large a number sticks at
        // LLONG_MAX, whose negation still fits.
        n = n > (LLONG_MAX - digit) / 10 ? LLONG_MAX : n * 10 + digit;
    }
    return negative ? -n : n;
}

bool equals_nocase(const std::string &a, const std::string &b)
{
    // Equal lengths are what make b[i] valid in the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}
