// A machine of its own on a scratch C: for the unit tests of LOADHIGH and
// LOADFIX, with the shell's messages read from a copy of bin/command and
// the standard outputs captured around a piece of code.
#pragma once
#include <functional>
#include <string>

#include "machine_run.h"

// The host directory of C: (made and the machine started on first use).
const std::string &loadhigh_root();

// Writes a file below C: (directories made as needed).
void put_file(const std::string &path, const std::string &content);
bool file_exists(const std::string &path);

captured_output capture_output(const std::function<void()> &fn);
