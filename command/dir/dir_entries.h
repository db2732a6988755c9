// One entry of a listing in the normal, wide or bare form, and sorted runs.
#pragma once
#include <string>

#include "talmora/crt.h"
#include "talmora/dos.h"

// What the entries of one directory are shown with.
struct dir_listing {
    std::string dir;                   // ends in '\'
    crt::FILE *descriptions = nullptr; // DESCRIPT.ION, when it opened
    unsigned wide_column = 0;          // names in the current row of the wide form
};

// 0, or 3 when a Ctrl-C or Ctrl-Break was noted.
int dir_show_entry(dir_listing &listing, const dos::dta_record &entry);

// Order of two entries under the sort word: < 0, 0, > 0.
int dir_compare(const dos::dta_record &a, const dos::dta_record &b);
