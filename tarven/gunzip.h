// Unpacking a single-member gzip file.
#pragma once

#include <cstdint>

// Unpacks gz_path into out_path (created or truncated; removed again on
// failure), which may grow to max_size bytes. 0, or a negative code:
//  -1 ISIZE unreadable, -3 input not opened, -6 no work buffer, -7 bad magic,
//  -8 method not stored or deflate, -9 flags unreadable, -10 header CRC
//  present, -11 reserved flag set, -12 header unreadable, -13/-14 extra field
//  unreadable, -15/-16 name/comment not ended within 1,025 bytes, -17 output
//  not created, -20 read, write or decoding error (also a file too short for
//  its header and trailer, or data that does not match ISIZE), -21 trailer CRC
//  unreadable, -30 CRC mismatch, -31 the data unpacks to more than max_size.
int gunzip_file(const char *gz_path, const char *out_path, uint32_t max_size = UINT32_MAX);
