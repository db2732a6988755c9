// Updates of installed packages: which have newer versions in the package
// database (checkupdates), and replacing them with the newest (update).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config.h"

struct pkgdb;

// With a name, examines that installed package only and prints nothing but
// an empty line when a newer version exists; without one, reports every
// installed package that has newer versions and their number. Returns 0 when
// the (last) examined package has a newer version, -1 otherwise.
int check_updates(const char *dosdir, pkgdb *db, const std::vector<std::string> &repositories, const char *name);

// Replaces an installed package by its newest version: prepared (chosen,
// fetched and checked) first, then the old version removed, then the new
// one installed. 0 when it was installed (whatever its own error count),
// -1 when it was not (the old version then stays unless its removal failed
// part-way).
int update_package(const std::string &name, const char *dosdir, pkgdb *db, const std::vector<std::string> &repositories,
                   const char *temp, uint32_t flags, const std::vector<custom_dir> &dirs, const char *proxy_host,
                   int32_t proxy_port, const std::string &progress_format);

// The update action without a name: every installed package that has a
// newer version is updated; ends with 10.4 (checked, updated, failed).
void update_all_packages(const char *dosdir, pkgdb *db, const std::vector<std::string> &repositories, const char *temp,
                         uint32_t flags, const std::vector<custom_dir> &dirs, const char *proxy_host,
                         int32_t proxy_port, const std::string &progress_format);
