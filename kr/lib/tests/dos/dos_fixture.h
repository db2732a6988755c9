// A program on a fresh machine, as the start-up leaves it: its block shrunk
// to the PSP and a nominal image, a scratch C: with long names on or off,
// an environment block of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dos_layer.h"
#include "kr_program.h"
#include "fs/fs.h"
#include "machine_state.h"
#include "scratch_dir.h"
#include "setup_block.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/psp.h"

inline void start_program(uint16_t conventional_kb = 640)
{
    ASSERT_TRUE(start_kr_block(conventional_kb));
    env_segment = 0;
    path_value = nullptr;
}

// The environment block of the program: NAME=value strings.
inline void set_environment(std::initializer_list<const char *> strings)
{
    std::string block;
    for (const char *s : strings) block += std::string(s) + '\0';
    block += '\0';
    uint16_t seg = 0, largest = 0;
    ASSERT_EQ(dos::alloc(uint16_t(block.size() / 16 + 1), seg, largest), 0);
    mem::write_bytes(mem::make_far(seg, 0), block.data(), block.size());
    env_segment = seg;
    psp::set_env(psp_segment, seg);
}

// C: on a scratch directory, with long names on or off, as the current drive.
inline void use_scratch_c(const std::string &root, bool lfn)
{
    const std::string drives = "C=" + root + (lfn ? "" : ",nolfn");
    setenv("TALMORA_DRIVES", drives.c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    ASSERT_EQ(dos::chdir("C:\\"), 0);
    long_names_active = lfn ? 0x71 : 0;
    dos_version = 7;
}

// Each test with long names on and off on C:.
struct dos_layer : testing::TestWithParam<bool> {
    scratch_dir c{"kr-dos"};
    setup_block block;
    report_hooks shown_by_default = reports; // tests replace hooks; each test starts from these
    bool lfn() const { return GetParam(); }
    void SetUp() override
    {
        start_program();
        use_scratch_c(c.root, lfn());
        setup_defaults(block);
        setup = &block;
        init_handle_flags();
        confirm_flags = 0;
        kr_errno = last_dos_error = 0;
    }
    void TearDown() override
    {
        long_names_active = 0;
        reports = shown_by_default;
        config_directory[0] = 0;
    }
};

inline std::string lfn_name(const testing::TestParamInfo<bool> &info)
{
    return info.param ? "long_names" : "no_long_names";
}
