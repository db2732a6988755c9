// Scratch drives C: and D: in a fresh host folder, package trees built with
// the real archivers, and bin/tarven run on them under env -i.
#pragma once
#include <string>
#include <vector>

#include "scratch_dir.h"

// Paths are below the host folder of the run ("c/TALM/x" style).
struct install_drive : scratch_dir {
    std::string base = root; // host folder of the run
    std::string c, d;        // host folders of C: and D:
    std::string d_words;     // drive words for D: (",full" makes it a full disk)

    install_drive(); // C:\TALM\BIN\TARVEN.CFG (no repository), C:\TEMP and D:

    void write(const std::string &rel, const std::string &bytes) const { put(rel, bytes); }
    std::string read(const std::string &rel) const { return get(rel); }
    // Every path below rel, sorted, without the lock files of tarven's runs
    // (no part of any package).
    std::vector<std::string> tree(const std::string &rel = "") const;
    // Runs a shell command inside the host folder rel; true when it exits 0.
    bool shell(const std::string &rel, const std::string &command) const;
};

struct tarven_result {
    int code;        // exit status
    std::string out; // standard output with CR LF turned to LF
};

// bin/tarven args... with only TALMORA_DRIVES, DOSDIR=C:\TALM, TEMP=C:\TEMP
// and the extra NAME=value words in its environment.
tarven_result run_tarven(const install_drive &drive, const std::vector<std::string> &args,
                         const std::vector<std::string> &extra_env = {});

// The host's 7-Zip command (7zz or 7z), or an empty text.
std::string seven_zip();
