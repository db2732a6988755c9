// Case-insensitive substring search.
#include "stristr.h"

namespace {

// ASCII only, as DOS compares names; no locale call per character.
int fold(char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : static_cast<unsigned char>(c); }

} // namespace

const char *stristr(const char *text, const char *needle)
{
    if (needle[0] == '\0') return text;
    int first = fold(needle[0]);
    for (; *text != '\0'; text++) {
        if (fold(*text) != first) continue;
        int i = 1;
        while (needle[i] != '\0' && fold(text[i]) == fold(needle[i])) i++;
        if (needle[i] == '\0') return text;
    }
    return nullptr;
}
