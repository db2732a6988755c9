// The configuration file tarven.cfg: repositories, cache time, install
// flags, proxy and DIR mappings.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int max_repositories = 64;

// Install flag bits, shared by the front end, install and update.
enum : uint32_t {
    install_no_sources = 1, // do not install files under "source\"
    install_no_links = 2,   // do not install the launchers under "links\"
    install_updating = 4,   // the package is being updated (front end only)
};

// One DIR mapping: files under the top directory `name` of a package go to `path`.
struct custom_dir {
    std::string name; // as written in the file
    std::string path; // absolute DOS path ("D:\GAMES\"), always one '\' at the end
};

struct config_settings {
    std::vector<std::string> repositories; // configuration order; each ends in '\' (local) or '/' (URL)
    int repository_count = 0;
    uint32_t crc32 = 0;          // of the whole file; keys the database cache
    int32_t maxcachetime = 7200; // seconds; 0 disables the cache
    uint32_t install_flags = 0;
    std::string proxy_host; // empty: no proxy
    int32_t proxy_port = 8080;
    std::vector<custom_dir> dirs; // list order: the reverse of the file
};

// Parses the file at path into cfg with room for max_repositories (more
// are dropped with a warning); sets the CRC-32 and repository_count.
// Returns the number of repositories, or -1 after printing the fatal error
// (the file cannot be opened or read, or a check fails).
int load_config(const char *path, config_settings &cfg);

// As load_config(path, cfg), on the text of a file already read.
int load_config_text(const std::string &text, config_settings &cfg);

// Empties the repository list and the DIR mappings.
void free_config(std::vector<std::string> &repositories, std::vector<custom_dir> &dirs);
void free_config(config_settings &cfg);

// Reads a decimal number as the configuration does: leading blanks and a sign
// allowed, stops at the first non-digit, no digits give 0. Saturates instead
// of overflowing, so the range checks see an out-of-range value.
long long config_number(const char *text);
