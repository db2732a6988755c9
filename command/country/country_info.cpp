// Loading the country record from DOS and the character services on it.
#include "country_info.h"

#include <cstring>

#include "country_case.h"
#include "talmora/country.h"
#include "talmora/dos.h"

namespace {

// Asks DOS for the country data and keeps it in one static record, with country_loaded pointing to
// it while it counts as valid. nls_load() copies the texts and numbers but stores only far
// pointers to the tables, so later lookups read DOS memory. Comparing and file-name checks reach
// the record through nls_ensure(), so after nls_forget() the next of them loads it anew.
country_info record;

// One 65h sub-function for the current country and code page into buf;
// false when DOS does not answer it.
bool ask(uint8_t id, void *buf, uint16_t size)
{
    uint16_t got = 0;
    // A reply of no bytes counts as no answer, even when the call itself succeeds.
    return dos::ext_country_info(id, dos::current_country, dos::current_country, buf, size, got) == 0 && got != 0;
}

void copy_field(char *to, size_t size, const char *from, size_t from_size)
{
    // The search for the end stops at from_size, so a field filled to its last byte without a zero
    // is not read beyond it. The copy is cut to size - 1 to leave room for the terminator.
    size_t n = strnlen(from, from_size);
    if (n > size - 1) n = size - 1;
    std::memcpy(to, from, n);
    to[n] = 0;
}

} // namespace

country_info *country_loaded = nullptr;

nls_table nls_table_from_reply(uint32_t table_dword)
{
    nls_table t;
    mem::far_ptr p = dos::far_of_dword(table_dword);
    t.length = mem::peek16(p);
    t.entries = mem::make_far(p.seg, uint16_t(p.off + 2));
    if (!mem::at(t.entries, t.length)) t.length = 0; // a table DOS cannot have: none
    // A table of 128 entries starts at character 128, one of 256 at character 0. Lookups subtract
    // this origin from the character to find its entry.
    t.origin = t.length <= 128 ? 128 : 0;
    return t;
}

void nls_load()
{
    // nls_forget() drops only the pointer, so the old values are still here; without this, items
    // DOS does not answer would keep the previous country's data.
    record = country_info{};
    uint8_t reply[50];
    if (ask(dos::country_general, reply, sizeof reply)) {
        dos::ext_country_reply r;
        std::memcpy(&r, reply, sizeof r);
        record.country = r.country;
        record.code_page = r.code_page;
        record.date_order = r.record.date_order;
        copy_field(record.currency, sizeof record.currency, r.record.currency, sizeof r.record.currency);
        copy_field(record.thousands, sizeof record.thousands, r.record.thousands, sizeof r.record.thousands);
        copy_field(record.decimal, sizeof record.decimal, r.record.decimal, sizeof r.record.decimal);
        copy_field(record.date_separator, sizeof record.date_separator, r.record.date_separator,
                   sizeof r.record.date_separator);
        copy_field(record.time_separator, sizeof record.time_separator, r.record.time_separator,
                   sizeof r.record.time_separator);
        copy_field(record.list_separator, sizeof record.list_separator, r.record.list_separator,
                   sizeof r.record.list_separator);
        record.currency_format = r.record.currency_format;
        record.currency_digits = r.record.currency_digits;
        record.time_format = r.record.time_format;
    }
    struct {
        uint8_t id;
        nls_table *table;
    } tables[] = {
        {dos::country_upper_table, &record.upper},
        {dos::country_lower_table, &record.lower},
        {dos::country_filename_upper_table, &record.filename_upper},
        {dos::country_collating_table, &record.collate},
    };
    for (const auto &t : tables) {
        // A table that is not answered keeps length 0, with which nls_map_char() applies the ASCII
        // rule below 128 and returns higher characters unchanged.
        if (!ask(t.id, reply, sizeof reply)) continue;
        dos::country_table_reply r;
        std::memcpy(&r, reply, sizeof r);
        *t.table = nls_table_from_reply(r.table);
    }
    if (ask(dos::country_filename_chars, reply, sizeof reply)) {
        dos::country_table_reply r;
        std::memcpy(&r, reply, sizeof r);
        mem::far_ptr p = dos::far_of_dword(r.table);
        dos::filename_char_table f;
        // Only the fixed part in front of the illegal characters is copied. The list itself stays
        // in DOS memory, and its count becomes 0 when the whole list cannot be reached there.
        if (mem::read_bytes(p, &f, offsetof(dos::filename_char_table, illegal))) {
            record.lowest_allowed = f.lowest;
            record.highest_allowed = f.highest;
            record.lowest_excluded = f.first_excluded;
            record.highest_excluded = f.last_excluded;
            record.illegal = mem::make_far(p.seg, uint16_t(p.off + offsetof(dos::filename_char_table, illegal)));
            record.illegal_count = mem::at(record.illegal, f.illegal_count) ? f.illegal_count : 0;
        }
    }
    // Set even when DOS answered nothing, so that later lookups do not repeat the calls until
    // nls_forget().
    country_loaded = &record;
}

const country_info &nls_ensure()
{
    if (!country_loaded) nls_load();
    return *country_loaded;
}

const country_info &nls_info() { return nls_ensure(); }

void nls_forget() { country_loaded = nullptr; }

unsigned char nls_map_char(const nls_table &table, unsigned char c)
{
    if (table.length > 128 || c >= 128) {
        // With 128 entries from origin 128, character 130 reads entry 2. Length 0 fails the second
        // test, so no memory is read for a missing table.
        if (c < table.origin || c - table.origin >= table.length) return c;
        return mem::peek8(mem::make_far(table.entries.seg, uint16_t(table.entries.off + (c - table.origin))));
    }
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int nls_compare_n(const char *a, const char *b, size_t n)
{
    if (!a) return b ? 1 : 0;
    if (!b) return -1;
    for (size_t i = 0; i < n; ++i) {
        int d = int(nls_upcase_char(uint8_t(a[i]))) - int(nls_upcase_char(uint8_t(b[i])));
        if (d) return d;
        // The pair was equal and the first text ends here; going on up to n would read behind the
        // terminator.
        if (!a[i]) break;
    }
    return 0;
}

int nls_valid_filename_char(unsigned char c)
{
    const country_info &r = nls_info();
    // Both ranges include their end values, and the illegal list is searched only for characters
    // that pass them.
    if (c < r.lowest_allowed || c > r.highest_allowed) return 0;
    if (c >= r.lowest_excluded && c <= r.highest_excluded) return 0;
    for (uint16_t i = 0; i < r.illegal_count; ++i)
        if (mem::peek8(mem::make_far(r.illegal.seg, uint16_t(r.illegal.off + i))) == c) return 0;
    return 1;
}

int nls_valid_filename(const char *text)
{
    for (; *text; ++text)
        if (!nls_valid_filename_char(uint8_t(*text))) return 0;
    return 1;
}
