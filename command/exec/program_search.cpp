// Finding the file for a command name: the name itself, then each PATH
// directory, each with the .COM, .EXE, .BAT candidates in that order.
#include "environment.h"
#include "full_paths.h"
#include "path_reports.h"
#include "program_exec.h"

namespace {

constexpr size_t max_path = 260;

bool has_extension(const std::string &name)
{
    size_t part = name.find_last_of("\\/:");
    size_t dot = name.rfind('.');
    return dot != std::string::npos && (part == std::string::npos || dot > part);
}

bool is_plain_file(const std::string &name) { return path_attributes(short_name(name)) & path_is_file; }

// The first candidate for name that is a plain file, or "".
std::string first_candidate(const std::string &name)
{
    if (has_extension(name)) return is_plain_file(name) ? name : "";
    for (const char *ext : {".COM", ".EXE", ".BAT"})
        if (is_plain_file(name + ext)) return name + ext;
    return "";
}

// Only a name without a drive and not from the root is looked for along PATH.
bool searched_along_path(const std::string &name)
{
    return !(name.size() >= 2 && name[1] == ':') && name[0] != '\\' && name[0] != '/';
}

std::string search_along_path(const std::string &name)
{
    std::string path;
    if (!env_get("PATH", path)) return "";
    for (size_t at = 0; at <= path.size();) {
        size_t end = path.find(';', at);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(at, end - at);
        at = end + 1;
        if (dir.empty()) continue;
        char last = dir.back();
        if (last != '\\' && last != '/' && last != ':') dir += '\\';
        if (dir.size() + name.size() >= max_path) continue;
        std::string found = first_candidate(dir + name);
        if (!found.empty()) return found;
    }
    return "";
}

} // namespace

std::string search_path(const std::string &name)
{
    if (name.empty() || name.size() >= max_path) return "";
    std::string found = first_candidate(name);
    if (found.empty() && searched_along_path(name)) found = search_along_path(name);
    if (found.empty()) return "";
    return full_path_or_report(found);
}
