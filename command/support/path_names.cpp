// Path names: normalising, splitting, joining, dot components, wildcard targets.
#include "path_names.h"

#include <vector>

#include "country_case.h"

bool is_path_delimiter(char c) { return c == '/' || c == ':' || c == '\\'; }

bool is_slash(char c) { return c == '/' || c == '\\'; }

bool is_backslash_or_colon(char c) { return c == '\\' || c == ':'; }

const char *file_name_part(const char *path)
{
    if (!path) return nullptr;
    const char *part = path;
    for (const char *p = path; *p; ++p)
        if (is_path_delimiter(*p)) part = p + 1;
    return part;
}

std::string path_normalise(const std::string &path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        if (c == '/') c = '\\';
        if (c == '\\' && !out.empty()) {
            if (out.back() == '\\') continue;
            // "\.\" -> "\": drop the lone dot already written
            size_t n = out.size();
            if (out[n - 1] == '.' && n >= 2 && out[n - 2] == '\\') {
                out.pop_back();
                continue;
            }
        }
        out += c;
    }
    nls_filename_upcase_string(out);
    return out;
}

static bool is_drive_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int path_split(const std::string &path, path_parts &parts)
{
    parts = path_parts{};
    size_t start = 0;
    if (path.size() >= 2 && is_drive_letter(path[0]) && path[1] == ':') {
        parts.drive = std::string(1, path[0]);
        start = 2;
    }
    if (start == path.size()) return 1;

    std::string rest = path.substr(start);
    size_t name_at = size_t(file_name_part(rest.c_str()) - rest.c_str());
    if (name_at > 0) {
        std::string dir;
        for (size_t i = 0; i < name_at - 1; ++i) { // the last separator is left off
            char c = rest[i];
            if (is_slash(c)) {
                if (!dir.empty() && dir.back() == '\\') continue;
                c = '\\';
            }
            dir += c;
        }
        if (!dir.empty() && dir.back() == '\\' && is_slash(rest[name_at - 1]))
            dir.pop_back(); // a run of slashes before the name counts as one
        parts.dir = dir.empty() ? std::string("\\") : dir;
    }

    std::string file = rest.substr(name_at);
    size_t lead = file.find_first_not_of('.');
    size_t dot = lead == std::string::npos ? std::string::npos : file.rfind('.');
    if (dot != std::string::npos && dot > lead) {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot + 1);
    } else {
        parts.name = file;
    }
    return 1;
}

std::string path_build(const path_parts &parts, bool empty_dir_is_root)
{
    std::string out;
    if (parts.drive) {
        out += *parts.drive;
        out += ':';
    }
    if (parts.dir) {
        if (!parts.dir->empty())
            out += *parts.dir;
        else if (empty_dir_is_root)
            out += '\\';
    }
    if (parts.name) {
        bool name_slash = !parts.name->empty() && is_slash(parts.name->front());
        if (!out.empty() && !is_slash(out.back()) && out.back() != ':' && !name_slash) out += '\\';
        out += *parts.name;
    }
    if (parts.ext) {
        if (!parts.name && !out.empty() && !is_path_delimiter(out.back())) out += '\\';
        out += '.';
        out += *parts.ext;
    }
    return out;
}

static bool all_dots(const std::string &component)
{
    return !component.empty() && component.find_first_not_of('.') == std::string::npos;
}

std::string resolve_dot_components(const std::string &full)
{
    if (full.size() < 3 || full[1] != ':' || full[2] != '\\') return full;
    std::vector<std::string> kept;
    bool trailing = false;
    size_t pos = 3;
    while (pos < full.size()) {
        size_t end = full.find('\\', pos);
        std::string component = full.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        bool last = end == std::string::npos || end + 1 == full.size();
        if (all_dots(component)) {
            for (size_t n = component.size() - 1; n > 0 && !kept.empty(); --n) kept.pop_back();
            trailing = last;
        } else {
            kept.push_back(component);
            trailing = end != std::string::npos; // "C:\A\" keeps its '\'
        }
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    std::string out = full.substr(0, 3);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '\\';
        out += kept[i];
    }
    if (trailing && !kept.empty()) out += '\\';
    out.shrink_to_fit();
    return out;
}

void path_split_fixed(const std::string &path, fixed_parts &parts)
{
    parts = fixed_parts{};
    size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':') {
        parts.drive = path.substr(0, 2);
        pos = 2;
    }
    size_t end = path.find(':', pos);
    if (end == std::string::npos) end = path.size();
    size_t name_at = pos;
    for (size_t i = pos; i < end; ++i)
        if (is_slash(path[i])) name_at = i + 1;
    parts.dir = path.substr(pos, name_at - pos);
    std::string file = path.substr(name_at, end - name_at);
    size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.ext = file.substr(dot);
    }
}

std::string path_join_fixed(const fixed_parts &parts)
{
    std::string out = parts.drive + parts.dir;
    if (!parts.dir.empty() && !is_slash(parts.dir.back())) out += '\\';
    out += parts.name;
    if (!parts.name.empty()) out += parts.ext;
    return out;
}

std::string wildcard_apply(const std::string &pattern, const std::string &source)
{
    constexpr size_t limit = 254;
    std::string out;
    size_t src = 0;
    for (char c : pattern) {
        if (out.size() >= limit) break;
        if (c == '*') {
            out += source.substr(src, limit - out.size());
            break;
        }
        if (c == '?') {
            if (src < source.size()) out += source[src];
        } else {
            out += c;
        }
        if (src < source.size()) ++src;
    }
    return out;
}

std::string wildcard_target(const std::string &pattern, const std::string &source)
{
    fixed_parts pat, src;
    path_split_fixed(pattern, pat);
    path_split_fixed(source, src);
    fixed_parts target{pat.drive, pat.dir, wildcard_apply(pat.name, src.name), wildcard_apply(pat.ext, src.ext)};
    if (target.ext == ".") target.ext.clear(); // *.* on a name without extension: "NAME", not "NAME."
    return path_join_fixed(target);
}
