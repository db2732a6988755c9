// Case-folded compares, in-place string edits and hexadecimal byte texts.
#include <cstring>
#include <utility>

#include "text.h"

char *string_lower(char *text)
{
    for (char *p = text; *p; ++p) *p = char_to_lower(*p);
    return text;
}

int compare_nocase_n(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const int d = uint8_t(char_to_lower(a[i])) - uint8_t(char_to_lower(b[i]));
        if (d || !a[i]) return d;
    }
    return 0;
}

bool compare_prefix_nocase(const char *prefix, const char *text, const char **rest)
{
    const size_t n = std::strlen(prefix);
    if (compare_nocase_n(prefix, text, n) != 0) return false;
    if (rest) *rest = text + n;
    return true;
}

const char *skip_blanks(const char *text)
{
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

char *string_reverse(char *text)
{
    for (size_t i = 0, j = std::strlen(text); i + 1 < j; ++i, --j) std::swap(text[i], text[j - 1]);
    return text;
}

void memory_swap(void *a, void *b, size_t n)
{
    auto *x = static_cast<uint8_t *>(a);
    auto *y = static_cast<uint8_t *>(b);
    for (size_t i = 0; i < n; ++i) std::swap(x[i], y[i]);
}

char *bytes_to_hex(char *text)
{
    const size_t n = std::strlen(text);
    if (n == 0 || n > 63) return text;
    static const char digits[] = "0123456789ABCDEF";
    text[2 * n] = 0;
    for (size_t i = n; i-- > 0;) {
        const uint8_t b = uint8_t(text[i]);
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 15];
    }
    return text;
}

namespace {
int upper_hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

char *hex_to_bytes(char *text)
{
    const char *from = text;
    char *to = text;
    for (;;) {
        if (*from == ' ') {
            ++from;
            continue;
        }
        const int high = upper_hex(from[0]);
        const int low = high < 0 ? -1 : upper_hex(from[1]);
        if (low < 0) break;
        *to++ = char(high << 4 | low);
        from += 2;
    }
    *to = 0;
    return text;
}
