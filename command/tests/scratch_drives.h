// Scratch drives for the file-service tests: C: with long names, D: without,
// each a fresh host directory, mapped before the first DOS call of the process.
#pragma once
#include <string>

struct scratch_drives {
    std::string c, d;   // host directories of C: and D:
};

// Made on first use; removed when the process ends.
const scratch_drives &drives();

// Writes a host file under a drive's directory (relative path with '/').
void host_write(const std::string &root, const std::string &rel, const std::string &text);
std::string host_read(const std::string &root, const std::string &rel);
bool host_exists(const std::string &root, const std::string &rel);

// A fresh host directory below both drives' roots for one test, so the tests
// can share the drives; returns its name (as DOS sees it on both drives).
std::string fresh_dir(const char *stem);
