// Package database: every package the configured repositories offer, with
// every version each repository holds, merged from their indexes or loaded
// from the cache file.
#pragma once
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

// The most an unpacked index may hold: tens of thousands of packages more
// than any repository offers, and more than a run's memory could hold as a
// database. An index that unpacks to more is refused, not written to TEMP.
constexpr uint32_t pkgdb_max_index_size = 64u * 1024 * 1024;

struct pkgdb_version {
    uint8_t repository; // index into the configuration's repository list
    char version[16];   // cut to 15 characters
    uint32_t crc;       // CRC-32 of the package's zip file
    pkgdb_version *next;
};

struct pkgdb_package {
    char name[9];            // cut to 8 characters
    char *description;       // malloc'ed; over 78 characters cut to 76 and "..."
    pkgdb_version *versions; // newest-added first
    pkgdb_package *next;
};

// The root's name, description and versions are unused; root.next is the
// first package. Packages run in ascending order of their names compared
// without regard to case, each name once.
struct pkgdb {
    pkgdb_package root;
    // The same packages keyed by lower-cased name: lets a merge find its
    // place without walking the list.
    std::map<std::string, pkgdb_package *> by_name;
};

// An empty database, or nullptr when memory is short.
pkgdb *pkgdb_new();

// Frees the database with every package and version; sets *db to nullptr.
void pkgdb_free(pkgdb **db);

// Links a new package (name cut to 8, a copy of description cut as above)
// in after `after` (the root or a package of db) and returns it; nullptr when
// memory is short (nothing is linked). The caller keeps the order.
pkgdb_package *pkgdb_add_package(pkgdb *db, pkgdb_package *after, const char *name, const char *description);

// The order of the package list: names compared over their first 8
// characters without regard to case (ASCII); <0, 0 or >0.
int pkgdb_name_compare(const char *a, const char *b);

// The package named name (compared without regard to case, cut to 8), or
// nullptr; *previous (when given) is always the package after which the name
// stands or would stand (the root when first).
pkgdb_package *pkgdb_find(pkgdb *db, const char *name, pkgdb_package **previous);

// Puts a new version at the head of the package's list; false when memory is short.
bool pkgdb_add_version(pkgdb_package *pkg, int repository, const char *version, uint32_t crc);

// One line of an unpacked index, split in place.
struct index_line {
    const char *name;
    const char *version;
    const char *description;
    uint32_t crc;
};

// Splits a version line (TAB-separated; CR or LF also end a field; each field
// cut after its last blank). 0, or -1 when it has fewer than four fields or
// the fourth does not begin with eight upper-case hexadecimal digits.
int pkgdb_parse_index_line(char *line, index_line *out);

// Merges one unpacked index into db as repository number `repository`.
// 0; -1 when the file cannot be opened or memory runs out; -6 when it has no
// first line; -7 when the header or a line is invalid (what was merged
// before stays). Prints its message (6.0 to 6.3).
int pkgdb_load_index(pkgdb *db, const char *path, int repository);

// Fills an empty db from the cache file. 0 when every check passes; non-zero
// when the file is missing, damaged, stale (not written within maxcachetime
// seconds before now), keyed to another configuration CRC-32, or names a
// repository at or beyond repository_count. db then holds a partial load and
// is to be freed.
int pkgdb_load_cache(pkgdb *db, const char *path, uint32_t config_crc, long maxcachetime, int repository_count);
// The same with the current time given (tests).
int pkgdb_load_cache_at(pkgdb *db, const char *path, uint32_t config_crc, long maxcachetime, int repository_count,
                        time_t now);

// Writes the cache file (through a scratch file beside it, renamed over it
// when complete). 0, or -1 after printing 6.4.
int pkgdb_save_cache(pkgdb *db, const char *path, uint32_t config_crc);
int pkgdb_save_cache_at(pkgdb *db, const char *path, uint32_t config_crc, time_t now);

// The output of search (verbose 0) and vsearch (verbose 1): every package
// whose name or description holds text (any case; all when text is nullptr).
void search_packages(pkgdb *db, const char *text, int verbose, const std::vector<std::string> &repositories);
