// The package manager's front end: what it keeps for the one action of a run.
#pragma once
#include <string>

#include "config.h"

struct pkgdb;

struct tarven_run {
    std::string dosdir;      // %DOSDIR%, the distribution's main directory
    std::string temp;        // %TEMP%, a writable directory
    std::string config_path; // %TARVEN.CFG%, else DOSDIR\bin\tarven.cfg
    config_settings cfg;
    std::string progress_format; // message 11.0, kept whole
    pkgdb *db = nullptr;
};

// The whole run: start-up, configuration, dispatch of the action word.
// Returns the exit code: 5 when the configuration cannot be loaded, else 0.
int tarven_main(int argc, char **argv);

// True when an install argument names a local zip file: longer than four
// characters and ending in ".zip" in any case.
bool is_local_zip(const char *arg);

// The package name of a local zip file: its last path component (after the
// last '/' or '\'), cut at its last full stop.
std::string local_zip_package_name(const char *zip_path);
