// Case-insensitive substring search.
#include "stristr.h"

#include <cctype>

namespace {

int fold(char c) { return tolower(static_cast<unsigned char>(c)); }

}  // namespace

const char *stristr(const char *text, const char *needle)
{
    if (needle[0] == '\0')
        return text;
    for (; *text != '\0'; text++) {
        int i = 0;
        while (needle[i] != '\0' && fold(text[i]) == fold(needle[i]))
            i++;
        if (needle[i] == '\0')
            return text;
    }
    return nullptr;
}
