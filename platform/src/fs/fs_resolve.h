// DOS paths to host paths: drive letter, current directory, both
// separators, "." and "..", case-insensitive components and aliases, devices
// in every directory, and never a way out of the drive's host directory.
// Internal to the platform.
#pragma once
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fs_names.h"
#include "fs_state.h"

namespace fs {

// A failed critical error: the call fails with its own fallback code and
// leaves 59h reporting 53h.
constexpr dos::err use_fallback_error = 0xFFFF;

// Maps a resolution or host error to what the call returns (see fail()).
dos::err finish(dos::err code, std::initializer_list<dos::err> allowed);

struct dos_target {
    int drive = 0;                    // 0 = A:
    std::string dir_host;             // host directory that holds the last component
    std::vector<std::string> dir_rel; // its host components below the drive root
    std::string name;                 // last component as given (code page); empty for a root
    std::string host_name;            // its host spelling when it exists, else as given
    bool exists = false;
    bool is_dir = false;
    bool outside = false; // a link to a host file outside the drive: read only
    std::string real;     // the link's target when the last component is a link
    uint8_t device = 0;   // device_id when the last component is a device
    struct stat st {};
    std::string host() const; // full host path of the last component (the link itself)
    std::string open_path() const { return real.empty() ? host() : real; }
    bool is_root() const { return name.empty() && !device; }
};

enum resolve_flags {
    rf_none = 0,
    rf_writing = 1,    // the call will change the drive (read-only drives refuse)
    rf_wildcards = 2,  // the last component may hold * and ?
    rf_no_devices = 4, // the last component is never a device
};

struct path_component {
    std::string text;
    bool host; // already a host name (from the current directory)
};

// The components of a DOS path below its drive's root (p after any drive
// letter): the drive's current directory unless p is absolute, then p's own,
// "." dropped and ".." (or "...") going up, never above the root. accept, when
// given, vets each component of p as it comes. 3 for a component over 255
// characters or one accept refuses.
dos::err path_components(const drive_entry &d, const char *p, bool (*accept)(const std::string &),
                         std::vector<path_component> &out);

// Resolves a DOS path. Errors: 3 for a bad drive, a malformed or overlong
// path, a missing directory on the way or a way out of the drive;
// use_fallback_error after a failed critical error. A missing last component is not
// an error (exists is false).
dos::err resolve(const char *dos_path, int flags, dos_target &out);

// The current directory of a drive as DOS components: short (8.3) or long names.
dos::err dos_cwd(int drive, bool long_names, std::string &out);

// The DOS form (X:\A\B, short or long names) of a resolved target.
std::string dos_form(const dos_target &t, bool long_names);

// Classic services reach at most 67 characters ("X:\" and 64 of directory
// and name, in the short form), as DOS does: true when t lies beyond.
// dir_only checks the directory DOS would keep as a current directory (63).
bool beyond_classic_limit(const dos_target &t, bool dir_only = false);

int drive_of_path(const char *dos_path); // the drive a path names (0 = A:), -1 when invalid

} // namespace fs
