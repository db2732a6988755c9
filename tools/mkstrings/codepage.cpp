// UTF-8 to code page conversion for the message compiler.
#include "codepage.h"

#include <cstdint>
#include <cstdio>

int codepage_from_name(const std::string &name)
{
    if (name == "437") return 437;
    if (name == "850") return 850;
    if (name == "852") return 852;
    if (name == "860") return 860;
    if (name == "866") return 866;
    if (name == "1125") return 1125;
    if (name == "8859-1" || name == "iso8859-1" || name == "ISO8859-1") return 819;
    if (name == "mazovia" || name == "Mazovia") return codepage_mazovia;
    if (name == "ascii" || name == "ASCII") return codepage_ascii;
    return 0;
}

// One code point from UTF-8 at s[i]; advances i. -1 for a malformed sequence.
static long next_code_point(const std::string &s, size_t &i)
{
    auto b = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = b(i);
    int extra;
    long cp;
    if (c < 0x80) {
        i++;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else
        return -1;
    if (i + extra >= s.size()) return -1;
    for (int k = 1; k <= extra; k++) {
        if ((b(i + k) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    static const long least[] = {0, 0x80, 0x800, 0x10000};
    if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += extra + 1;
    return cp;
}

static std::string utf8_of(char32_t cp)
{
    std::string out;
    if (cp < 0x80)
        out += char(cp);
    else if (cp < 0x800) {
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
    return out;
}

int codepage_encode(int codepage, const std::string &utf8, std::string &out, std::string &bad)
{
    const char32_t *table = codepage_table(codepage);
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        size_t start = i;
        long cp = next_code_point(utf8, i);
        if (cp < 0) {
            char buf[48];
            snprintf(buf, sizeof buf, "malformed UTF-8 at byte %zu", start);
            bad = buf;
            return -1;
        }
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        int found = -1;
        for (int k = 0; table && k < 128; k++)
            if (table[k] == char32_t(cp)) {
                found = k;
                break;
            }
        if (found < 0) {
            char buf[16];
            snprintf(buf, sizeof buf, "U+%04lX", cp);
            bad = "'" + utf8.substr(start, i - start) + "' (" + buf + ")";
            return -1;
        }
        out += char(0x80 + found);
    }
    return 0;
}

std::string codepage_decode(int codepage, const std::string &bytes)
{
    const char32_t *table = codepage_table(codepage);
    std::string out;
    for (unsigned char c : bytes) out += c < 0x80 || !table ? std::string(1, char(c)) : utf8_of(table[c - 0x80]);
    return out;
}
