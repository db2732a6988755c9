// A fresh temporary host directory mapped to C: (with optional drive words),
// the machine's drive table rebuilt from it, and host-side helpers.
#pragma once
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "fs.h"
#include "scratch_dir.h"

struct scratch_drive : scratch_dir {
    explicit scratch_drive(const std::string &words = "", const std::string &more = "") : scratch_dir("talmora-fs")
    {
        std::string drives = "C=" + root + (words.empty() ? "" : "," + words);
        if (!more.empty()) drives += ";" + more;
        setenv("TALMORA_DRIVES", drives.c_str(), 1);
        EXPECT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    }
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
