// Test tool: lists a directory of a DOS drive as DIR /A does, one entry a
// line with its 8.3 name, size, date, attributes and, where the drive has
// long names, the long name. Usage: fsdir [path-or-pattern]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

struct row {
    std::string short_name, long_name;
    uint8_t attr;
    uint32_t size;
    // Packed DOS words. In the date, bits 9-15 count years from 1980, bits 5-8 hold the month and
    // bits 0-4 the day, so 5A21h prints as 2025-01-01.
    uint16_t time, date;
};

// Each flag keeps its own position, so 21h (read-only and archive) gives "R--A". The directory bit
// shows in the size column instead.
std::string attr_letters(uint8_t a)
{
    std::string s;
    s += (a & dos::attr_readonly) ? 'R' : '-';
    s += (a & dos::attr_hidden) ? 'H' : '-';
    s += (a & dos::attr_system) ? 'S' : '-';
    s += (a & dos::attr_archive) ? 'A' : '-';
    return s;
}

// Turns a directory into a search for its contents, so C:\DOS becomes C:\DOS\*.*. Anything whose
// attributes cannot be read, or that is no directory, is searched for as given. No backslash
// follows a colon, since that would turn a drive's current directory into its root.
std::string spec_of(const std::string &arg)
{
    if (arg.empty()) return "*.*";
    uint16_t attr;
    if (dos::get_attributes(arg.c_str(), attr) == 0 && (attr & dos::attr_directory)) {
        char last = arg.back();
        return arg + (last == '\\' || last == '/' || last == ':' ? "" : "\\") + "*.*";
    }
    return arg;
}

} // namespace

int main(int argc, char **argv)
{
    if (machine::start(argc, argv) != 0) return 1;
    std::string arg = machine::command_tail();
    while (!arg.empty() && arg.front() == ' ') arg.erase(0, 1);
    while (!arg.empty() && arg.back() == ' ') arg.pop_back();
    std::string spec = spec_of(arg);

    uint8_t drive = dos::get_drive();
    // Setting bit 20h folds the letter to lower case, so both "C:" and "c:" give 2. Drives count
    // from 0 here, but the media call below takes 1 for A.
    if (spec.size() > 1 && spec[1] == ':') drive = uint8_t((spec[0] | 0x20) - 'a');
    dos::media_info media;
    if (dos::get_media_info(uint8_t(drive + 1), media) == 0) {
        std::string label(media.label, 11);
        while (!label.empty() && label.back() == ' ') label.pop_back();
        if (label == "NO NAME")
            std::printf(" Volume in drive %c has no label\r\n", 'A' + drive);
        else
            std::printf(" Volume in drive %c is %s\r\n", 'A' + drive, label.c_str());
        std::printf(" Volume Serial Number is %04X-%04X\r\n", media.serial >> 16, media.serial & 0xFFFF);
    }

    std::vector<row> rows;
    // 37h asks for read-only, hidden, system, directory and archive entries along with plain
    // files; the volume label bit (08h) is left out.
    dos::err e = dos::find_first(spec.c_str(), 0x37);
    while (!e) {
        dos::dta_record rec;
        // The next find_next reuses the DTA, so the record is copied out first.
        mem::read_bytes(dos::get_dta(), &rec, sizeof rec);
        rows.push_back({rec.name, "", rec.attr, rec.size, rec.time, rec.date});
        e = dos::find_next();
    }
    if (rows.empty()) {
        std::printf("File not found\r\n");
        return 1;
    }
    // Long names, where the drive offers them.
    std::map<std::string, std::string> long_of;
    dos::lfn_find_data fd;
    uint16_t h;
    if (dos::lfn_find_first(spec.c_str(), 0x37, 0, 1, fd, h) == 0) {
        // An entry without a separate short name is keyed by its long name, so the lookup by 8.3
        // name below still finds it.
        do long_of[fd.short_name[0] ? fd.short_name : fd.long_name] = fd.long_name;
        while (dos::lfn_find_next(h, 1, fd) == 0);
        dos::lfn_find_close(h);
    }
    std::sort(rows.begin(), rows.end(), [](const row &a, const row &b) { return a.short_name < b.short_name; });
    for (auto &r : rows) {
        std::string n = r.short_name, ext;
        size_t dot = n.find('.');
        // "." and ".." stay whole, because splitting at the dot would leave the name column empty.
        if (dot != std::string::npos && n != "." && n != "..") {
            ext = n.substr(dot + 1);
            n = n.substr(0, dot);
        }
        char size[16];
        if (r.attr & dos::attr_directory)
            std::snprintf(size, sizeof size, "%-10s", "<DIR>");
        else
            std::snprintf(size, sizeof size, "%10u", r.size);
        auto it = long_of.find(r.short_name);
        std::printf("%-8s %-3s %s %04u-%02u-%02u %02u:%02u %s %s\r\n", n.c_str(), ext.c_str(), size,
                    1980 + (r.date >> 9), (r.date >> 5) & 15, r.date & 31, r.time >> 11, (r.time >> 5) & 63,
                    attr_letters(r.attr).c_str(), it != long_of.end() ? it->second.c_str() : "");
    }
    return 0;
}
