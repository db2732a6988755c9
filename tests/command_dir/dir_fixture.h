// A fixture drive for DIR: files with fixed times, sizes and attributes, a
// DESCRIPT.ION, and the drive words that fix label, serial and free space.
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "shell_run.h"

// Host time of a local date and time (the runs have no TZ: UTC).
inline time_t utc(int year, int month, int day, int hour, int minute)
{
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return timegm(&tm);
}

inline void set_time(const std::string &path, time_t t)
{
    struct timespec ts[2] = {{t, 0}, {t, 0}};
    utimensat(AT_FDCWD, path.c_str(), ts, AT_SYMLINK_NOFOLLOW);
}

// Hidden (02h), system (04h) and archive (20h) as the machine keeps them.
inline void set_attr(const std::string &path, uint8_t bits)
{
    uint8_t b = uint8_t(0x80 | (bits & 0x26));
    setxattr(path.c_str(), "user.talmora.attr", &b, 1, 0);
}

struct dir_drive {
    shell_drive c;
    std::string words = ",label=SYSTEM,serial=1234-ABCD,free=1048576";

    // a file of size bytes with its time
    void file(const std::string &path, size_t size, time_t t, uint8_t attr = 0x20) const
    {
        c.write(path, std::string(size, 'x'));
        std::string host = c.root + "/" + path;
        if (attr & 1) chmod(host.c_str(), 0444);
        set_attr(host, attr);
        set_time(host, t);
    }
    void dir(const std::string &path, time_t t) const
    {
        std::filesystem::create_directories(c.root + "/" + path);
        set_time(c.root + "/" + path, t);
    }
    void text(const std::string &path, const std::string &content, time_t t) const
    {
        c.write(path, content);
        set_time(c.root + "/" + path, t);
    }
    std::map<std::string, std::string> env(const std::map<std::string, std::string> &more = {}) const
    {
        std::map<std::string, std::string> e{{"TALMORA_DRIVES", "C=" + c.root + words},
                                             {"TALMORA_CLOCK", "2026-12-31 12:00:00"}};
        for (const auto &[k, v] : more) e[k] = v;
        return e;
    }
};
