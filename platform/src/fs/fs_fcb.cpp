// FCB name parsing (29h): the kernel's separator and terminator tables.
#include <cstring>

#include "fs_names.h"
#include "fs_state.h"
#include "talmora/dos.h"

namespace dos {

namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

// What option 1 skips once between the blanks.
bool is_separator(unsigned char c) { return is_blank(c) || (c && std::strchr(":<|>+=;,", c)); }

// What ends a name or an extension.
bool is_terminator(unsigned char c) { return c <= ' ' || std::strchr(".\"/\\[]:|<>+=;,", c); }

// Fills a field of width from text: blank-padded, upper case, '*' filling
// the rest with '?', characters beyond the field dropped. Returns whether
// the text had any character for it.
bool parse_field(const unsigned char *&p, char *field, size_t width, bool keep, bool &wild)
{
    if (is_terminator(*p)) {
        if (!keep) std::memset(field, ' ', width);
        return false;
    }
    std::memset(field, ' ', width);
    size_t n = 0;
    for (; !is_terminator(*p); p++) {
        if (*p == '*') {
            wild = true;
            for (; n < width; n++) field[n] = '?';
            continue;
        }
        if (*p == '?') wild = true;
        if (n < width) field[n++] = char(fs::cp_upper(*p));
    }
    return true;
}

} // namespace

uint8_t parse_filename(const char *text, uint8_t options, fcb_record &fcb, size_t &consumed)
{
    const unsigned char *start = reinterpret_cast<const unsigned char *>(text ? text : "");
    const unsigned char *p = start;
    if (options & parse_skip_separators) {
        while (is_blank(*p)) p++;
        if (is_separator(*p) && !is_blank(*p)) p++;
        while (is_blank(*p)) p++;
    }
    uint8_t result = parse_plain;
    unsigned char letter = fs::cp_upper(p[0]);
    if (letter >= 'A' && letter <= 'Z' && p[1] == ':') {
        fcb.drive = uint8_t(letter - 'A' + 1);
        if (!fs::drive(letter - 'A')) result = parse_bad_drive;
        p += 2;
    } else if (!(options & parse_keep_drive)) {
        fcb.drive = 0;
    }
    bool wild = false;
    parse_field(p, fcb.name, sizeof fcb.name, options & parse_keep_name, wild);
    if (*p == '.') {
        p++;
        parse_field(p, fcb.ext, sizeof fcb.ext, false, wild);
    } else if (!(options & parse_keep_ext)) {
        std::memset(fcb.ext, ' ', sizeof fcb.ext);
    }
    consumed = size_t(p - start);
    if (result == parse_plain && wild) result = parse_wildcards;
    return result;
}

} // namespace dos
