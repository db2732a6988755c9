// Installed packages: their file lists (%DOSDIR%\packages\<name>.lst), their
// LSM descriptions (%DOSDIR%\appinfo\<name>.lsm), listing and removal.
#pragma once
#include <string>
#include <vector>

// %DOSDIR%\packages\<name>.lst: the package is installed exactly when it exists.
std::string package_list_path(const char *name, const char *dosdir);

// The package's own list as a path relative to DOSDIR ("packages\<name>.lst"):
// never extracted from a package, never deleted as one of its files.
std::string package_list_member(const char *name);

// The package's LSM as a path relative to DOSDIR ("appinfo\<name>.lsm").
std::string package_lsm_member(const char *name);

// True when the package's list exists but its LSM does not: only an install
// or update cut short (or failed part-way) leaves that, since a package
// without its LSM is refused and the LSM is written last.
bool is_package_incomplete(const char *name, const char *dosdir);

// The version line of an LSM file into out (cut to capacity - 1 characters;
// empty when it has none). 0 when the file begins with "begin3" (any case),
// -1 when it cannot be opened, is empty or does not.
int lsm_read_version(const char *path, std::string &out, size_t capacity);

// Fills names and versions with the installed packages whose .lst file name
// holds the filter (any case; null for all), sorted by name without regard to
// case; a package without a readable LSM gets "(unknown version)". Returns
// their number, or -1 after 9.0 when %DOSDIR%\packages cannot be read.
int scan_local_packages(std::vector<std::string> &names, std::vector<std::string> &versions, const char *filter,
                        const char *dosdir);

// listlocal: "name version" per package, or 5.0 when none matches.
void list_local_packages(const char *filter, const char *dosdir);

// The file lines of the package's .lst file as full paths (relative lines
// joined to DOSDIR, directory lines left out), in the reverse order of the
// file. 0, or -1 after 9.1 (no such package) or 4.1 (the list cannot be read).
int read_package_file_list(const char *name, const char *dosdir, std::vector<std::string> &files);

// listfiles: every path of the package's file list on its own line.
void list_package_files(const char *name, const char *dosdir);

// Deletes the package's files, then the directories only it used, then its
// .lst file. 0, -1 not installed (4.0), -2 the .lst file cannot be read (4.1).
int remove_package(const char *name, const char *dosdir);
