// A fresh host directory under $TMPDIR for one test, removed with it, and
// the host-side file helpers every scratch drive needs.
#pragma once
#include <string>
#include <vector>

// Where scratch directories go: $TMPDIR, else the system's temporary directory.
std::string scratch_base();

// A new directory named stem-XXXXXX below parent (scratch_base() when
// empty); aborts when none can be made.
std::string make_scratch_dir(const std::string &stem, const std::string &parent = "");

struct scratch_dir {
    std::string root; // the host directory

    explicit scratch_dir(const std::string &stem = "talmora", const std::string &parent = "");
    ~scratch_dir();
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;

    // Host path of a path below root ('/' separators).
    std::string host(const std::string &rel) const { return rel.empty() ? root : root + "/" + rel; }
    void mkdirs(const std::string &rel) const;
    // Writes a file, making its directories.
    void put(const std::string &rel, const std::string &bytes) const;
    std::string get(const std::string &rel) const;
    bool exists(const std::string &rel) const; // links count, even dangling ones
    // The entries of a directory, sorted, joined by '|'.
    std::string list(const std::string &rel = "") const;
    // Every path below a directory, sorted, for before/after comparisons.
    std::vector<std::string> tree(const std::string &rel = "") const;
};
