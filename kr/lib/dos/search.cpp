// The program search of a command name over the current directory and PATH.
#include <cstring>

#include "dos_layer.h"
#include "startup.h"

namespace {

// Turns a command name into the path of a COM or EXE file. search_path_executable builds the
// candidate names, here tries them as given, and along_path tries them in the searched
// directories. A hit is left in found_path, so it lasts until the next search.
char found_path[128];
bool too_long; // a candidate did not fit: the search fails with 38, never a shortened name

bool is_file(const char *path) { return path_kind(path) == 1; }

// The name in the current directory of the current drive, then in each PATH entry.
const char *along_path(const char *name)
{
    char dir[full_path_bytes];
    if (get_current_directory(dir, sizeof dir, 0)) {
        if (path_join(found_path, sizeof found_path, dir, name)) {
            if (is_file(found_path)) return found_path;
        } else {
            // The search goes on, since a later directory may still give a hit; the flag just
            // selects the error when none does.
            too_long = true;
        }
    }
    for (const char *p = path_value; p && *p;) {
        const char *end = std::strchr(p, ';');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        // An empty entry is skipped: "C:\A;;D:\B" gives lengths 4, 0 and 4.
        if (n) {
            if (n >= sizeof dir) {
                too_long = true;
            } else {
                std::memcpy(dir, p, n);
                dir[n] = 0;
                if (path_join(found_path, sizeof found_path, dir, name)) {
                    if (is_file(found_path)) return found_path;
                } else {
                    too_long = true;
                }
            }
        }
        p += n + (end ? 1 : 0);
    }
    return nullptr;
}

// The name must fit found_path; the caller ensures this by building it in a buffer of the same 128
// bytes.
const char *here(const char *name)
{
    if (!is_file(name)) return nullptr;
    std::strcpy(found_path, name);
    return found_path;
}

} // namespace

const char *search_path_executable(const char *name)
{
    // These names return null with kr_errno untouched.
    if (!name || !*name || *name == '.' || *name == '\\') return nullptr;
    char buffer[128];
    const size_t n = std::strlen(name);
    too_long = false;
    const char *hit = nullptr;
    if (n >= 4 && name[n - 4] == '.' && (executable_kind(name) == 2 || executable_kind(name) == 3)) {
        if (n >= sizeof buffer) {
            set_error(e_nametoolong);
            return nullptr;
        }
        std::memcpy(buffer, name, n + 1);
        hit = here(buffer);
        if (!hit) hit = along_path(buffer);
    } else {
        // Four bytes of extension and the NUL must follow, so the longest name is 123 characters:
        // 123 + 5 = 128.
        if (n + 4 >= sizeof buffer) {
            set_error(e_nametoolong);
            return nullptr;
        }
        char com[128], exe[128];
        std::memcpy(com, name, n);
        std::memcpy(com + n, ".COM", 5);
        std::memcpy(exe, name, n);
        std::memcpy(exe + n, ".EXE", 5);
        // The order decides between programs of one name: COM comes first for the name as given,
        // but along the directories EXE is tried in all of them before COM.
        hit = here(com);
        if (!hit) hit = here(exe);
        if (!hit) hit = along_path(exe);
        if (!hit) hit = along_path(com);
    }
    if (!hit) set_error(too_long ? e_nametoolong : e_noent);
    return hit;
}
