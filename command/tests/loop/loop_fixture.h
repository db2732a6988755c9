// A machine of its own on a scratch C: for the loop's unit tests, with the
// shell's messages read from a copy of bin/command, and the standard
// outputs captured around a piece of code.
#pragma once
#include <functional>
#include <string>

#include "machine_run.h"

// The host directory of C: (made and the machine started on first use).
const std::string &loop_root();

captured_output capture_output(const std::function<void()> &fn);
