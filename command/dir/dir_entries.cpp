// One entry of a listing, and the order of two entries.
#include <cstring>

#include "country_formats.h"
#include "dir_descriptions.h"
#include "dir_entries.h"
#include "dir_state.h"
#include "input_loop.h"
#include "messages.h"
#include "shell.h"

namespace {

// Prints one directory entry in wide, bare or normal form and decides the order of two entries.
// dir_show_entry() picks the form from dir_opts and reports finished lines through
// dir_count_line(). The listing carries the wide column from one entry to the next, so a wide
// listing can end in the middle of a row. dir_compare() takes grouping and sort keys from the same
// options.
constexpr unsigned wide_columns = 5;
constexpr size_t long_name_width = 30;

// Changes A to Z only, 65 becoming 97; bytes from 128 up stay as they are, whatever the country
// tables say.
std::string lower(std::string s)
{
    for (char &c : s)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return s;
}

// DOS 7160h's long form of the entry: its last part, "." or "..".
void dir_show_long_name(const std::string &dir, const char *name)
{
    if (!lfn_enabled) return;
    std::string path = dir + name, long_path;
    if (dos::lfn_truename(path.c_str(), 2, long_path) != 0) return;
    std::string shown;
    uint16_t attr = 0;
    // A long path that leads back to the listed directory or its parent is shown as dots instead
    // of that directory's own name. The parent is compared only when its attributes can be read.
    if (dos::same_file(long_path.c_str(), (dir + ".").c_str()))
        shown = ".";
    else if (dos::get_attributes((dir + "..").c_str(), attr) == 0
             && dos::same_file(long_path.c_str(), (dir + "..").c_str()))
        shown = "..";
    else
        shown = long_path.substr(long_path.find_last_of('\\') + 1);
    crt::printf(" %.*s ", int(long_name_width), shown.c_str());
}

void show_normal(dir_listing &listing, const dos::dta_record &entry, const std::string &name)
{
    // Names that begin with a dot are shown whole, since splitting them at the dot would leave an
    // empty base for ".".
    if (name[0] == '.') {
        show_message(135, name);
    } else {
        size_t dot = name.rfind('.');
        std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
        show_message(136, base, ext);
    }
    if (entry.attr & dos::attr_directory)
        show_message(137);
    else
        show_message(138, dir_group_number(entry.size));
    // The date word holds the years since 1980 in its top 7 bits, then 4 bits of month and 5 of
    // day: 23967 is 46, 12 and 31, so 2026-12-31.
    unsigned year = 1980 + (entry.date >> 9), month = (entry.date >> 5) & 15, day = entry.date & 31;
    unsigned hour = entry.time >> 11, minute = (entry.time >> 5) & 63;
    std::string date = format_date(dir_opts.year4 ? year : year % 100, month, day);
    // Flag 1 keeps only the first letter of the am/pm suffix; -1 and 0 leave out seconds and
    // hundredths.
    crt::printf(" %s %s", date.c_str(), format_time(1, hour, minute, -1, 0).c_str());
    if (dir_opts.lfn_column) dir_show_long_name(listing.dir, entry.name);
    // Comes before the newline because each piece of a description starts with a newline of its
    // own; the last line is closed below.
    descript_show(listing.descriptions, entry.name);
    crt::fputc('\n', crt::c_stdout);
    dir_count_line();
}

} // namespace

int dir_show_entry(dir_listing &listing, const dos::dta_record &entry)
{
    if (check_ctrl_break(break_check_command)) return status_interrupted;
    std::string name = dir_opts.lower ? lower(entry.name) : std::string(entry.name);
    bool is_dir = entry.attr & dos::attr_directory;
    if (dir_opts.wide) {
        show_message(133, is_dir ? "[" + name + "]" : name);
        // The fifth name ends the row; only then is a line counted.
        if (++listing.wide_column == wide_columns) {
            listing.wide_column = 0;
            crt::fputc('\n', crt::c_stdout);
            dir_count_line();
        }
    } else if (dir_opts.bare) {
        if (name == "." || name == "..") return status_done;
        // With subdirectories, the directory is put in front so that equal names from different
        // directories can be told apart.
        show_message(134, (dir_opts.subdirs ? listing.dir : "") + name);
        dir_count_line();
    } else {
        show_normal(listing, entry, name);
    }
    return check_ctrl_break(break_check_command) ? status_interrupted : status_done;
}

namespace {

int compare_key(uint8_t key, const dos::dta_record &a, const dos::dta_record &b)
{
    // The reverse bit is masked off here, so this function always compares in ascending order and
    // dir_compare() turns the sign.
    switch (key & ~key_reverse) {
    case key_size: return a.size < b.size ? -1 : a.size > b.size;
    case key_date:
        // The year sits in the highest bits and the day in the lowest, so comparing the packed
        // words gives the order in time. The time decides only between equal dates.
        if (a.date != b.date) return a.date < b.date ? -1 : 1;
        return a.time < b.time ? -1 : a.time > b.time;
    case key_name: return std::strcmp(a.name, b.name);
    case key_ext: {
        const char *x = std::strchr(a.name, '.'), *y = std::strchr(b.name, '.');
        // An entry without an extension sorts before one that has one; two without are equal.
        if (!x || !y) return !x && !y ? 0 : !x ? -1 : 1;
        return std::strcmp(x, y);
    }
    default: return 0;
    }
}

} // namespace

int dir_compare(const dos::dta_record &a, const dos::dta_record &b)
{
    bool dir_a = a.attr & dos::attr_directory, dir_b = b.attr & dos::attr_directory;
    if (dir_opts.group && dir_a != dir_b) {
        // Grouping is settled before any sort key, so a reversed key does not move directories to
        // the other end.
        bool a_first = dir_opts.group & group_dirs_first ? dir_a : dir_b;
        return a_first ? -1 : 1;
    }
    // A key of 0 ends the list early. Each further key is used only when the ones before it found
    // the entries equal.
    for (size_t k = 0; k < sort_key_count && dir_opts.sort_keys[k]; k++) {
        uint8_t key = dir_opts.sort_keys[k];
        int r = compare_key(key, a, b);
        if (r) return key & key_reverse ? -r : r;
    }
    return 0;
}
