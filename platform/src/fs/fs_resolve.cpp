// DOS path resolution onto the drive's host directory.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "fs_resolve.h"

namespace fs {

namespace {

bool inside_root(const std::string &real, const char *root)
{
    size_t len = std::strlen(root);
    if (len == 1) return real[0] == '/';
    return real == root || (real.compare(0, len, root) == 0 && real[len] == '/');
}

std::vector<std::string> split_rel(const std::string &rel)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < rel.size()) {
        size_t j = rel.find('/', i);
        if (j == std::string::npos) j = rel.size();
        if (j > i) out.push_back(rel.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

std::string join_host(const std::string &dir, const std::string &name)
{
    if (dir == "/") return "/" + name;
    return dir + "/" + name;
}

std::vector<std::string> rel_of(const std::string &real, const char *root)
{
    size_t len = std::strlen(root);
    return split_rel(len == 1 ? real : real.substr(len));
}

} // namespace

dos::err path_components(const drive_entry &d, const char *p, bool (*accept)(const std::string &),
                         std::vector<path_component> &out)
{
    out.clear();
    bool absolute = *p == '\\' || *p == '/';
    if (!absolute)
        for (auto &c : split_rel(d.cwd)) out.push_back({c, true});
    std::string text(p);
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of("\\/", i);
        if (j == std::string::npos) j = text.size();
        std::string c = text.substr(i, j - i);
        i = j + 1;
        if (c.empty() || c == ".") continue;
        if (c.size() > 255) return dos::error_path_not_found;
        if (c.find_first_not_of('.') == std::string::npos) {
            for (size_t up = 1; up < c.size() && !out.empty(); ++up) out.pop_back();
            continue;
        }
        if (accept && !accept(c)) return dos::error_path_not_found;
        out.push_back({c, false});
    }
    return 0;
}

namespace {

// A name DOS cannot hold never reaches the host, not even a host entry of
// that very spelling: such entries answer to their alias.
bool holdable_component(const std::string &c)
{
    std::string plain = c;
    for (auto &ch : plain)
        if (ch == '*' || ch == '?') ch = '_';
    bool device_colon = plain.size() > 1 && plain.back() == ':' && device_of(plain); // "NUL:"
    return is_holdable_long(plain) || device_colon;
}

} // namespace

std::string dos_target::host() const
{
    if (is_root() && !device) return dir_host;
    return join_host(dir_host, host_name);
}

dos::err finish(dos::err code, std::initializer_list<dos::err> allowed)
{
    if (code == 0) return 0;
    if (code == use_fallback_error) return allowed.size() ? *(allowed.end() - 1) : dos::err(dos::error_fail_i24);
    return fail(code, allowed);
}

int drive_of_path(const char *p)
{
    if (p && p[0] && p[1] == ':') {
        int c = std::toupper(uint8_t(p[0]));
        if (c < 'A' || c > 'Z') return -1;
        return drive(c - 'A') ? c - 'A' : -1;
    }
    return state().current_drive;
}

namespace {

// The drive of a DOS path: its number and the text after "X:"; the current
// drive when the path names none.
dos::err resolve_drive(const char *dos_path, int &dn, const char *&rest)
{
    if (!dos_path || !*dos_path) return dos::error_path_not_found;
    if (std::strlen(dos_path) > 259) return dos::error_path_not_found;
    rest = dos_path;
    dn = state().current_drive;
    if (rest[0] && rest[1] == ':') {
        int c = std::toupper(uint8_t(rest[0]));
        if (c < 'A' || c > 'Z') return dos::error_path_not_found;
        dn = c - 'A';
        rest += 2;
    }
    return drive(dn) ? dos::err(0) : dos::err(dos::error_path_not_found);
}

// Walks the directory components from the drive's root; cur ends at the
// host directory that holds the last component. Links are followed only
// while they stay inside the drive.
dos::err walk_directories(const drive_entry &d, const std::vector<path_component> &dirs, size_t count, std::string &cur)
{
    cur = d.root;
    for (size_t k = 0; k < count; ++k) {
        const path_component &c = dirs[k];
        std::string host_name;
        struct stat st;
        bool have_st = false;
        if (c.host)
            host_name = c.text;
        else if (has_wildcards(c.text) || !find_host_name(cur, c.text, host_name, &st, &have_st))
            return dos::error_path_not_found;
        std::string next = join_host(cur, host_name);
        if (!have_st && lstat(next.c_str(), &st) != 0) return dos::error_path_not_found;
        if (S_ISLNK(st.st_mode)) {
            char real[PATH_MAX];
            if (!realpath(next.c_str(), real) || !inside_root(real, d.root)) return dos::error_path_not_found;
            if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode)) return dos::error_path_not_found;
            next = real;
        } else if (!S_ISDIR(st.st_mode)) {
            return dos::error_path_not_found;
        }
        cur = next;
    }
    return 0;
}

// The last component in the directory out.dir_host: a device, a pattern, a
// new name, or an existing entry with its host spelling and facts.
dos::err resolve_last(const drive_entry &d, const path_component &last, int flags, bool trailing_sep, dos_target &out)
{
    const std::string &cur = out.dir_host;
    out.name = last.text;
    if (!last.host) {
        // "NAME." is NAME: DOS drops a trailing dot.
        while (out.name.size() > 1 && out.name.back() == '.' && !(flags & rf_wildcards)) out.name.pop_back();
        if (has_wildcards(out.name) && !(flags & rf_wildcards)) return dos::error_path_not_found;
    }
    if (!(flags & rf_no_devices) && !has_wildcards(out.name) && !last.host) {
        out.device = device_of(out.name);
        if (out.device) {
            out.exists = true;
            out.host_name = out.name;
            return 0;
        }
    }
    if (has_wildcards(out.name)) return 0;
    std::string host_name;
    struct stat st;
    bool have_st = false;
    bool unreadable = false;
    if (last.host)
        host_name = last.text;
    else if (!find_host_name(cur, out.name, host_name, &st, &have_st, &unreadable))
        host_name.clear();
    // A directory that cannot be read may hold the name in another case:
    // taking it as new would make a second entry beside the first.
    if (unreadable) return dos::error_access_denied;
    if (host_name.empty()) {
        out.host_name = cp_to_host(out.name);
        if (trailing_sep) return dos::error_path_not_found;
        return 0;
    }
    out.host_name = host_name;
    std::string full = join_host(cur, host_name);
    if (!have_st && lstat(full.c_str(), &st) != 0) {
        out.host_name = host_name;
        return 0;
    }
    if (S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (!realpath(full.c_str(), real) || stat(real, &st) != 0) {
            out.exists = false; // a dangling link: nothing DOS can use
            return 0;
        }
        // Links out of the drive name host files (the programs of the DOS
        // tree); they are followed as read-only files, never as directories.
        if (!inside_root(real, d.root)) {
            if (!S_ISREG(st.st_mode)) return dos::error_path_not_found;
            out.outside = true;
        }
        out.real = real;
    }
    out.exists = true;
    out.is_dir = S_ISDIR(st.st_mode);
    out.st = st;
    if (trailing_sep && !out.is_dir) return dos::error_path_not_found;
    return 0;
}

} // namespace

dos::err resolve(const char *dos_path, int flags, dos_target &out)
{
    out = dos_target{};
    int dn = 0;
    const char *p = nullptr;
    if (dos::err e = resolve_drive(dos_path, dn, p)) return e;
    drive_entry *d = drive(dn);
    out.drive = dn;
    if (drive_ready(dn, flags & rf_writing)) return use_fallback_error;

    std::vector<path_component> comps;
    size_t rest = std::strlen(p);
    bool trailing_sep = rest && (p[rest - 1] == '\\' || p[rest - 1] == '/');
    if (dos::err e = path_components(*d, p, holdable_component, comps)) return e;

    // The directory part: every component but the last.
    std::string cur;
    if (dos::err e = walk_directories(*d, comps, comps.empty() ? 0 : comps.size() - 1, cur)) return e;
    out.dir_host = cur;
    out.dir_rel = rel_of(cur, d->root);

    if (comps.empty()) {
        out.exists = true;
        out.is_dir = true;
        stat(cur.c_str(), &out.st);
        return 0;
    }
    return resolve_last(*d, comps.back(), flags, trailing_sep, out);
}

namespace {

std::string dos_names(const std::string &root, const std::vector<std::string> &rel, bool long_names)
{
    std::string out, cur = root;
    for (auto &c : rel) {
        dir_entry e;
        if (!out.empty()) out += "\\";
        if (entry_of(cur, c, e))
            out += long_names ? e.long_name : e.short_name;
        else
            out += cp_upper(c);
        cur = join_host(cur, c);
    }
    return out;
}

} // namespace

dos::err dos_cwd(int dn, bool long_names, std::string &out)
{
    drive_entry *d = drive(dn);
    if (!d) return dos::error_invalid_drive;
    out = dos_names(d->root, split_rel(d->cwd), long_names);
    return 0;
}

bool beyond_classic_limit(const dos_target &t, bool dir_only)
{
    size_t limit = dir_only ? 3 + 63 : 67;
    // Every short name is at most 12 characters: most paths need no lookup.
    size_t parts = t.dir_rel.size() + (t.is_root() ? 0 : 1);
    if (3 + parts * 13 <= limit) return false;
    return dos_form(t, false).size() > limit;
}

std::string dos_form(const dos_target &t, bool long_names)
{
    std::string out = std::string(1, char('A' + t.drive)) + ":\\";
    drive_entry *d = drive(t.drive);
    if (!d) return out;
    out += dos_names(d->root, t.dir_rel, long_names);
    if (t.device) {
        if (out.back() != '\\') out += "\\";
        out += device_name(t.device);
    } else if (!t.is_root()) {
        if (out.back() != '\\') out += "\\";
        dir_entry e;
        if (t.exists && entry_of(t.dir_host, t.host_name, e))
            out += long_names ? e.long_name : e.short_name;
        else
            out += long_names ? t.name : cp_upper(t.name);
    }
    return out;
}

} // namespace fs
