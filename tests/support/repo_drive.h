// A scratch drive with two repositories: www/repo/ served over HTTP by the
// Python server on 127.0.0.1, and the local C:\PKGS\. Packages are built
// with Info-ZIP zip and published with their line in the repository's
// index.gz.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "real_peers.h"
#include "tarven_run.h"

struct repo_drive : scratch_drive {
    std::string www = base + "/www";
    std::string http_dir = www + "/repo";   // host folder of the HTTP repository
    std::string local_dir = root + "/PKGS"; // host folder of C:\PKGS\ .
    real_peers::peer server;

    // Starts the HTTP server; false when it would not start.
    bool serve();
    std::string http_repo() const; // "http://127.0.0.1:<port>/repo/"
    static std::string local_repo() { return "C:\\PKGS\\"; }

    // TARVEN.CFG with both repositories (HTTP first) and the extra lines.
    void config(const std::string &extra = "") const;

    // Builds name.zip of version into the repository folder repo_dir and
    // puts its line in the folder's index (replacing an older one). The zip
    // holds appinfo\<name>.lsm, bin\<name>.exe (which names the version) and,
    // with a launcher, links\<name>.bat. A non-empty crc is written into the
    // index instead of the zip's own.
    void publish(const std::string &repo_dir, const std::string &name, const std::string &version,
                 bool launcher = false, const std::string &crc = "");

    // What bin\<name>.exe of that version holds.
    static std::string program(const std::string &name, const std::string &version);

    // Every path below the host folder rel of C: ("TALM"), sorted.
    std::vector<std::string> tree(const std::string &rel) const;
    std::string read(const std::string &rel) const;

private:
    std::map<std::string, std::map<std::string, std::string>> index_lines; // folder -> name -> line
    void write_index(const std::string &repo_dir) const;
};

// "Loading <repo>...\n", the line each repository prints while the database loads.
std::string loaded(const std::string &repo);

// The text the checkupdates and update lines are cleared with.
extern const std::string line_clear;
