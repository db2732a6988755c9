// Numbers from and to text.
#include "text.h"

int32_t string_to_long(const char *text)
{
    const char *p = skip_blanks(text);
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) value = value * 10 + uint32_t(*p - '0');
    return int32_t(negative ? 0u - value : value);
}

uint32_t parse_number(const char *text)
{
    bool hex = false;
    for (const char *p = text; *p && *p != ' '; ++p)
        if (uint8_t(*p) > '9') hex = true;
    if (!hex) return uint32_t(string_to_long(text));
    uint32_t value = 0;
    for (const char *p = skip_blanks(text);; ++p) {
        const uint8_t c = uint8_t(*p);
        if (!(char_class(c) & class_hex)) break;
        value = value << 4 | uint32_t(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

const char *u64_to_decimal(uint64_t value)
{
    static char text[21];
    char *p = text + sizeof text - 1;
    *p = 0;
    do {
        *--p = char('0' + value % 10);
        value /= 10;
    } while (value);
    return p;
}

const char *format_grouped_number(uint64_t value)
{
    static char text[27]; // 20 digits, 6 blanks
    const char *digits = u64_to_decimal(value);
    size_t n = 0;
    while (digits[n]) ++n;
    char *out = text;
    for (size_t i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) *out++ = ' ';
        *out++ = digits[i];
    }
    *out = 0;
    return text;
}

uint16_t shift_right_long(uint32_t value, unsigned n) { return uint16_t(n >= 32 ? 0 : value >> n); }

char *write_two_digits(unsigned value, char *position)
{
    position[0] = char('0' + value / 10 % 10);
    position[1] = char('0' + value % 10);
    return position + 2;
}
