// The country information DOS reports (65h), cached in one record for the
// case services, the file-name character test and the formatters. A table
// stays in DOS's memory; the record keeps where it lies, its length and the
// first character it covers, and every lookup checks the character against
// that range.
#pragma once
#include <cstdint>

#include "talmora/memory.h"

struct nls_table {
    mem::far_ptr entries; // the first entry (behind the table's length word)
    uint16_t length = 0;  // 0: DOS gave no table
    uint16_t origin = 0;  // the character of the first entry: 128 for a table of 128 or fewer
};

struct country_info {
    nls_table upper;          // 6502h
    nls_table lower;          // 6503h
    nls_table filename_upper; // 6504h
    nls_table collate;        // 6506h
    mem::far_ptr illegal;     // 6505h: the characters no file name may hold
    uint16_t illegal_count;
    uint16_t country, code_page;
    uint16_t date_order; // 0 month-day-year, 1 day-month-year, 2 year-month-day
    char currency[6];
    char thousands[3], decimal[3], date_separator[3], time_separator[3];
    char list_separator[3];
    uint8_t currency_format, currency_digits, time_format; // time format non-zero: 24 hours
    uint8_t lowest_allowed, highest_allowed, lowest_excluded, highest_excluded;
};

// The loaded record, nullptr until the next user loads it.
extern country_info *country_loaded;

// Clears the record and fills it from 65h 01h-06h for the current country
// and code page; what DOS does not answer stays zero.
void nls_load();
// Loads the record unless it is loaded; returns it.
const country_info &nls_ensure();
// The record for the case services.
const country_info &nls_info();
// Forgets the record: before an external program runs, after the code page
// changed, after an installable command took a line.
void nls_forget();

// A 65h table reply's far pointer as a table (length word, then entries).
nls_table nls_table_from_reply(uint32_t table_dword);
// Through the table when it is longer than 128 entries or c is 128 or
// above (unchanged when the table does not cover c); else the ASCII rule.
unsigned char nls_map_char(const nls_table &table, unsigned char c);

// Compares n characters after upper-casing: the difference of the first
// unequal pair, or 0. A null first text gives 1 (0 when both are null),
// a null second -1.
int nls_compare_n(const char *a, const char *b, size_t n);

// 0 when c may not stand in a file name: outside the allowed range, inside
// the excluded one, or in the illegal list; else 1.
int nls_valid_filename_char(unsigned char c);
// 1 when every character passes (the empty text does).
int nls_valid_filename(const char *text);
