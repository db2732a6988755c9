// A scratch drive C: (DOSDIR C:\TALM, TEMP C:\TEMP) with a second drive D:,
// a local repository C:\PKGS\ whose packages are built from file lists with
// Info-ZIP zip, and runs of bin/tarven with drive words and extra settings.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tarven_run.h"

struct failure_drive : scratch_drive {
    std::string d = base + "/d";       // host folder of D:
    std::string pkgs = root + "/PKGS"; // host folder of C:\PKGS\ .
    std::string c_words, d_words;      // drive words (",full", ",ro")

    failure_drive();

    // name.zip of version into folder (C:\PKGS\ by default) with
    // appinfo\<name>.lsm and the files given (member -> content), and its
    // line in that folder's index.gz.
    void publish(const std::string &name, const std::string &version, const std::map<std::string, std::string> &files,
                 const std::string &folder = "");

    // tarven with args; TALMORA_DRIVES from the words, env added.
    run_result run(const std::vector<std::string> &args, std::map<std::string, std::string> env = {}) const;

    // Every path below the host folder (relative to base), sorted; the run
    // lock files are left out.
    std::vector<std::string> tree(const std::string &rel) const;
    std::string read(const std::string &rel) const; // relative to base
    bool has(const std::string &rel) const;         // relative to base

private:
    std::map<std::string, std::map<std::string, std::string>> index_lines;
};

// A tarven run in the background (its process is tarven itself, for kill),
// its output in a file.
struct background_run {
    int pid = -1;
    std::string out;

    // fault: a TALMORA_FAULT value for the run, or empty.
    void start(const failure_drive &drive, const std::vector<std::string> &args, const std::string &fault = "");
    std::string output() const; // line ends as LF
    // Waits (a hang guard of 60 s) until the output holds text.
    bool wait_for(const std::string &text) const;
    int finish(); // the exit status, -1 when killed
    // finish, killing the run when it has not ended within the hang guard
    // (-2 then).
    int finish_within(int seconds);
};

// What a published file holds: a text naming the member and the version,
// so an old file is told from a new one.
std::string member_text(const std::string &member, const std::string &version);
