// printf-style conversions in message texts. The message compiler and the
// shell's formatter read them with this one parser, so a text that passes the
// compiler's check asks at run time for exactly the arguments it was checked for.
#pragma once
#include <cstddef>
#include <string>

// One argument handed to a message. The formatter never reads past the
// arguments it is given: a conversion without an argument prints "?".
struct msg_arg {
    enum kind_t : unsigned char { none, sint, uint, str } kind = none;
    long long i = 0;
    const char *s = nullptr;
};

inline msg_arg msg_arg_of(const char *s) { return {msg_arg::str, 0, s}; }
inline msg_arg msg_arg_of(char *s) { return {msg_arg::str, 0, s}; }
inline msg_arg msg_arg_of(const std::string &s) { return {msg_arg::str, 0, s.c_str()}; }
inline msg_arg msg_arg_of(char c) { return {msg_arg::sint, (unsigned char)c, nullptr}; }
inline msg_arg msg_arg_of(int v) { return {msg_arg::sint, v, nullptr}; }
inline msg_arg msg_arg_of(long v) { return {msg_arg::sint, v, nullptr}; }
inline msg_arg msg_arg_of(long long v) { return {msg_arg::sint, v, nullptr}; }
inline msg_arg msg_arg_of(unsigned v) { return {msg_arg::uint, (long long)v, nullptr}; }
inline msg_arg msg_arg_of(unsigned short v) { return {msg_arg::uint, v, nullptr}; }
inline msg_arg msg_arg_of(unsigned char v) { return {msg_arg::uint, v, nullptr}; }
inline msg_arg msg_arg_of(unsigned long v) { return {msg_arg::uint, (long long)v, nullptr}; }
inline msg_arg msg_arg_of(unsigned long long v) { return {msg_arg::uint, (long long)v, nullptr}; }

// A conversion: %[-+ #0][width|*][.precision|*][h|l]conv.
struct format_spec {
    std::string flags;
    int width = -1;     // -1 none, -2 taken from an argument
    int precision = -1; // the same
    char length = 0;    // 0, 'h' or 'l'
    char conv = 0;      // one of "diuxXocsp%"
    size_t end = 0;     // index just behind the conversion
};

// Reads the conversion starting at text[pos] == '%'. False when the bytes
// there are no conversion this formatter knows; such a '%' prints as itself.
bool format_parse(const std::string &text, size_t pos, format_spec &spec);

// The arguments a text asks for, one letter each in order: 'd' signed int,
// 'D' signed long, 'u' unsigned, 'U' unsigned long, 'c' character, 's' string,
// 'p' pointer ('*' widths and precisions count as 'd').
std::string format_signature(const std::string &text);

// Formats text with the arguments; missing arguments print "?", a string
// argument where a number is asked for prints the string, and a number where
// a string is asked for prints the number.
std::string format_message(const std::string &text, const msg_arg *args, size_t count);
