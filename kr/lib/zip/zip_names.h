// Member names: where a central record's name falls in one listed level of
// the archive, which names may become files and directories here, and the
// name comparison of listing, replacing and deleting (letters A-Z folded).
#pragma once
#include <cstddef>

// What a member name is at the level named by subdir ("" for the root,
// else components separated by "\"): zip_level_none (another level, or a
// component that can never be an entry: "", "." or ".."), zip_level_entry
// (a file or directory record of this level) or zip_level_implied (a
// directory of this level implied by a deeper name). component and length
// give the name of the entry at this level.
enum zip_level_kind { zip_level_none, zip_level_entry, zip_level_implied };
zip_level_kind zip_classify_name(const char *name, const char *subdir, const char *&component, size_t &length);

// Non-zero when a listed entry name cannot be made into a file or a
// directory of a target: empty, "." or "..", a "\", "/", ":" or a control
// character in it, or a DOS device name (with any extension).
bool zip_component_unsafe(const char *name);

// Two member names equal with letters A-Z folded and "/" matching "\";
// the prefix form compares the first n characters only.
bool zip_names_equal(const char *a, const char *b);
bool zip_name_has_prefix(const char *name, const char *prefix, size_t n);
