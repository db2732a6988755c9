// Installing a package: proving it installable (install_prepare), then
// writing its file list, its files and its batch launchers (install_extract).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"
#include "talmora/crt.h"
#include "zip_reader.h"

struct pkgdb;

// True when the file can be opened for reading (a directory cannot).
bool file_exists(const char *path);

// True when %DOSDIR%\packages\<name>.lst exists.
bool is_package_installed(const char *name, const char *dosdir);

// Prints 3.18 and returns -1 when the package is installed; else 0.
int refuse_if_installed(const char *name, const char *dosdir);

// Turns the ASCII letters of the text to lower case in place.
void lowercase_text(std::string &text);

// Creates every directory named along path up to its last separator
// (existing ones are fine); the part after the last separator is not created.
void make_path(const std::string &path);

// The destination directory of a member (ending in '\') into out_dir; returns
// the member's file name part. A DIR mapping whose name equals the member's
// first path component (any case) replaces that component; else DOSDIR is
// the prefix.
std::string map_destination(const std::string &member, std::string &out_dir, const char *dosdir,
                            const std::vector<custom_dir> &dirs);

// True when the name is a DOS device name (con, nul, ... with any
// extension): opening it as a file would reach the device.
bool is_device_name_of(const std::string &name);

// True when every component of the backslash-separated path is a DOS 8.3
// name: 1-8 characters, an optional single '.' and up to 3 more (a fourth
// is let through, as in x.htm_, which DOS cuts to x.htm), made of
// letters, digits, bytes from 128 up and !#$%&'()-@^_`{}~, and not a DOS
// device name (con, nul, aux, prn, com1-4, lpt1-3, clock$) with any extension.
bool is_valid_dos_path(const std::string &path);

// Decides what to install and proves it installable. The name is turned to
// lower case in place. With local_zip set, that file is the package (db may
// be null). flags are the install flags (the configuration's, with the
// update bit when the package is being replaced); cfg gives the
// repositories, the proxy and the DIR mappings. Returns the checked entry list with the zip open in *zip_out, or
// nullptr after printing why (nothing outside TEMP has been written then).
zip_entry *install_prepare(pkgdb *db, std::string &name, const char *temp, const char *local_zip, uint32_t flags,
                           const config_settings &cfg, crt::FILE **zip_out, const std::string &progress_format,
                           const char *dosdir);

// Writes %DOSDIR%\packages\<name>.lst, extracts every entry and turns the
// links\ members into launchers; frees the list (the caller closes the zip).
// The list is written whole before any member; the LSM comes last and only
// when every other member is in place. Returns the number of members that
// failed, or -2 when the .lst file cannot be written (3.10; nothing is
// installed then and no list is left).
long install_extract(const char *name, const char *dosdir, const std::vector<custom_dir> &dirs, zip_entry *list,
                     crt::FILE *zip);
