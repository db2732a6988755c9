// A machine of its own on a scratch C: (under $TMPDIR) for the expansion
// tests, with the shell's messages read from a copy of bin/command.
#pragma once
#include <string>

// The host directory of C: (made and the machine started on first use).
const std::string &expand_root();
