// DIR's options and the state of one listing, shared by the pieces of DIR
// and VOL; everything is set up again at the start of each DIR.
#pragma once
#include <cstdint>
#include <string>

#include "talmora/dos.h"

// Sort key kinds, each OR'ed with key_reverse when reversed; group flags.
enum : uint8_t {
    key_reverse = 1,
    key_size = 2,
    key_date = 4,
    key_name = 8,
    key_ext = 16,
    group_dirs_first = 32,
    group_dirs_last = 64,
};
constexpr size_t sort_key_count = 5;

// Every entry but the volume label (/A alone).
constexpr uint8_t search_all =
    dos::attr_readonly | dos::attr_hidden | dos::attr_system | dos::attr_directory | dos::attr_archive;

struct dir_options {
    int year4 = 0, subdirs = 0, pause = 0, wide = 0, bare = 0, lower = 0;
    uint8_t sort_keys[sort_key_count + 1] = {}; // zero-ended
    uint8_t group = 0;
    int lfn_column = 0;
    uint8_t attr_required = 0, attr_mask = 0;
    uint8_t search_attr = dos::attr_readonly | dos::attr_directory | dos::attr_archive;
    // the sort word: the first key OR'ed with the group flags; 0 unsorted
    uint8_t sort_word() const { return uint8_t(sort_keys[0] | group); }
};

extern dir_options dir_opts;
extern unsigned dir_page_lines; // lines since the last pause (/P)
extern bool dir_totals_shown;   // dir_end_line owes an empty line
extern bool dir_sort_failed;    // no memory for sorting: unsorted for the rest of this DIR

// The switch handler of DIR and DIRCMD.
int dir_switch(const char *name, char letter, int mode, const char *value, void *context);

// Output helpers: every line of a listing goes through dir_count_line.
void dir_count_line();
void dir_pause();
void dir_end_line();
// The country's grouping of a number ("1,234,567").
std::string dir_group_number(uint64_t n);

// The volume header of drive (0 = A): 0, or 1 when the drive cannot be made current.
int dir_volume_header(int drive);

// The counters a listing adds to.
struct dir_counts {
    uint32_t dirs = 0, files = 0;
    uint64_t bytes = 0;
};

// Lists dir (ending in '\') with pattern, recursively with /S: 0, 2 nothing
// found, 3 interrupted, 4 no memory.
int dir_list_directory(const std::string &dir, const std::string &pattern, dir_counts &counts);

void dir_file_totals(uint32_t files, uint64_t bytes);
int dir_grand_totals(uint32_t files, uint64_t bytes);
void dir_free_space(const std::string &path, uint32_t dirs);

// A classic search (4Eh/4Fh) on a record of its own, so searches can nest.
int dir_find_first(const std::string &pattern, uint8_t attr, dos::dta_record &found);
int dir_find_next(dos::dta_record &found);
