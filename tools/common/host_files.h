// Whole host files for the build tools.
#pragma once
#include <string>

// The file's bytes; false when it cannot be opened or read.
bool read_host_file(const std::string &path, std::string &out);

// Writes data through a temporary file renamed over path, so a failed run
// never leaves a half-written file in place of a good one. With mode >= 0
// the new file gets those permission bits. False when it cannot be done.
bool replace_host_file(const std::string &path, const std::string &data, int mode = -1);
