// The commander's one formatter: every message, window line and text file
// goes through it. Arguments arrive as a typed list, so a value is 16 bits
// wide unless the conversion says "l", as the program's formats expect.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

#include "talmora/memory.h"

// One argument: a number (kept as 32 bits; the conversion takes 16 of them
// unless "l"), a string, a far pointer for "p", or the 16-bit counter "n"
// stores into. An argument of the wrong kind reads as 0 or a null string.
struct format_arg {
    enum kind_t : uint8_t { number, string, far_pointer, count_target } kind;
    uint32_t value = 0;
    const char *text = nullptr;
    uint16_t *target = nullptr;

    template <std::integral T>
    format_arg(T v) : kind(number), value(uint32_t(v))
    {}
    format_arg(const char *s) : kind(string), text(s) {}
    format_arg(char *s) : kind(string), text(s) {}
    format_arg(std::nullptr_t) : kind(string) {}
    format_arg(mem::far_ptr p) : kind(far_pointer), value(uint32_t(p.seg) << 16 | p.off) {}
    format_arg(uint16_t *n) : kind(count_target), target(n) {}
    format_arg(int16_t *n) : kind(count_target), target(reinterpret_cast<uint16_t *>(n)) {}
};

// Most characters one call produces, whatever its target.
constexpr size_t format_limit = 32767;

// The engine: formats into target, which holds room bytes (room 0: nothing is
// written). Output is cut at room - 1 characters and always terminated; the
// result is the length of the text stored. It reads only the arguments given.
int format_engine(char *target, size_t room, const char *format, std::span<const format_arg> args);

// Receives format_message's text; a text taken from it lives until the next
// message, INI value or line read.
constexpr size_t shared_text_size = 4096;
extern char shared_text_buffer[shared_text_size];

// Formats into shared_text_buffer (through a scratch buffer, so an argument
// lying in the shared buffer is read whole) and returns the length.
int format_message_list(const char *format, std::span<const format_arg> args);
template <class... A>
int format_message(const char *format, const A &...args)
{
    const format_arg list[sizeof...(A) + 1] = {format_arg(args)..., format_arg(0)};
    return format_message_list(format, std::span(list, sizeof...(A)));
}

// Formats into the caller's buffer of room bytes. Named apart from the C
// library's sprintf and printf, so that a call without arguments can never
// fall through to those.
template <class... A>
int kr_sprintf(char *buffer, size_t room, const char *format, const A &...args)
{
    const format_arg list[sizeof...(A) + 1] = {format_arg(args)..., format_arg(0)};
    return format_engine(buffer, room, format, std::span(list, sizeof...(A)));
}
template <size_t N, class... A>
int kr_sprintf(char (&buffer)[N], const char *format, const A &...args)
{
    return kr_sprintf(buffer, N, format, args...);
}

// The text to standard output, handle 1 in text mode (LF goes out as CR LF).
// Returns the characters written, or -1.
int standard_output_write(const char *text, size_t length);
// format_message's text to standard output; the length, or -1.
template <class... A>
int kr_printf(const char *format, const A &...args)
{
    const int length = format_message(format, args...);
    return standard_output_write(shared_text_buffer, size_t(length));
}
