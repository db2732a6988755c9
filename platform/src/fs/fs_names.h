// Names as DOS sees host names: the code page, upper-casing, 8.3 rules,
// aliases and the per-directory name tables that make case-insensitive
// lookup fast. Internal to the platform.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace fs {

// ---- code page ------------------------------------------------------------
// Host UTF-8 to code-page bytes; false when a character has no code-page form.
bool host_to_cp(const std::string &host, std::string &cp);
// Code-page bytes to host UTF-8 (always possible).
std::string cp_to_host(const std::string &cp);
uint8_t cp_upper(uint8_t c); // file-name upper-case table
std::string cp_upper(const std::string &s);
uint16_t active_code_page(); // the page names are read in

// ---- names --------------------------------------------------------------
bool is_valid_83(const std::string &cp_upper_name); // NAME.EXT, own short name
// A long name DOS can hold: no control characters, none of \ / : * ? " < > |.
bool is_holdable_long(const std::string &cp);
bool has_wildcards(const std::string &s);
// A name component a DOS caller may create: holdable, not "." or "..", at
// most 255 bytes; classic services also require 8.3.
bool is_creatable(const std::string &cp, bool classic);

// Device names (NUL, CON, ...), in any case, with any extension and an
// optional trailing ':'; 0 when the name is not a device.
enum device_id : uint8_t {
    dev_none = 0,
    dev_nul,
    dev_con,
    dev_prn,
    dev_aux,
    dev_com1,
    dev_com2,
    dev_com3,
    dev_com4,
    dev_lpt1,
    dev_lpt2,
    dev_lpt3,
    dev_clock
};
uint8_t device_of(const std::string &cp_name);
const char *device_name(uint8_t id);

// ---- directory tables ------------------------------------------------------
struct dir_entry {
    std::string host;       // the host's bytes
    std::string long_name;  // what long-name services show (the alias when DOS cannot hold it)
    std::string short_name; // the 8.3 name, upper case
};

struct dir_table {
    dev_t dev = 0;
    ino_t ino = 0;
    int64_t mtime_ns = 0;
    int64_t built_ns = 0;
    uint16_t code_page = 0;                        // the page its names were read in
    bool stale = false;                            // this process changed the directory since
    std::vector<dir_entry> entries;                // in host byte order
    std::unordered_map<std::string, int> by_long;  // upper-cased long name -> entry
    std::unordered_map<std::string, int> by_short; // short name -> entry
    std::unordered_map<std::string, int> by_host;  // host name -> entry
};

// The table of a host directory, built or taken from the cache; nullptr when
// the directory cannot be read.
std::shared_ptr<const dir_table> dir_table_of(const std::string &host_dir);
void forget_dir(const std::string &host_dir); // after this process changed it

// Finds the host name of the DOS name component cp (code page) in host_dir:
// the exact spelling first, then case-insensitively, then by alias.
// Returns false when there is no such entry. When st is given it receives
// the entry's lstat where the lookup made one (*have_st tells); *unreadable
// (when given) tells that the directory could not be read, so the name may
// well be there in another case.
bool find_host_name(const std::string &host_dir, const std::string &cp, std::string &host_name,
                    struct stat *st = nullptr, bool *have_st = nullptr, bool *unreadable = nullptr);

// Remembers the aliases of a directory's entries (or of the entry `only`)
// with the files, so that they survive other entries coming and going.
// Called by the services that change a directory; never on a read-only drive.
void pin_aliases(const std::string &host_dir, const std::string &only = "");
// After a DOS service made the entry cp_name (code page) in host_dir.
void remember_new_alias(const std::string &host_dir, const std::string &cp_name);

// The entry of host_name in its directory's table (for its short and long names).
bool entry_of(const std::string &host_dir, const std::string &host_name, dir_entry &out);

} // namespace fs
