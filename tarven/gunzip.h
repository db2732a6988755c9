// Unpacking a single-member gzip file.
#pragma once

// Unpacks gz_path into out_path (created or truncated; left in place on
// failure). 0, or a negative code:
//  -1 ISIZE unreadable, -3 input not opened, -6 no work buffer, -7 bad magic,
//  -8 method not stored or deflate, -9 flags unreadable, -10 header CRC
//  present, -11 reserved flag set, -12 header unreadable, -13/-14 extra field
//  unreadable, -15/-16 name/comment not ended within 1,025 bytes, -17 output
//  not created, -20 read, write or decoding error (also a file too short for
//  its header and trailer, or data that does not match ISIZE), -21 trailer CRC
//  unreadable, -30 CRC mismatch.
int gunzip_file(const char *gz_path, const char *out_path);
