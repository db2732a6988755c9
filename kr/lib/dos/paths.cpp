// Path and name routines. Every join is bounded by its buffer: a text that
// does not fit fails with kr_errno 38, since a shortened path names another file.
#include <cctype>
#include <cstring>
#include <string>

#include "dos_layer.h"
#include "startup.h"
#include "talmora/dos.h"

namespace {

// Takes paths apart, joins them, resolves them to full form and matches names against masks, on
// plain NUL-ended strings. file_extension builds on path_file_name, and full_path and
// path_is_inside build on path_join. full_path leaves its result in one static buffer, so a second
// call overwrites the text that the first returned; path_is_inside copies the first result for
// that reason.
bool is_separator(char c) { return c == '\\' || c == '/'; }
// Sets bit 0x20, so 'A' (0x41) and 'a' (0x61) both give 0x61.
char fold(char c) { return char(c | 0x20); }

char full_path_buffer[full_path_bytes];
char short_name_buffer[13];

} // namespace

const char *path_file_name(const char *path)
{
    const char *last = nullptr;
    for (const char *p = path; *p; ++p)
        if (is_separator(*p)) last = p;
    // A separator in the first position is not cut off: "\FILE" comes back whole, while "A\FILE"
    // gives "FILE".
    if (!last || last == path) return path;
    return last + 1;
}

char *path_strip_name(char *path)
{
    char *last = nullptr;
    for (char *p = path; *p; ++p)
        if (is_separator(*p)) last = p;
    *(last ? last : path) = 0;
    return path;
}

char *path_join(char *dest, size_t room, const char *directory, const char *name)
{
    // A null directory means dest already holds it. strnlen stops at room, so a dest with no NUL
    // inside it is refused as too long.
    const size_t dir_len = directory ? std::strlen(directory) : ::strnlen(dest, room);
    if (dir_len >= room) {
        set_error(e_nametoolong);
        return nullptr;
    }
    const char *dir = directory ? directory : dest;
    const bool separator = dir_len && !is_separator(dir[dir_len - 1]);
    const size_t name_len = std::strlen(name);
    // Checked before the first write, so a failure leaves dest as it was. "C:\A" and "B.TXT" need
    // 4 + 1 + 5 + 1 = 11 bytes.
    if (dir_len + separator + name_len + 1 > room) {
        set_error(e_nametoolong);
        return nullptr;
    }
    if (directory) std::memmove(dest, directory, dir_len);
    if (separator) dest[dir_len] = '\\';
    std::memmove(dest + dir_len + separator, name, name_len + 1);
    return dest;
}

const char *file_extension(const char *name)
{
    const char *base = path_file_name(name);
    const char *dot = std::strrchr(base, '.');
    // The search starts at the file name, so a dot in a directory name does not count; ".CFG" is a
    // name without an extension.
    if (!dot || dot == base) return nullptr;
    return dot;
}

// The extension brings its own dot and must not overlap path. "A.TXT" with ".BAK" keeps 1 byte and
// needs 1 + 4 + 1 = 6.
char *path_set_extension(char *path, size_t room, const char *extension)
{
    const char *dot = file_extension(path);
    const size_t keep = dot ? size_t(dot - path) : std::strlen(path);
    const size_t ext_len = std::strlen(extension);
    if (keep + ext_len + 1 > room) {
        set_error(e_nametoolong);
        return nullptr;
    }
    std::memcpy(path + keep, extension, ext_len + 1);
    return path;
}

char *path_to_forward_slashes(char *path)
{
    for (char *p = path; *p; ++p)
        if (*p == '\\') *p = '/';
    return path;
}

char *path_to_backslashes(char *path)
{
    for (char *p = path; *p; ++p)
        if (*p == '/') *p = '\\';
    return path;
}

const char *full_path(const char *name, const char *directory)
{
    char joined[full_path_bytes];
    const bool has_drive = name && name[0] && name[1] == ':';
    if (long_names_active != 0x71 && !directory && !has_drive) {
        if (!get_current_directory(joined, sizeof joined, 0)) return nullptr;
        if (!path_join(joined, sizeof joined, nullptr, name ? name : "")) return nullptr;
    } else if (!path_join(joined, sizeof joined, directory ? directory : "", name ? name : "")) {
        return nullptr;
    }
    // When lfn_truename fails, the joined text stands as the result.
    if (long_names_active == 0x71) {
        std::string longer;
        if (dos::lfn_truename(joined, 2, longer) == 0) {
            if (longer.size() >= sizeof joined) {
                set_error(e_nametoolong);
                return nullptr;
            }
            std::memcpy(joined, longer.c_str(), longer.size() + 1);
        }
    }
    // The static buffer is written last, so a failed call keeps the previous result and name may
    // itself point into that buffer.
    std::memcpy(full_path_buffer, joined, sizeof joined);
    return full_path_buffer;
}

const char *full_path_name_part(const char *name, const char *directory)
{
    const char *p = full_path(name, directory);
    return p ? path_file_name(p) : nullptr;
}

const char *short_name_of(const char *name)
{
    find_data found;
    int h = lfn_find_first(name, 0x37, found);
    // On failure the caller gets its own pointer back, so the result is either name or the static
    // buffer and must not be freed.
    if (h < 0) return name;
    lfn_find_close(h);
    if (!found.short_name[0]) return name;
    std::memcpy(short_name_buffer, found.short_name, sizeof short_name_buffer - 1);
    short_name_buffer[sizeof short_name_buffer - 1] = 0;
    return short_name_buffer;
}

int path_is_inside(const char *directory, const char *name, const char *other)
{
    char a[full_path_bytes], b[full_path_bytes];
    const char *a_full = full_path(name, directory);
    if (!a_full) return 0;
    std::strcpy(a, a_full);
    const std::string a_name = path_file_name(a);
    const char *b_full = full_path(other, nullptr);
    if (!b_full) return 0;
    std::strcpy(b, b_full);
    // b gets a's last part appended and a gets a separator. For a "C:\A" and other "C:\A\B" this
    // compares "C:\A\" with the start of "C:\A\B\A" and gives 1; "C:\AB" differs at the separator
    // and gives 0.
    const size_t a_len = std::strlen(a);
    if (a_len + 2 > sizeof a || !path_join(b, sizeof b, nullptr, a_name.c_str())) return 0;
    a[a_len] = '\\';
    a[a_len + 1] = 0;
    // A shorter b ends the loop at its NUL, which matches nothing in a.
    for (size_t i = 0; i <= a_len; ++i)
        if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return 0;
    return 1;
}

int wildcard_match(const char *name, const char *mask)
{
    for (;;) {
        if (*mask == '*') {
            while (*mask && *mask != '.') ++mask; // a "*" swallows the rest of its part
            if (!*mask) return 1;
            if (const char *dot = std::strrchr(name, '.')) {
                // Jumps to the last dot: for "FOO.TXT" and "F*.T?T" the rest is ".TXT" against
                // ".T?T", which matches.
                name = dot;
            } else {
                // No extension: "*." and "*.*" still match.
                if (!mask[1]) return 1;
                if (mask[1] != '*') return 0;
                name += std::strlen(name);
                ++mask;
                continue;
            }
        }
        if (!*name || !*mask) return !*name && !*mask;
        if (*mask == '?') {
        } else if (*mask == '.') {
            if (*name != '.') return 0;
        } else if (*name == '.') {
            return 0;
        } else if (fold(*name) != fold(*mask)) {
            return 0;
        }
        ++name;
        ++mask;
    }
}

// Gives 1 for bat, 2 for com, 3 for exe in either case, and 0 for anything else;
// search_path_executable relies on 2 and 3.
int executable_kind(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    if (!dot || std::strlen(dot + 1) != 3) return 0;
    static const char *const kinds[] = {"bat", "com", "exe"};
    for (int k = 0; k < 3; ++k) {
        bool same = true;
        for (int i = 0; i < 3; ++i) same = same && std::tolower(uint8_t(dot[1 + i])) == kinds[k][i];
        if (same) return k + 1;
    }
    return 0;
}
