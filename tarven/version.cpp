// Version syntax and order: up to seven numeric fields and a final letter.
#include "version.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

constexpr int max_version_length = 15;
constexpr int numeric_fields = 7;
constexpr int32_t max_field_value = 32000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_separator(char c) { return c == '.' || c == '-'; }

} // namespace

int version_parse(const char *text, int32_t fields[8])
{
    for (int i = 0; i < 8; i++) fields[i] = 0;
    if (text == nullptr) return -1;
    int len = static_cast<int>(strnlen(text, max_version_length + 1));
    if (len < 1 || len > max_version_length || !is_digit(text[0])) return -1;
    if (is_letter(text[len - 1])) {
        if (len < 2 || !is_digit(text[len - 2])) return -1;
        fields[7] = static_cast<char>(tolower(static_cast<unsigned char>(text[len - 1])));
        len--;
    }

    int field = 0;
    bool at_field_start = true;   // after a separator or a leading-zero split
    bool after_separator = false; // the first field has no leading-zero rule
    for (int i = 0; i < len; i++) {
        char c = text[i];
        if (is_separator(c)) {
            // Never first (text[0] is a digit), never doubled, never last.
            if (at_field_start || i == len - 1) return -1;
            if (++field >= numeric_fields) return -1;
            at_field_start = true;
            after_separator = true;
            continue;
        }
        if (!is_digit(c)) return -1;
        if (at_field_start && after_separator && c == '0' && i + 1 < len && is_digit(text[i + 1])) {
            // "1.05" reads as 1, 0, 5: the zero is a field of its own.
            if (++field >= numeric_fields) return -1;
            continue;
        }
        fields[field] = fields[field] * 10 + (c - '0');
        if (fields[field] > max_field_value) return -1;
        at_field_start = false;
    }
    return 0;
}

int version_compare(const char *installed, const char *candidate)
{
    if (installed == nullptr || candidate == nullptr) return -1;
    if (strcasecmp(installed, candidate) == 0) return 0;
    int32_t a[8], b[8];
    if (version_parse(installed, a) != 0 || version_parse(candidate, b) != 0) return -1;
    for (int i = 0; i < 8; i++) {
        if (a[i] != b[i]) return b[i] > a[i] ? 1 : 0;
    }
    return 0;
}
