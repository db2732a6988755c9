// DIR's switches, from DIRCMD and the command line: toggles, the attribute
// filter (/A) and the sort order (/O).
#include <strings.h>

#include <cstring>

#include "arguments.h"
#include "dir_state.h"
#include "message_errors.h"
#include "talmora/dos.h"

dir_options dir_opts;

namespace {

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

uint8_t attribute_of(char letter)
{
    switch (letter) {
    case 'A': return dos::attr_archive;
    case 'D': return dos::attr_directory;
    case 'H': return dos::attr_hidden;
    case 'R': return dos::attr_readonly;
    case 'S': return dos::attr_system;
    default: return 0;
    }
}

// "HS", "-D", "H-S": which attributes must be set or clear. Those that must
// be clear are not searched for.
int dir_parse_attributes(const char *text)
{
    dir_options &o = dir_opts;
    o.attr_required = o.attr_mask = 0;
    uint8_t must_be_clear = 0;
    for (const char *p = text; *p; p++) {
        bool clear = *p == '-';
        if (clear) p++;
        uint8_t bit = attribute_of(upper_ascii(*p));
        if (!bit) {
            report_malformed_switch(clear ? p - 1 : p);
            return switch_error;
        }
        o.attr_mask |= bit;
        if (clear) {
            must_be_clear |= bit;
            o.attr_required &= uint8_t(~bit);
        } else {
            o.attr_required |= bit;
        }
    }
    o.search_attr = uint8_t(search_all & ~must_be_clear);
    return switch_done;
}

uint8_t key_of(char letter)
{
    switch (letter) {
    case 'N': return key_name;
    case 'E': return key_ext;
    case 'S': return key_size;
    case 'D': return key_date;
    default: return 0;
    }
}

// A key given again moves to the end of the list.
void add_sort_key(uint8_t key)
{
    uint8_t *keys = dir_opts.sort_keys;
    size_t n = 0, out = 0;
    for (; n < sort_key_count && keys[n]; n++)
        if ((keys[n] & ~key_reverse) != (key & ~key_reverse)) keys[out++] = keys[n];
    if (out < sort_key_count) keys[out++] = key;
    while (out <= sort_key_count) keys[out++] = 0;
}

int dir_parse_order(const char *text)
{
    for (const char *p = text; *p; p++) {
        bool reverse = *p == '-';
        if (reverse) p++;
        char letter = upper_ascii(*p);
        if (letter == 'U') {
            std::memset(dir_opts.sort_keys, 0, sizeof dir_opts.sort_keys);
            dir_opts.group = 0;
        } else if (letter == 'G') {
            dir_opts.group = reverse ? group_dirs_last : group_dirs_first;
        } else if (uint8_t key = key_of(letter)) {
            add_sort_key(uint8_t(key | (reverse ? key_reverse : 0)));
        } else {
            report_malformed_switch(reverse ? p - 1 : p);
            return switch_error;
        }
        if (!*p) break;
    }
    return switch_done;
}

// /A and /O take their value behind ':' or '=', or right behind the letter.
const char *attached_value(const char *name, const char *value) { return value ? value : name + 1; }

} // namespace

int dir_switch(const char *name, char letter, int mode, const char *value, void *)
{
    dir_options &o = dir_opts;
    char first = upper_ascii(*name);
    if (strcasecmp(name, "LFN") == 0) return set_bool_option(name, mode, value, o.lfn_column, true);
    if (first == 'A' || first == 'O') {
        if (mode != mode_plain) {
            report_invalid_switch(name);
            return switch_error;
        }
        const char *text = attached_value(name, value);
        if (first == 'A') {
            if (*text) return dir_parse_attributes(text);
            o.attr_required = o.attr_mask = 0;
            o.search_attr = search_all;
            return switch_done;
        }
        return dir_parse_order(*text ? text : "NG");
    }
    switch (letter) {
    case '4':
    case 'Y': return set_bool_option(name, mode, value, o.year4, true);
    case 'B': return set_bool_option(name, mode, value, o.bare, true);
    case 'L': return set_bool_option(name, mode, value, o.lower, true);
    case 'S': return set_bool_option(name, mode, value, o.subdirs, true);
    case 'W': return set_bool_option(name, mode, value, o.wide, true);
    case 'P': return set_bool_option(name, mode == mode_clear ? mode_clear : mode_set, value, o.pause, false);
    default: report_invalid_switch(name); return switch_error;
    }
}
