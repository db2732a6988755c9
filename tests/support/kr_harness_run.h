// The commander library's scenario harness run as a user would, headless:
// a key script, the drives, a fixed clock, and the dumps and speaker log
// read back afterwards.
#pragma once
#include <string>
#include <vector>

#include "headless_dump.h"
#include "scratch_dir.h"

struct harness_result {
    int status = -1;
    std::string out; // standard output and error
    headless_log log;
};

struct harness_run {
    scratch_dir dir{"kr-harness-run"};
    std::string drives;           // TALMORA_DRIVES; when empty C: is the scratch's "c" (keys and dumps lie beside it)
    std::vector<std::string> env; // more NAME=value settings
    // Runs kr_harness with the arguments; keys is the TALMORA_KEYS script.
    harness_result run(const std::vector<std::string> &args, const std::string &keys = "");
};

// The directory the test binaries (and kr_harness) are built into, and a program there.
std::string test_bin_dir();
std::string test_bin(const std::string &name);
// A host file's bytes ("" when it cannot be read).
std::string file_text(const std::string &path);
