// Country information and code pages: 38h, 65h and 66h. The machine knows a
// handful of countries and the code pages of talmora/codepages.h; the
// tables 65h points at lie in the DOS data segment and are rewritten when
// the code page changes.
#include "country.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine_state.h"
#include "talmora/country.h"
#include "talmora/dos.h"

namespace machine {

namespace {

// Answers the country and code page calls from a fixed table of countries and the tables of the
// codepage module. The machine state holds the country, the active page and the system page;
// build_country sets the defaults and read_country_setting may replace them from the environment.
// Whatever changes the active page here also calls lay_out_tables, because ext_country_info hands
// out far pointers into those tables in DOS memory. Upcasing and the yes/no check read the active
// page's host-side tables instead, so they do not depend on that copy.
struct country_data {
    uint16_t code;
    uint16_t code_page; // the page a country starts with when none is named
    uint16_t date_order;
    const char *currency;
    const char *thousands, *decimal, *date_separator, *time_separator, *list_separator;
    uint8_t currency_format, currency_digits, time_format;
    char yes, no; // 6523h
};

// The first entry must stay the default country, as current() falls back to it. The yes and no
// letters must be upper case, because country_yes_no upcases the typed character before comparing.
// An entry's code page must be one codepage::tables_of knows, or naming the country alone in
// TALMORA_COUNTRY is refused.
const country_data countries[] = {
    {1, 437, 0, "$", ",", ".", "-", ":", ",", 0, 2, 0, 'Y', 'N'},      // United States
    {7, 866, 1, "RUB", " ", ",", ".", ":", ";", 3, 2, 1, 'Y', 'N'},    // Russia
    {31, 850, 1, "EUR", ".", ",", "-", ":", ";", 2, 2, 1, 'J', 'N'},   // Netherlands
    {33, 850, 1, "EUR", " ", ",", "/", ":", ";", 3, 2, 1, 'O', 'N'},   // France
    {34, 850, 1, "EUR", ".", ",", "/", ":", ";", 3, 2, 1, 'S', 'N'},   // Spain
    {39, 850, 1, "EUR", ".", ",", "/", ".", ";", 2, 2, 1, 'S', 'N'},   // Italy
    {44, 850, 1, "\x9C", ",", ".", "/", ":", ",", 0, 2, 1, 'Y', 'N'},  // United Kingdom
    {46, 850, 2, "Kr", " ", ",", "-", ".", ";", 3, 2, 1, 'J', 'N'},    // Sweden
    {48, 852, 1, "PLN", " ", ",", ".", ":", ";", 3, 2, 1, 'T', 'N'},   // Poland
    {49, 850, 1, "EUR", ".", ",", ".", ":", ";", 3, 2, 1, 'J', 'N'},   // Germany
    {351, 860, 1, "EUR", ".", ",", "-", ":", ";", 3, 2, 1, 'S', 'N'},  // Portugal
    {380, 1125, 1, "UAH", " ", ",", ".", ":", ";", 3, 2, 1, 'Y', 'N'}, // Ukraine
    {381, 852, 1, "RSD", ".", ",", ".", ":", ";", 3, 2, 1, 'D', 'N'},  // Serbia
};

const country_data *country_by_code(uint16_t code)
{
    for (const country_data &c : countries)
        if (c.code == code) return &c;
    return nullptr;
}

// Where the tables lie in the DOS data segment.
constexpr uint16_t upper_off = country_tables_offset;                       // word 0080h, 128 bytes
// Each table needs its length word plus its bytes: 130 bytes (82h) fit in the 90h step here, and
// 258 (102h) in the 110h steps of the two tables below.
constexpr uint16_t fn_upper_off = uint16_t(country_tables_offset + 0x090);  // word 0080h, 128 bytes
constexpr uint16_t lower_off = uint16_t(country_tables_offset + 0x120);     // word 0100h, 256 bytes
constexpr uint16_t collate_off = uint16_t(country_tables_offset + 0x230);   // word 0100h, 256 bytes
constexpr uint16_t fn_chars_off = uint16_t(country_tables_offset + 0x340);  // filename_char_table
constexpr uint16_t dbcs_off = uint16_t(country_tables_offset + 0x360);      // word 0000h: no lead bytes
constexpr uint16_t case_proc_off = uint16_t(country_tables_offset + 0x370); // 38h's case-map procedure: a RETF

// A real-mode far pointer as a dword, segment in the high word and offset in the low one.
uint32_t dword_of(uint16_t off) { return uint32_t(dos_data_seg) << 16 | off; }

// The length word counts the bytes after it, not itself. The pointers that 65h returns lead to
// this word, not to the first byte of data.
void put_table(uint16_t off, uint16_t length, const uint8_t *bytes)
{
    mem::poke16(mem::make_far(dos_data_seg, off), length);
    mem::write_bytes(mem::make_far(dos_data_seg, uint16_t(off + 2)), bytes, length);
}

void lay_out_tables(const codepage::page_tables &t)
{
    put_table(upper_off, 128, t.upper);
    // File names are upcased by the same table as other text.
    put_table(fn_upper_off, 128, t.upper);
    put_table(lower_off, 256, t.lower);
    put_table(collate_off, 256, t.collate);
    // The length 22 covers the eight values after it and the 14 illegal characters, which carry no
    // terminator.
    dos::filename_char_table f = {22, 1, 0x00, 0xFF, 0, 0x00, 0x20, 2, 14, {}};
    std::memcpy(f.illegal, ".\"/\\[]:|<>+=;,", 14);
    mem::write_bytes(mem::make_far(dos_data_seg, fn_chars_off), &f, sizeof f);
    mem::poke32(mem::make_far(dos_data_seg, dbcs_off), 0);
    mem::poke8(mem::make_far(dos_data_seg, case_proc_off), 0xCB);
}

void fill_record(const country_data &c, dos::country_record &r)
{
    // Zeroing first is what ends the strings: each strncpy below stops short of a terminator when
    // its source is long enough to fill the count.
    std::memset(&r, 0, sizeof r);
    r.date_order = c.date_order;
    std::strncpy(r.currency, c.currency, sizeof r.currency - 1);
    std::strncpy(r.thousands, c.thousands, 1);
    std::strncpy(r.decimal, c.decimal, 1);
    std::strncpy(r.date_separator, c.date_separator, 1);
    std::strncpy(r.time_separator, c.time_separator, 1);
    std::strncpy(r.list_separator, c.list_separator, 1);
    r.currency_format = c.currency_format;
    r.currency_digits = c.currency_digits;
    r.time_format = c.time_format;
    // A program that far-calls this gets its character back unchanged, since the procedure only
    // returns.
    r.case_map = dword_of(case_proc_off);
}

const country_data &current()
{
    const country_data *c = country_by_code(st().country);
    return c ? *c : countries[0];
}

} // namespace

const codepage::page_tables &active_page()
{
    const codepage::page_tables *t = codepage::tables_of(st().code_page);
    // Page 437 must remain in the codepage module; this fallback and build_country dereference its
    // tables without a check.
    return t ? *t : *codepage::tables_of(437);
}

void build_country(state &s)
{
    s.country = 1;
    s.code_page = s.system_code_page = 437;
    lay_out_tables(*codepage::tables_of(437));
}

// Returns 0 when the setting is absent, empty or accepted, and -1 after printing the accepted
// values. On failure the state and the tables are left as they were.
int read_country_setting(state &s)
{
    const char *v = std::getenv("TALMORA_COUNTRY");
    if (!v || !*v) return 0;
    char *end = nullptr;
    unsigned long code = std::strtoul(v, &end, 10);
    unsigned long page = 0;
    // Leading zeros are fine, as the base is fixed at 10: "049" is country 49.
    bool ok = end != v && code > 0 && code < 1000;
    if (ok && *end == ',') {
        const char *p = end + 1;
        page = std::strtoul(p, &end, 10);
        // "49,437" picks page 437 for country 49; "49," and "49,0" are refused.
        ok = end != p && page > 0 && page < 65536;
    }
    ok = ok && *end == 0;
    const country_data *c = ok ? country_by_code(uint16_t(code)) : nullptr;
    // Page 0 can only mean that none was named, since an explicit 0 has already failed; "49" alone
    // thus gets 850.
    if (c && !page) page = c->code_page;
    if (!c || !codepage::tables_of(uint16_t(page))) {
        std::fprintf(stderr, "TALMORA_COUNTRY=%s: expected COUNTRY or COUNTRY,CODEPAGE (countries:", v);
        for (const country_data &k : countries) std::fprintf(stderr, " %03u", unsigned(k.code));
        std::fprintf(stderr, "; code pages:");
        for (auto p = codepage::pages_begin(); p != codepage::pages_end(); ++p)
            std::fprintf(stderr, " %u", unsigned((*p)->number));
        std::fprintf(stderr, ")\n");
        return -1;
    }
    s.country = c->code;
    s.code_page = s.system_code_page = uint16_t(page);
    lay_out_tables(*codepage::tables_of(s.code_page));
    return 0;
}

} // namespace machine

namespace dos {

using machine::st;

err get_country(uint16_t country, country_record &out, uint16_t &country_code)
{
    // Country 0 asks for the current one, and country_code then tells the caller which that is. An
    // unknown country leaves both outputs untouched.
    const machine::country_data *c = country ? machine::country_by_code(country) : &machine::current();
    if (!c) return error_file_not_found;
    machine::fill_record(*c, out);
    country_code = c->code;
    return 0;
}

// Changes the country only; the active code page and its tables stay. Code 0 is refused like any
// other unknown country.
err set_country(uint16_t country)
{
    const machine::country_data *c = machine::country_by_code(country);
    if (!c) return error_file_not_found;
    st().country = c->code;
    return 0;
}

err ext_country_info(uint8_t id, uint16_t code_page, uint16_t country, void *buf, uint16_t size, uint16_t &returned)
{
    returned = 0;
    // Five bytes is the smallest reply, an id byte and a far pointer.
    if (size < 5) return error_invalid_function;
    const machine::country_data *c =
        country == current_country ? &machine::current() : machine::country_by_code(country);
    // The current_country value also stands for the active page when given as the code page.
    if (code_page == current_country) code_page = st().code_page;
    if (!c || !codepage::tables_of(code_page)) return error_file_not_found;
    if (id == country_general) {
        ext_country_reply r = {};
        r.id = id;
        // The size field leaves out the id byte and its own two bytes.
        r.size = sizeof r - 3;
        r.country = c->code;
        r.code_page = code_page;
        machine::fill_record(*c, r.record);
        // A short buffer gets a cut-off reply, while the size field inside still gives the full
        // length.
        returned = uint16_t(size < sizeof r ? size : sizeof r);
        std::memcpy(buf, &r, returned);
        return 0;
    }
    // The tables exist for the active page only.
    if (code_page != st().code_page) return error_file_not_found;
    uint16_t off;
    switch (id) {
    case country_upper_table: off = machine::upper_off; break;
    case country_lower_table: off = machine::lower_off; break;
    case country_filename_upper_table: off = machine::fn_upper_off; break;
    case country_filename_chars: off = machine::fn_chars_off; break;
    case country_collating_table: off = machine::collate_off; break;
    case country_dbcs_table: off = machine::dbcs_off; break;
    default: return error_invalid_function;
    }
    // The caller gets a pointer into DOS memory, not a copy, so what it reads there changes with
    // the next set_code_page.
    country_table_reply r = {id, machine::dword_of(off)};
    std::memcpy(buf, &r, sizeof r);
    returned = sizeof r;
    return 0;
}

uint8_t country_upcase_char(uint8_t c) { return codepage::upper(machine::active_page(), c); }

void country_upcase(void *buf, uint16_t length)
{
    auto *p = static_cast<uint8_t *>(buf);
    for (uint16_t i = 0; i < length; ++i) p[i] = country_upcase_char(p[i]);
}

void country_upcase_asciiz(char *text)
{
    for (; *text; ++text) *text = char(country_upcase_char(uint8_t(*text)));
}

// Returns 1 for yes, 0 for no and 2 for neither. With country 49, 'j' is upcased to 'J' and gives
// 1, while 'y' gives 2.
uint16_t country_yes_no(uint8_t c)
{
    uint8_t u = country_upcase_char(c);
    const machine::country_data &k = machine::current();
    if (u == uint8_t(k.yes)) return 1;
    if (u == uint8_t(k.no)) return 0;
    return 2;
}

err get_code_page(uint16_t &active, uint16_t &system)
{
    active = st().code_page;
    system = st().system_code_page;
    return 0;
}

// The system page is left alone. The tables are rewritten at the same offsets, so pointers given
// out earlier still lead to them.
err set_code_page(uint16_t active)
{
    const codepage::page_tables *t = codepage::tables_of(active);
    if (!t) return error_file_not_found;
    st().code_page = active;
    machine::lay_out_tables(*t);
    return 0;
}

} // namespace dos
