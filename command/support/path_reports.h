// Path and drive routines that print their own failure messages; their
// callers print nothing more.
#pragma once
#include <string>

// canonical_path; on failure, when report is set, message 17 (out of memory
// or out of range) or 13 (file not found, with the name). "" on failure.
std::string full_path_or_report(const std::string &path, bool report = true);

// true_name of the path's short name, failures reported as above.
std::string true_name_or_report(const std::string &path);

// drive_current_dir; on failure message 17, or 80 (drive not responding).
std::string drive_dir_or_report(int drive);

// Selects drive (as drive_number takes it) with DOS 0Eh: 0 when it took,
// else message 15 (invalid drive) and 1.
int change_drive(int drive);

// 1 when both paths name the same file, 0 when not, 255 when either true
// name failed (reported).
int same_file(const std::string &a, const std::string &b);
