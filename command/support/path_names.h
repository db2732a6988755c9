// Path names: delimiters, normalising, splitting into parts and joining them,
// resolving all-dot components, wildcard targets. Pure string routines.
#pragma once
#include <optional>
#include <string>

bool is_path_delimiter(char c);     // '/', ':' or '\'
bool is_slash(char c);              // '/' or '\'
bool is_backslash_or_colon(char c); // '\' or ':'

// Behind the last '/', ':' or '\' (the whole path without one); nullptr for nullptr.
const char *file_name_part(const char *path);

// '/' made '\', runs of '\' collapsed, "\.\" reduced to "\", upper-cased
// through the country's file-name table.
std::string path_normalise(const std::string &path);

// A path's parts; an absent part is empty optional, not an empty string
// ("C:\" has the directory "\" and an empty name).
struct path_parts {
    std::optional<std::string> drive; // the letter as written
    std::optional<std::string> dir;   // "\" for the root, no trailing separator
    std::optional<std::string> name;  // leading dots belong to the name
    std::optional<std::string> ext;   // without its dot
};

// Splits path into parts; returns 1 (it cannot fail short of running out of memory).
int path_split(const std::string &path, path_parts &parts);

// Joins parts; with empty_dir_is_root an empty directory is written as "\",
// else it counts as absent.
std::string path_build(const path_parts &parts, bool empty_dir_is_root = false);

// A full path ("C:\..." ) with each component of n dots removed together with
// the n - 1 components before it, never above the root. A trailing separator
// stays; a dot component at the end leaves the separator before it.
std::string resolve_dot_components(const std::string &full);

// Fixed parts as the file commands split names: drive "X:" or empty,
// directory up to and including its last separator, name, and extension
// with its dot. A ':' behind the drive ends the scan (CON: gives CON).
struct fixed_parts {
    std::string drive, dir, name, ext;
};
void path_split_fixed(const std::string &path, fixed_parts &parts);
// Drive, directory (a '\' added when it lacks one), name, and the extension only with a name.
std::string path_join_fixed(const fixed_parts &parts);

// A pattern part ("*", "A?C", ".BAK") applied to a source part, at most 254 characters.
std::string wildcard_apply(const std::string &pattern, const std::string &source);
// The target name for source under pattern: the pattern's drive and
// directory, its name and extension applied to the source's.
std::string wildcard_target(const std::string &pattern, const std::string &source);
