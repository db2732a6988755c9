// UTF-8 to code page conversion for the message compiler.
#include "codepage.h"

#include <cstdint>
#include <cstdio>

#include "talmora/codepages.h"

// Maps code page names to numbers and converts between UTF-8 and single bytes. Below 80h the byte
// equals the code point; above, entry k of the page's table belongs to byte 80h + k, so encoding
// searches the table and decoding indexes it.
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

int codepage_encode(int codepage, const std::string &utf8, std::string &out, std::string &bad)
{
    const char32_t *table = codepage_table(codepage);
    out.clear();
    for (size_t i = 0; i < utf8.size();) {
        // next_utf8 moves i past the character, so its start is kept for the error text.
        size_t start = i;
        char32_t cp;
        if (!codepage::next_utf8(utf8, i, cp)) {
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
        // Without a table the search is skipped and found stays -1, which refuses every character
        // from 80h up.
        for (int k = 0; table && k < 128; k++)
            if (table[k] == cp) {
                found = k;
                break;
            }
        if (found < 0) {
            char buf[16];
            snprintf(buf, sizeof buf, "U+%04lX", (unsigned long)cp);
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
    for (unsigned char c : bytes) {
        // Without a table the upper bytes are copied as they are, so the result need not be UTF-8.
        if (c < 0x80 || !table)
            out += char(c);
        else
            codepage::put_utf8(out, table[c - 0x80]);
    }
    return out;
}
