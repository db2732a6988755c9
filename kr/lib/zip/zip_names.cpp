// Member names against listed levels, and the names that are safe to create.
#include "zip_names.h"

#include <cstring>

namespace {

// Matches member names with A-Z folded and "\" taken as "/", finds a name's component at one
// level, and rejects components that cannot become files. Every comparison of two member names
// here goes through fold, so "A\b" equals "a/B"; other bytes must match exactly.
char fold(char c)
{
    if (c == '\\') return '/';
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool is_device_name(const char *name)
{
    static const char *const devices[] = {"CON", "NUL", "PRN", "AUX", "CLOCK$"};
    // Only the part before the first dot counts: "nul.tar.gz" is tested as "NUL".
    size_t base = std::strcspn(name, ".");
    char upper[8];
    if (base >= sizeof upper) return false;
    for (size_t i = 0; i < base; i++) upper[i] = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 32) : name[i];
    upper[base] = 0;
    for (const char *d : devices)
        if (std::strcmp(upper, d) == 0) return true;
    return base == 4 && (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) && upper[3] >= '1'
        && upper[3] <= '9';
}

} // namespace

bool zip_name_has_prefix(const char *name, const char *prefix, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!name[i] || fold(name[i]) != fold(prefix[i])) return false;
    return true;
}

bool zip_names_equal(const char *a, const char *b)
{
    // The lengths must agree first, since the prefix form ignores what follows n characters.
    size_t n = std::strlen(b);
    return std::strlen(a) == n && zip_name_has_prefix(a, b, n);
}

zip_level_kind zip_classify_name(const char *name, const char *subdir, const char *&component, size_t &length)
{
    const size_t l = std::strlen(subdir);
    const char *rest = name;
    if (l) {
        // The separator test keeps "a/bc" out of the level "a/b"; name[l] is readable because l
        // characters matched.
        if (!zip_name_has_prefix(name, subdir, l) || name[l] != '/') return zip_level_none;
        rest = name + l + 1;
    }
    const char *slash = std::strchr(rest, '/');
    component = rest;
    // component points into name and is not terminated at length: "a/b/c" at level "a" gives "b",
    // 1.
    length = slash ? size_t(slash - rest) : std::strlen(rest);
    // A leading "/", a doubled one, "." and ".." would make entries that
    // lead back to this level or above it: such names have none here.
    if (length == 0 || (rest[0] == '.' && (length == 1 || (length == 2 && rest[1] == '.')))) return zip_level_none;
    return slash ? zip_level_implied : zip_level_entry;
}

bool zip_component_unsafe(const char *name)
{
    if (!*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return true;
    // Unsigned, so that bytes from 0x80 up do not compare as below 0x20.
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; p++)
        if (*p < 0x20 || *p == 0x7F || *p == '\\' || *p == '/' || *p == ':') return true;
    return is_device_name(name);
}
