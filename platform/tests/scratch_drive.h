// A fresh temporary host directory mapped to C: (with optional drive words),
// the machine's drive table rebuilt from it, and host-side helpers.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "fs.h"

struct scratch_drive {
    std::string root;

    explicit scratch_drive(const std::string &words = "", const std::string &more = "")
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/talmora-fs-XXXXXX";
        char *made = mkdtemp(templ.data());
        EXPECT_NE(made, nullptr);
        root = templ;
        std::string drives = "C=" + root + (words.empty() ? "" : "," + words);
        if (!more.empty()) drives += ";" + more;
        setenv("TALMORA_DRIVES", drives.c_str(), 1);
        EXPECT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    }
    ~scratch_drive()
    {
        std::string cmd = "chmod -R u+w '" + root + "' 2>/dev/null; rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) {}
    }

    std::string host(const std::string &rel) const { return root + "/" + rel; }

    void mkdirs(const std::string &rel) const
    {
        std::string cmd = "mkdir -p '" + host(rel) + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void put(const std::string &rel, const std::string &bytes) const
    {
        std::ofstream(host(rel), std::ios::binary) << bytes;
    }
    std::string get(const std::string &rel) const
    {
        std::ifstream in(host(rel), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string &rel) const
    {
        struct stat st;
        return lstat(host(rel).c_str(), &st) == 0;
    }
    // Every entry of a host directory, sorted, joined by '|'.
    std::string list(const std::string &rel = "") const;
};

// Runs each test with long names on and off on C:.
class drive_test : public ::testing::TestWithParam<bool> {
protected:
    bool lfn() const { return GetParam(); }
    std::string words() const { return lfn() ? "" : "nolfn"; }
};

inline std::string lfn_name(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "long_names" : "no_long_names";
}
