// The small text routines the program shares: character classes,
// case-folded compares and replacement, %NAME% expansion, numbers with digit
// groups, DOS date and time texts, hexadecimal byte strings.
#pragma once
#include <cstddef>
#include <cstdint>

// Character classes (7-bit ASCII only; 80h-FFh have none).
enum : uint8_t {
    class_upper = 0x01,
    class_lower = 0x02,
    class_digit = 0x04,
    class_space = 0x08, // tab, LF, VT, FF, CR, blank
    class_punct = 0x10,
    class_control = 0x20, // 00h-1Fh, 7Fh
    class_blank = 0x40,
    class_hex = 0x80,
};
uint8_t char_class(unsigned char c);
inline bool char_is_space(unsigned char c) { return char_class(c) & class_space; }
inline bool char_is_upper(unsigned char c) { return char_class(c) & class_upper; }
inline bool char_is_identifier(unsigned char c)
{
    return (char_class(c) & (class_upper | class_lower | class_digit)) || c == '_';
}
inline char char_to_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

char *string_lower(char *text);
// At most n characters, ASCII letters folded, stopping at the end of a; 0: equal.
int compare_nocase_n(const char *a, const char *b, size_t n);
// Whether text starts with prefix (case folded); *rest is set behind it.
bool compare_prefix_nocase(const char *prefix, const char *text, const char **rest = nullptr);

// Every occurrence of find (case folded) becomes replacement, taking
// remove_length characters out at the match; the search goes on behind the
// inserted text. The text stays within room bytes (cut at room - 1).
constexpr size_t replace_room = 260;
char *replace_nocase(char *text, const char *find, const char *replacement, size_t remove_length,
                     size_t room = replace_room);

// The environment variable's value (the name ends at its zero or a "%",
// compared without regard to case), or null.
const char *env_lookup(const char *name);
// Replaces each %NAME% reference from the left by its value while the text
// stays below 128 characters (and within room); values are not expanded again.
constexpr size_t expand_room = 128;
char *expand_environment(char *text, size_t room = expand_room);

const char *skip_blanks(const char *text); // past blanks and tabs
char *string_reverse(char *text);
void memory_swap(void *a, void *b, size_t n);
// A text of 1 to 63 bytes becomes two upper-case hex digits a byte, in place
// (the buffer holds twice the length plus one); others are left alone.
char *bytes_to_hex(char *text);
// Pairs of hex digits (0-9, A-F) become bytes, in place; a blank where a
// pair would start is skipped; the text ends at anything else.
char *hex_to_bytes(char *text);

int32_t string_to_long(const char *text);
// Hexadecimal when a letter comes before the first blank, else decimal.
uint32_t parse_number(const char *text);
// "1 234 567"; valid until the next call.
const char *format_grouped_number(uint64_t value);
// The plain decimal digits; valid until the next call.
const char *u64_to_decimal(uint64_t value);
uint16_t shift_right_long(uint32_t value, unsigned n);
char *write_two_digits(unsigned value, char *position);

// DOS packed dates and times: "dd.mm.yyyy" and "hh:mm:ss" (11 and 9 bytes).
char *date_to_text(uint16_t date, char *buffer);
char *time_to_text(uint16_t time, char *buffer);
// 0 when the text is not a valid date or time.
uint16_t text_to_date(const char *text);
uint16_t text_to_time(const char *text);
