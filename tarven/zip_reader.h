// Zip packages: the local-header scan into an entry list, and extraction of
// one member (stored, deflate, LZMA) with its CRC-32 checked.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "talmora/crt.h"

constexpr uint8_t ZIP_DIRECTORY = 1; // the name ends in '/'
constexpr uint8_t ZIP_ENCRYPTED = 2; // general purpose flag bit 0

// One member of a zip file, as its local header gives it. Sizes are unsigned:
// the scan has checked that the data lies inside the file.
struct zip_entry {
    uint32_t uncompressed_size = 0;
    uint32_t compressed_size = 0;
    uint32_t crc = 0;
    long data_offset = 0; // file offset of the compressed data
    zip_entry *next = nullptr;
    time_t mtime = 0; // DOS date and time as local time; 0 when invalid
    uint16_t method = 0;
    uint8_t flags = 0; // ZIP_DIRECTORY, ZIP_ENCRYPTED
    std::string name;  // as stored; install converts it in place
};

// Scans the local headers of an open zip file up to the central directory.
// Returns the entries in reverse archive order, or nullptr when the file is
// not a usable zip (prints 8.0 or 8.1 in some cases).
zip_entry *zip_read_entries(crt::FILE *zip);

// Writes the member's data to out_path. 0, or a negative code (the output is
// then deleted): -1 method, -2 create, -3 stored read, -4 write, -5 LZMA header,
// -6/-33 memory, -7 seek, -9 CRC, -13 LZMA set-up, -20..-24 LZMA data,
// -3/-4 deflate data/memory.
int zip_extract_entry(crt::FILE *zip, const zip_entry *entry, const char *out_path);

// Frees every entry of the list and sets the handle to nullptr.
void zip_free_list(zip_entry **list);

// Converts a DOS date and time to seconds since 1970, read as local time; 0
// when the fields do not form a time.
time_t zip_dos_time(uint16_t dos_date, uint16_t dos_time);
