// The formatter's state machine: every format character has a class, the
// pair (class, state) gives the next state, and entering a state runs its
// action with the character.
#include <algorithm>
#include <cstring>

#include "format.h"

namespace {

enum : uint8_t { normal, after_percent, flags, width, after_dot, precision, size, type };

// Classes: 0 other, 1 "%", 2 ".", 3 "*", 4 "0", 5 "1"-"9", 6 flag, 7 size, 8 type.
uint8_t format_class(unsigned char c)
{
    if (c < 0x20 || c > 0x78) return 0;
    switch (c) {
    case '%': return 1;
    case '.': return 2;
    case '*': return 3;
    case '0': return 4;
    case ' ':
    case '#':
    case '+':
    case '-': return 6;
    case 'F':
    case 'I':
    case 'L':
    case 'N':
    case 'h':
    case 'l': return 7;
    }
    if (c >= '1' && c <= '9') return 5;
    if (std::strchr("BCEGSXbcdefginopsux", c)) return 8;
    return 0;
}

constexpr uint8_t transitions[9][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0}, // other
    {1, 0, 0, 0, 0, 0, 0, 1}, // "%"
    {0, 4, 4, 4, 0, 0, 0, 0}, // "."
    {0, 3, 3, 0, 5, 0, 0, 0}, // "*"
    {0, 2, 2, 3, 5, 5, 0, 0}, // "0"
    {0, 3, 3, 3, 5, 5, 0, 0}, // "1"-"9"
    {0, 2, 2, 0, 0, 0, 0, 0}, // flag
    {0, 6, 6, 6, 6, 6, 6, 0}, // size
    {0, 7, 7, 7, 7, 7, 7, 0}, // type
};

// The output record: the target's real room, the characters produced.
struct output {
    char *write;
    size_t room_left; // for characters, the terminator kept apart
    size_t produced;
    void put(char c)
    {
        if (produced >= format_limit) return;
        ++produced;
        if (room_left) {
            *write++ = c;
            --room_left;
        }
    }
    void repeat(char c, long n)
    {
        for (; n > 0; --n) put(c);
    }
};

struct field {
    bool plus, blank, alternate, left, zero, is_long;
    long width;
    long precision; // -1: none
};

// The next argument, or none once the list is spent.
struct argument_list {
    std::span<const format_arg> args;
    size_t next = 0;
    const format_arg *take() { return next < args.size() ? &args[next++] : nullptr; }
    uint32_t number()
    {
        const format_arg *a = take();
        return a && (a->kind == format_arg::number || a->kind == format_arg::far_pointer) ? a->value : 0;
    }
    // A 16-bit int, as "*" takes it.
    long short_number() { return int16_t(uint16_t(number())); }
};

constexpr long number_limit = 32767; // width and precision are 16-bit

void accumulate(long &n, char c) { n = std::min(std::max(n, 0L) * 10 + (c - '0'), number_limit); }

// The digits of value in base (none for 0: the precision decides).
size_t to_digits(char *out, uint32_t value, unsigned base, bool upper)
{
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[40];
    size_t n = 0;
    while (value) {
        reversed[n++] = set[value % base];
        value /= base;
    }
    size_t len = 0;
    while (n) out[len++] = reversed[--n];
    return len;
}

// Pads and writes one field: blanks, prefix, zeros, the leading zeros of the
// precision, text, blanks.
void write_field(output &out, const field &f, const char *prefix, const char *text, size_t length, bool zero_pad,
                 long leading = 0)
{
    const long padding = f.width - leading - long(length) - long(std::strlen(prefix));
    if (!f.left && !zero_pad) out.repeat(' ', padding);
    for (const char *p = prefix; *p; ++p) out.put(*p);
    if (!f.left && zero_pad) out.repeat('0', padding);
    out.repeat('0', leading);
    for (size_t i = 0; i < length; ++i) out.put(text[i]);
    if (f.left) out.repeat(' ', padding);
}

void convert(output &out, field f, char type, argument_list &args)
{
    char text[48];
    size_t length = 0;
    const char *prefix = "";
    bool zero_pad = f.zero;
    long leading = 0;
    switch (type) {
    case 'd':
    case 'i': {
        const uint32_t raw = args.number();
        const int32_t value = f.is_long ? int32_t(raw) : int16_t(uint16_t(raw));
        const uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
        if (value < 0)
            prefix = "-";
        else if (f.plus)
            prefix = "+";
        else if (f.blank)
            prefix = " ";
        length = to_digits(text, magnitude, 10, false);
        break;
    }
    case 'u':
    case 'o':
    case 'x':
    case 'X': {
        uint32_t value = args.number();
        if (!f.is_long) value &= 0xFFFF;
        // A width of exactly 2 shows a byte.
        if ((type == 'x' || type == 'X') && !f.is_long && f.width == 2) value &= 0xFF;
        const unsigned base = type == 'u' ? 10 : type == 'o' ? 8 : 16;
        length = to_digits(text, value, base, type == 'X');
        if (type == 'o' && f.alternate && long(length) >= f.precision) leading = 1; // a leading 0
        if (base == 16 && f.alternate && value) prefix = "0x";
        break;
    }
    case 'p':
        f.precision = 8;
        length = to_digits(text, args.number(), 16, true);
        break;
    case 'b': {
        const uint32_t value = args.number();
        const int bits = f.is_long ? 16 : 8;
        for (int bit = bits - 1; bit >= 0; --bit) text[length++] = char('0' + (value >> bit & 1));
        break;
    }
    case 'c': text[length++] = char(args.number() & 0xFF); break;
    case 's': {
        const format_arg *a = args.take();
        const char *s = a && a->kind == format_arg::string ? a->text : nullptr;
        if (!s) s = "(null)";
        size_t n = 0;
        const size_t most = f.precision >= 0 ? size_t(f.precision) : format_limit;
        while (n < most && s[n]) ++n;
        write_field(out, f, "", s, n, zero_pad);
        return;
    }
    case 'n': {
        const format_arg *a = args.take();
        if (a && a->kind == format_arg::count_target && a->target) *a->target = uint16_t(out.produced);
        return;
    }
    default: // e f g E G B C S: accepted, no argument, nothing printed
        return;
    }
    if (type != 'b' && type != 'c') {
        // A precision is the least number of digits and ends zero padding;
        // without one at least one digit shows.
        const long least = f.precision >= 0 ? f.precision : 1;
        leading = std::max(leading, least - long(length));
        if (f.precision >= 0) zero_pad = false;
    }
    write_field(out, f, prefix, text, length, zero_pad, leading);
}

} // namespace

int format_engine(char *target, size_t room, const char *format, std::span<const format_arg> args)
{
    if (!target || room == 0) return 0;
    output out{target, room - 1, 0};
    argument_list list{args};
    field f{};
    uint8_t state = normal;
    for (const char *p = format ? format : ""; *p && out.produced < format_limit; ++p) {
        const char c = *p;
        state = transitions[format_class(uint8_t(c))][state];
        switch (state) {
        case normal: out.put(c); break;
        case after_percent: f = field{false, false, false, false, false, false, 0, -1}; break;
        case flags:
            if (c == '+')
                f.plus = true;
            else if (c == ' ')
                f.blank = true;
            else if (c == '#')
                f.alternate = true;
            else if (c == '-')
                f.left = true;
            else if (c == '0')
                f.zero = true;
            break;
        case width:
            if (c == '*') {
                f.width = list.short_number();
                if (f.width < 0) {
                    f.left = true;
                    f.width = -f.width;
                }
            } else
                accumulate(f.width, c);
            break;
        case after_dot: f.precision = 0; break;
        case precision:
            if (c == '*') {
                f.precision = list.short_number();
                if (f.precision < 0) f.precision = -1;
            } else
                accumulate(f.precision, c);
            break;
        case size:
            if (c == 'l') f.is_long = true;
            break;
        case type: convert(out, f, c, list); break;
        }
    }
    *out.write = 0;
    return int(out.write - target);
}
