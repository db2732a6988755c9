// UTF-8 to and from the bytes of a code page.
#include <unordered_map>

#include "talmora/codepages.h"

namespace codepage {

namespace {

// Maps are keyed by the table's address, so a table has to stay in place and unchanged once used.
// References handed out stay valid when other pages are added, since unordered_map does not move
// its elements.
const std::unordered_map<char32_t, uint8_t> &reverse_of(const page_tables &t)
{
    // One map per known page, built on first use.
    static std::unordered_map<const page_tables *, std::unordered_map<char32_t, uint8_t>> maps;
    auto it = maps.find(&t);
    if (it != maps.end()) return it->second;
    std::unordered_map<char32_t, uint8_t> m;
    for (int i = 127; i >= 0; --i) m[t.unicode[i]] = uint8_t(0x80 + i); // the lowest byte wins
    return maps.emplace(&t, std::move(m)).first->second;
}

} // namespace

bool from_unicode(const page_tables &t, char32_t cp, uint8_t &byte)
{
    // The reverse map holds only 80h-FFh, so ASCII has to be answered here.
    if (cp < 0x80) {
        byte = uint8_t(cp);
        return true;
    }
    const auto &m = reverse_of(t);
    auto it = m.find(cp);
    if (it == m.end()) return false;
    byte = it->second;
    return true;
}

// The caller keeps i below s.size(). On failure i stays where it was, but cp may already be
// overwritten.
bool next_utf8(const std::string &s, size_t &i, char32_t &cp)
{
    uint8_t c = uint8_t(s[i]);
    int extra;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    }
    if ((c & 0xE0) == 0xC0) {
        cp = c & 0x1F;
        extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
        cp = c & 0x0F;
        extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
        cp = c & 0x07;
        extra = 3;
    } else
        return false;
    // i + extra is the index of the sequence's last byte: with i = 0, extra = 2 and a size of 2,
    // the third byte is missing.
    if (i + size_t(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        uint8_t d = uint8_t(s[i + k]);
        if ((d & 0xC0) != 0x80) return false;
        // Each further byte adds six bits: E2 82 AC goes 02h, 82h, 20ACh.
        cp = (cp << 6) | (d & 0x3F);
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    // The minimum for the length rejects overlong forms: C0 80 yields 0, below 80h.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += size_t(extra) + 1;
    return true;
}

void put_utf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string decode(const page_tables &t, const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size() + 8);
    for (unsigned char c : bytes) put_utf8(out, to_unicode(t, c));
    return out;
}

bool encode(const page_tables &t, const std::string &utf8, std::string &out, size_t *bad_at)
{
    // Plain ASCII is the same bytes in every page (most host names are).
    size_t ascii = 0;
    while (ascii < utf8.size() && uint8_t(utf8[ascii]) < 0x80) ++ascii;
    if (ascii == utf8.size()) {
        out = utf8;
        return true;
    }
    // Clearing comes before the input is read, so out must not be the same string as utf8 here.
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        // next_utf8 has already moved i when from_unicode fails, so the offset for bad_at is saved
        // first.
        size_t start = i;
        char32_t cp;
        uint8_t b;
        if (!next_utf8(utf8, i, cp) || !from_unicode(t, cp, b)) {
            if (bad_at) *bad_at = start;
            // out keeps the bytes converted before the failure.
            return false;
        }
        out += char(b);
    }
    return true;
}

} // namespace codepage
