// COPY's runs: a scratch C: (and a second drive) with fixture files, the
// shell started without a controlling terminal so that CON is its standard
// input and output, and host-side looks at the files.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "shell_run.h"

struct copy_drive : shell_drive {
    std::string other; // host directory of a second drive, for D:
    copy_drive();
    std::string read(const std::string &path) const; // "<missing>" when absent
    bool exists(const std::string &path) const;
    void set_time(const std::string &path, long long seconds) const; // mtime
    long long mtime(const std::string &path) const;
    std::string listing(const std::string &dir = "") const; // names joined by '|'
};

// bin/command with args, input as standard input, in a session of its own.
shell_result run_detached(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                          const std::map<std::string, std::string> &env = {});
