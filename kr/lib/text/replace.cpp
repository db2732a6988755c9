// Case-folded replacement and %NAME% expansion over the environment.
#include <algorithm>
#include <cstring>

#include "text.h"

namespace {

// The first case-folded occurrence of find in text, or null.
char *find_nocase(char *text, const char *find, size_t n)
{
    for (char *p = text; *p; ++p)
        if (compare_nocase_n(find, p, n) == 0) return p;
    return nullptr;
}

// text[at, at + remove) becomes insert[0, insert_length); the whole stays
// within room bytes. Returns the characters of insert placed.
size_t splice(char *text, size_t room, size_t at, size_t remove, const char *insert, size_t insert_length)
{
    const size_t length = std::strlen(text);
    remove = std::min(remove, length - at);
    const size_t limit = room - 1;
    insert_length = std::min(insert_length, limit - at);
    const size_t tail = std::min(length - at - remove, limit - at - insert_length);
    std::memmove(text + at + insert_length, text + at + remove, tail);
    std::memcpy(text + at, insert, insert_length);
    text[at + insert_length + tail] = 0;
    return insert_length;
}

} // namespace

char *replace_nocase(char *text, const char *find, const char *replacement, size_t remove_length, size_t room)
{
    const size_t n = std::strlen(find);
    if (n == 0 || room == 0) return text;
    if (std::strlen(text) >= room) text[room - 1] = 0;
    const size_t insert = std::strlen(replacement);
    size_t from = 0;
    while (char *match = find_nocase(text + from, find, n)) {
        const size_t at = size_t(match - text);
        from = at + splice(text, room, at, remove_length, replacement, insert);
        if (from >= room - 1) break;
    }
    return text;
}

char *expand_environment(char *text, size_t room)
{
    room = std::min(room, expand_room);
    if (room == 0) return text;
    size_t scan = 0;
    for (;;) {
        char *open = std::strchr(text + scan, '%');
        if (!open) break;
        char *close = std::strchr(open + 1, '%');
        if (!close) break;
        const size_t at = size_t(open - text);
        const size_t reference = size_t(close - open) + 1;
        const char *value = reference < expand_room ? env_lookup(open + 1) : nullptr;
        const size_t value_length = value ? std::min<size_t>(std::strlen(value), expand_room - 1) : 0;
        if (value && std::strlen(text) - reference + value_length < room) {
            splice(text, room, at, reference, value, value_length);
            scan = at + value_length;
        } else
            scan = size_t(close - text) + 1;
    }
    return text;
}
