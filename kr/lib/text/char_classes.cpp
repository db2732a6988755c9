// The character class table, built once at compile time.
#include "text.h"

namespace {

constexpr uint8_t classify(unsigned c)
{
    uint8_t k = 0;
    if (c >= 0x80) return 0;
    if (c >= 'A' && c <= 'Z') k |= class_upper;
    if (c >= 'a' && c <= 'z') k |= class_lower;
    if (c >= '0' && c <= '9') k |= class_digit | class_hex;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) k |= class_hex;
    if ((c >= 0x09 && c <= 0x0D) || c == ' ') k |= class_space;
    if (c < 0x20 || c == 0x7F) k |= class_control;
    if (c == ' ') k |= class_blank;
    if (c > 0x20 && c < 0x7F && !(k & (class_upper | class_lower | class_digit))) k |= class_punct;
    return k;
}

struct table {
    uint8_t bytes[256];
    constexpr table() : bytes{}
    {
        for (unsigned c = 0; c < 256; ++c) bytes[c] = classify(c);
    }
};
constexpr table built;

} // namespace

uint8_t char_class(unsigned char c) { return built.bytes[c]; }
