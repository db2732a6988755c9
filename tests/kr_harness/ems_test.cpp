// Expanded memory as a user meets it: one program of a shell's batch file
// stores text in a handle and ends without releasing it; the next program
// of the same machine finds the text there, releases the handle, and the
// pages are free again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "shell_run.h"
#include "kr_harness_run.h"

namespace {

struct ems_drive : testing::Test {
    shell_drive d;
    void SetUp() override
    {
        std::filesystem::create_symlink(test_bin("kr_harness"), d.root + "/KRH.EXE");
        d.write("RUN.BAT", "@echo off\r\nKRH ems put left-behind\r\nKRH ems get 1 free 1\r\n");
    }
};

TEST_F(ems_drive, a_handle_outlives_the_program_that_allocated_it)
{
    shell_result r = run_shell(d, c_args("RUN.BAT"), "", {{"TALMORA_EMS", "8"}, {"TALMORA_CONSOLE", "headless"}});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EMS 1 STATUS1 0 VERSION 40 PAGES 8\r\nPUT 0 HANDLE 1 STATUS 00\r\nPAGES 7\r\n"
                         "EMS 1 STATUS1 0 VERSION 40 PAGES 7\r\nGET 0 STATUS 00 [left-behind]\r\n"
                         "FREE 0 STATUS 00\r\nPAGES 8\r\n"),
              std::string::npos)
        << r.out << r.err;
}

TEST_F(ems_drive, without_expanded_memory_nothing_is_stored)
{
    shell_result r = run_shell(d, c_args("RUN.BAT"), "", {{"TALMORA_EMS", "0"}, {"TALMORA_CONSOLE", "headless"}});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("EMS 0 STATUS1 0 VERSION 00 PAGES 0\r\nPUT -1 HANDLE 65535 STATUS FF\r\nPAGES 0\r\n"
                         "EMS 0 STATUS1 0 VERSION 00 PAGES 0\r\nGET -1 STATUS FF []\r\nFREE -1 STATUS FF\r\n"),
              std::string::npos)
        << r.out << r.err;
}

} // namespace
