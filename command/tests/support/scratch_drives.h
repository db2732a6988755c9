// Scratch drives for the file-service tests: C: with long names, D: without,
// each a fresh host directory, mapped before the first DOS call of the process.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

struct scratch_drives {
    std::string c, d; // host directories of C: and D:
};

// Made on first use; removed when the process ends.
const scratch_drives &drives();

// Writes a host file under a drive's directory (relative path with '/').
void host_write(const std::string &root, const std::string &rel, const std::string &text);
std::string host_read(const std::string &root, const std::string &rel);
bool host_exists(const std::string &root, const std::string &rel);

// A fresh host directory below both drives' roots for one test, so the tests
// can share the drives; returns its name (as DOS sees it on both drives).
std::string fresh_dir(const char *stem);

// One of the four ways a test runs: on C: or D:, with the shell's long names
// on or off.
struct lfn_mode {
    char drive;
    uint8_t lfn;
};

std::string lfn_mode_name(const ::testing::TestParamInfo<lfn_mode> &info);

// The four modes, for INSTANTIATE_TEST_SUITE_P.
inline auto lfn_modes()
{
    return ::testing::Values(lfn_mode{'C', 1}, lfn_mode{'C', 0}, lfn_mode{'D', 1}, lfn_mode{'D', 0});
}

// A fresh directory on the mode's drive, with lfn_enabled set for the test.
class on_scratch_drive : public ::testing::TestWithParam<lfn_mode> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Long names work only where both the shell and the drive have them.
    bool long_names() const { return GetParam().lfn && GetParam().drive == 'C'; }
    std::string dos(const std::string &name) const { return dos_dir + "\\" + name; }
    std::string host(const std::string &name) const { return dir + "/" + name; }

    std::string root, dir, dos_dir;
};
