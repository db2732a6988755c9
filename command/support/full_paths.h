// Full, canonical, true and short names of paths, and what a path names.
// A failure gives "" with error_number set.
#pragma once
#include <cstdint>
#include <string>

// Absolute, upper-cased path with drive and directory from the root; . and
// .. components are left in.
std::string full_path_from(const std::string &path);

// full_path_from with the all-dot components resolved, never above the root.
std::string canonical_path(const std::string &path);

// DOS's true name: 7160h (long form, SUBST letter kept) whatever
// lfn_enabled says, else 60h.
std::string true_name(const std::string &path);

// The path itself when it opens for reading; else with long names on its
// short form from 7160h when DOS gives one; else the path itself.
std::string short_name(const std::string &path);

// Codes of path_attributes: 0 missing (error_number set); else bit 10h is a
// directory, 4000h a plain file, 2000h a long-name directory entry.
enum : uint16_t { path_is_dir = 0x10, path_is_file = 0x4000, path_is_lfn_entry = 0x2000 };
uint16_t path_attributes(const std::string &path);
