// Attribute storage and packed DOS times.
#include <sys/xattr.h>

#include <cerrno>
#include <cstdlib>

#include "fs_attrs.h"
#include "fs_state.h"
#include "host_calls.h"
#include "talmora/dos.h"

namespace fs {

namespace {

constexpr const char *xattr_name = "user.talmora.attr";
constexpr uint8_t stored_mark = 0x80; // the byte is ours: H, S, A exactly as stored

attr_note *note_of(const struct stat &st, bool make)
{
    fs_state &fs = state();
    // Notes fill from the front and are never dropped, only replaced.
    for (auto &n : fs.notes) {
        if (!n.used) return make ? &n : nullptr;
        if (n.dev == uint64_t(st.st_dev) && n.ino == uint64_t(st.st_ino)) return &n;
    }
    if (!make) return nullptr;
    attr_note &n = fs.notes[fs.next_note];
    fs.next_note = uint16_t((fs.next_note + 1) % attr_notes);
    return &n;
}

// Hidden, system and archive live in the extended attribute; read-only is the mode's write bit.
constexpr uint8_t attrs_in_xattr = dos::attr_hidden | dos::attr_system | dos::attr_archive;

bool read_stored(const std::string &path, const struct stat &st, uint8_t &bits)
{
    uint8_t b = 0;
    if (getxattr(path.c_str(), xattr_name, &b, 1) == 1 && (b & stored_mark)) {
        bits = b & attrs_in_xattr;
        return true;
    }
    attr_note *note = note_of(st, false);
    if (!note) return false;
    bits = note->bits;
    return true;
}

} // namespace

uint8_t dos_attributes(const std::string &host_path, const struct stat &st, const std::string &host_name)
{
    uint8_t a = 0;
    bool dir = S_ISDIR(st.st_mode);
    if (dir) a |= dos::attr_directory;
    if (!(st.st_mode & S_IWUSR)) a |= dos::attr_readonly;
    uint8_t bits;
    if (read_stored(host_path, st, bits))
        a |= bits;
    else if (!dir)
        a |= dos::attr_archive;
    if (!host_name.empty() && host_name[0] == '.') a |= dos::attr_hidden;
    return a;
}

uint16_t store_attributes(const std::string &path, uint8_t attr)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return dos::error_file_not_found;
    mode_t mode = st.st_mode & 07777;
    mode_t want = (attr & dos::attr_readonly) ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    if (want != mode && chmod(path.c_str(), want) != 0) return dos::error_access_denied;
    uint8_t b = uint8_t(stored_mark | (attr & attrs_in_xattr));
    if (host::setxattr(path.c_str(), xattr_name, &b, 1) != 0) {
        if (errno != ENOTSUP && errno != EOPNOTSUPP && errno != EPERM) return dos::error_access_denied;
        attr_note *n = note_of(st, true);
        *n = attr_note{uint64_t(st.st_dev), uint64_t(st.st_ino), uint8_t(attr & attrs_in_xattr), 1};
    }
    return 0;
}

void mark_archive(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return;
    uint8_t bits;
    if (!read_stored(path, st, bits) || (bits & dos::attr_archive)) return;
    store_attributes(path, uint8_t(bits | dos::attr_archive | ((st.st_mode & S_IWUSR) ? 0 : 1)));
}

void pack_time(time_t t, uint16_t &time, uint16_t &date)
{
    struct tm tm {};
    localtime_r(&t, &tm);
    int year = tm.tm_year + 1900;
    if (year < 1980) {
        date = (1 << 5) | 1;
        time = 0;
        return;
    }
    if (year > 2107) {
        date = uint16_t((127 << 9) | (12 << 5) | 31);
        time = uint16_t((23 << 11) | (59 << 5) | 29);
        return;
    }
    date = uint16_t(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

time_t unpack_time(uint16_t time, uint16_t date)
{
    // mktime reads the host's zone file on every call; a program setting
    // one time on many files (an archive unpacked) asks the same again, and
    // gets the last answer while the zone setting is unchanged.
    static thread_local struct {
        bool valid = false;
        uint16_t time = 0, date = 0;
        std::string zone;
        time_t result = 0;
    } last;
    const char *tz = getenv("TZ");
    std::string zone = tz ? std::string("=") + tz : std::string();
    if (last.valid && last.time == time && last.date == date && last.zone == zone) return last.result;
    struct tm tm {};
    tm.tm_year = (date >> 9) + 80;
    tm.tm_mon = ((date >> 5) & 15) - 1;
    tm.tm_mday = date & 31;
    tm.tm_hour = time >> 11;
    tm.tm_min = (time >> 5) & 63;
    tm.tm_sec = (time & 31) * 2;
    tm.tm_isdst = -1;
    time_t result = mktime(&tm);
    last = {true, time, date, zone, result};
    return result;
}

} // namespace fs
