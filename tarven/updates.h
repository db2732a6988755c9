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
// one installed. 0 when the new version is installed whole; -1 when it is
// not: not prepared (the old version stays), the old one not removed, or
// the new one installed with errors or without its list (said by 3.19 or
// 3.10; the package is then left incomplete, and the next update or
// install repairs it).
int update_package(const std::string &name, const char *dosdir, pkgdb *db, const config_settings &cfg, const char *temp,
                   const std::string &progress_format);

// Prints that an interrupted install of the package is being repaired.
void print_reinstall(const char *name);

// The update action without a name: every installed package that has a
// newer version, or that an install cut short left incomplete, is
// installed anew; ends with 10.4 (checked, updated, failed).
void update_all_packages(const char *dosdir, pkgdb *db, const config_settings &cfg, const char *temp,
                         const std::string &progress_format);
