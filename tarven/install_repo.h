// The repository road of install: which version, where its zip comes from
// (a local repository or a download to TEMP), and its CRC-32 against the
// index.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "talmora/crt.h"

struct pkgdb;
struct pkgdb_version;

// The version to install among the package's versions: the newest by
// version_compare, walking the list from its head; when two cannot be
// ordered the user chooses from a numbered menu read from `in`. Returns the
// chosen version, or nullptr when the user's input ended (3.5 printed once).
const pkgdb_version *choose_version(const char *name, const pkgdb_version *versions,
                                    const std::vector<std::string> &repositories, crt::FILE *in);

// The answer to the version menu: the decimal value of the first five
// characters of the line (blanks and a sign allowed before the digits), or
// 0 when there are none.
long menu_answer(const std::string &line);

// CRC-32 of a whole file into *crc: 0, -1 when it cannot be opened (3.14
// printed), -2 when the read buffer cannot be had (3.15 printed).
int package_file_crc(const char *path, uint32_t *crc);

// Finds the package in the database, chooses its version and makes its zip
// file ready in zip_path: repository + name + ".zip" for a local repository,
// TEMP\tarven.tmp downloaded (3.6 and the progress line) for a network one;
// its CRC-32 must match the index. 0, or -1 after printing why.
int repository_package(pkgdb *db, const std::string &name, const char *temp,
                       const std::vector<std::string> &repositories, const char *proxy_host, int32_t proxy_port,
                       const std::string &progress_format, std::string &zip_path);
