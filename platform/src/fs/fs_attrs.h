// DOS attributes of host files: read-only is the owner write bit; hidden,
// system and archive live in an extended attribute, or in a per-process
// table where the host file system has no extended attributes. Packed DOS
// dates and times. Internal to the platform.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace fs {

// The DOS attribute byte of a host entry (st from lstat or stat of it).
uint8_t dos_attributes(const std::string &host_path, const struct stat &st, const std::string &host_name);
// Stores R, H, S and A; 0 or a DOS error.
uint16_t store_attributes(const std::string &host_path, uint8_t attr);
// Sets the archive bit (after a write), keeping the others.
void mark_archive(const std::string &host_path);

// Packed DOS time and date from a host time, clamped to 1980-2107.
void pack_time(time_t t, uint16_t &time, uint16_t &date);
time_t unpack_time(uint16_t time, uint16_t date);

} // namespace fs
