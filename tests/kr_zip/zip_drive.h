// A scratch drive C: for the zip scenarios of the harness, with the peers
// run in it: archives made at test time, results judged by unzip, 7zz and
// python's zipfile.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "scratch_dir.h"

struct harness_run {
    int status;
    std::string out, err;
    // The boxes shown ("BOX title: text", lines joined by "|") and the questions asked.
    int asked(const std::string &question) const;
    bool box(const std::string &text) const { return err.find("BOX " + text) != std::string::npos; }
};

struct zip_drive : scratch_dir {
    scratch_dir scratch{"kr-zip-run"}; // the runs' output, off the drive
    zip_drive() : scratch_dir("kr-zip") {}

    // kr_harness with the arguments on this drive; env is "NAME=value ..." more.
    harness_run harness(const std::vector<std::string> &args, const std::string &env = "") const;
    // A shell command run in the drive's directory: its exit status, output in out.
    int sh(const std::string &command, std::string *out = nullptr) const;
    std::string sh_out(const std::string &command) const;
    // A python program run in the drive's directory.
    int python(const std::string &program, std::string *out = nullptr) const;
    // The lines of a command's output.
    std::set<std::string> lines(const std::string &command) const;
};

// The full names a listing must show for these member names: every name,
// directories with "/", and every directory above a name.
std::set<std::string> with_directories(const std::set<std::string> &names);
std::set<std::string> split_lines(const std::string &text);
// Where the test-only helpers live.
std::string zip_helper(const std::string &name);
