// The code pages the machine knows: 437, 850, 852, 860, 866, 1125, ISO
// 8859-1 (819) and Mazovia (620, which has no DOS number of its own). One
// set of tables serves the machine's names and country services, the
// console and the strings compiler. Plain data, no machine needed.
#pragma once
#include <cstdint>
#include <string>

namespace codepage {

constexpr uint16_t iso8859_1 = 819;
constexpr uint16_t mazovia = 620;

struct page_tables {
    uint16_t number;
    char32_t unicode[128]; // bytes 80h-FFh
    uint8_t upper[128];    // upper case of 80h-FFh (DOS 6502h and 6504h)
    uint8_t lower[256];    // lower case of 00h-FFh (DOS 6503h)
    uint8_t collate[256];  // sort weights of 00h-FFh (DOS 6506h)
};

// The tables of a page, or nullptr for a page the machine does not know.
const page_tables *tables_of(uint16_t page);
const page_tables *const *pages_begin();
const page_tables *const *pages_end();

// The byte of a code point in the page; false when the page lacks it.
bool from_unicode(const page_tables &t, char32_t cp, uint8_t &byte);
// The code point of a byte (ASCII below 80h).
inline char32_t to_unicode(const page_tables &t, uint8_t c) { return c < 0x80 ? c : t.unicode[c - 0x80]; }
// Upper case of any byte: ASCII by the plain rule, 80h-FFh by the table.
inline uint8_t upper(const page_tables &t, uint8_t c)
{
    if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
    return c >= 0x80 ? t.upper[c - 0x80] : c;
}

// One UTF-8 sequence at s[i] (advances i); false for a malformed, overlong
// or surrogate one.
bool next_utf8(const std::string &s, size_t &i, char32_t &cp);
void put_utf8(std::string &out, char32_t cp);

// Text in the page to UTF-8, and back; encode fails (false) at the first
// character the page lacks or at malformed UTF-8, with its byte offset in *bad_at.
std::string decode(const page_tables &t, const std::string &bytes);
bool encode(const page_tables &t, const std::string &utf8, std::string &out, size_t *bad_at = nullptr);

} // namespace codepage
