// Full, canonical, true and short names; what a path names.
#include "full_paths.h"

#include "drives.h"
#include "path_names.h"
#include "shell.h"

static bool starts_with_root(const std::string &p) { return p.size() >= 3 && p[1] == ':' && p[2] == '\\'; }

std::string full_path_from(const std::string &path)
{
    std::string norm = path_normalise(path);
    if (starts_with_root(norm)) return norm;
    path_parts parts;
    path_split(norm, parts);
    if (!parts.drive || parts.drive->empty()) parts.drive = std::string(1, char('A' + dos::get_drive()));
    if (!parts.dir || parts.dir->front() != '\\') {
        std::string cwd = drive_current_dir((*parts.drive)[0]);
        if (cwd.empty()) return "";
        std::string dir = cwd.substr(2); // "\" or "\DIR"
        if (parts.dir) {
            if (dir.back() != '\\') dir += '\\';
            dir += *parts.dir;
        }
        parts.dir = dir;
    }
    return path_build(parts);
}

std::string canonical_path(const std::string &path)
{
    std::string full = full_path_from(path);
    return full.empty() ? full : resolve_dot_components(full);
}

std::string true_name(const std::string &path)
{
    std::string out;
    dos::err e = dos::lfn_truename(path.c_str(), 2, out);
    if (e) e = dos::truename(path.c_str(), out);
    if (e) {
        set_dos_error(e);
        return "";
    }
    return out;
}

std::string short_name(const std::string &path)
{
    uint16_t handle;
    if (dos::open(path.c_str(), 0, handle) == 0) {
        dos::close(handle);
        return path;
    }
    std::string out;
    if (lfn_enabled && dos::lfn_truename(path.c_str(), 1, out) == 0) return out;
    return path;
}

static bool is_drive_root(const std::string &p)
{
    if (p.size() < 2 || p.size() > 3 || p[1] != ':') return false;
    char c = p[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return letter && (p.size() == 2 || is_slash(p[2]));
}

uint16_t path_attributes(const std::string &path)
{
    if (is_drive_root(path)) {
        uint16_t dx;
        if (dos::err e = dos::ioctl_is_remote(uint8_t((path[0] & ~0x20) - 'A' + 1), dx)) {
            set_dos_error(e);
            return 0;
        }
        return path_is_dir;
    }
    uint16_t a;
    if (dos::err e = dos::get_attributes(path.c_str(), a)) {
        set_dos_error(e);
        return 0;
    }
    if ((a & 0x0F) == 0x0F) return path_is_lfn_entry;
    if (a & (dos::attr_directory | dos::attr_volume)) return a ^ 1;
    return (a ^ 1) | path_is_file;
}
