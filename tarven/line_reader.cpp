// Reading lines of any length from a C-runtime stream.
#include "line_reader.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr size_t first_line_buffer = 120;

// Makes room for need bytes; false when memory is short (the old block stays).
bool grow(char **buffer, size_t *size, size_t need)
{
    if (*buffer != nullptr && *size >= need) return true;
    size_t new_size = *buffer == nullptr || *size == 0 ? first_line_buffer : *size;
    while (new_size < need) new_size = new_size * 2 + 1;
    char *p = static_cast<char *>(realloc(*buffer, new_size));
    if (p == nullptr) return false;
    *buffer = p;
    *size = new_size;
    return true;
}

} // namespace

long read_line_alloc(char **buffer, size_t *size, int delimiter, crt::FILE *f)
{
    if (!grow(buffer, size, first_line_buffer)) return -1;
    size_t n = 0;
    for (;;) {
        int c = crt::fgetc(f);
        if (c == EOF) break;
        if (n + 2 > *size && !grow(buffer, size, n + 2)) return -1;
        (*buffer)[n++] = static_cast<char>(c);
        if (c == delimiter) break;
    }
    (*buffer)[n] = '\0';
    return n == 0 ? -1 : static_cast<long>(n);
}
