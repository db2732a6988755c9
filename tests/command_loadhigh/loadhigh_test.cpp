// LOADHIGH and LOADFIX as a user types them: MEM.COM (the memory probe)
// prints its PSP and the MCB chain it sees, so each run shows where the
// program landed, what the shell held meanwhile, and that nothing is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

// The probe's report of each run in the shell's output, split at its "PSP " lines.
std::vector<std::string> reports(const std::string &out)
{
    std::vector<std::string> found;
    for (size_t at = out.find("PSP "); at != std::string::npos;) {
        size_t end = out.find("\nC:\\>", at);
        found.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = out.find("PSP ", end == std::string::npos ? out.size() : end);
    }
    return found;
}

unsigned psp_of(const std::string &report)
{
    unsigned psp = 0;
    std::sscanf(report.c_str(), "PSP %x", &psp);
    return psp;
}

struct loadhigh_run : ::testing::Test {
    shell_drive drive;
    void SetUp() override
    {
        std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_mem", drive.root + "/MEM.COM");
    }
};

TEST_F(loadhigh_run, where_programs_land_on_the_default_machine)
{
    shell_result r = run_shell(drive, {},
                               "MEM\nLH MEM\nLH /L:1 MEM\nLOADHIGH /L:2 MEM\nLH /L:1,20000 /S MEM\nLOADFIX MEM\n"
                               "LH /L:9 MEM\nLH /S MEM\nLOADFIX /X MEM\nMEM\n");
    std::vector<std::string> runs = reports(r.out);
    ASSERT_EQ(runs.size(), 8u) << r.out;
    EXPECT_LT(psp_of(runs[0]), 0xA000u);
    EXPECT_GE(psp_of(runs[1]), 0xC800u) << "upper memory first";
    EXPECT_GE(psp_of(runs[2]), 0xC800u);
    EXPECT_LT(psp_of(runs[2]), 0xD800u) << "region 1";
    EXPECT_GE(psp_of(runs[3]), 0xE000u) << "region 2";
    // /S: region 1's block cut to 1,250 paragraphs, the rest held by the shell
    EXPECT_GE(psp_of(runs[4]), 0xC800u);
    EXPECT_NE(runs[4].find("CCE3  M    "), std::string::npos) << runs[4];
    EXPECT_NE(runs[4].find("0B1C  COMMAND"), std::string::npos) << runs[4];
    EXPECT_GE(psp_of(runs[5]), 0x1000u) << "above 64 KB";
    EXPECT_LT(psp_of(runs[5]), 0xA000u);
    EXPECT_LT(psp_of(runs[6]), 0xA000u) << "no region left but conventional memory";
    EXPECT_EQ(runs[7], runs[0]) << "blocks left over, or the strategy or link changed";
    EXPECT_EQ(r.err, "Invalid memory region #9 ignored.\r\nSyntax error.\r\nInvalid switch. - /X\r\n");
}

TEST_F(loadhigh_run, a_minimum_larger_than_the_region_loads_low)
{
    shell_result r = run_shell(drive, {}, "LH /L:1,20000 MEM\nLH /L:1 MEM\nMEM\n",
                               {{"TALMORA_UMB", "C800-C9FF,E000-EFFF"}}); // region 1: 8 KB
    std::vector<std::string> runs = reports(r.out);
    ASSERT_EQ(runs.size(), 3u) << r.out;
    EXPECT_LT(psp_of(runs[0]), 0xA000u) << runs[0];
    EXPECT_GE(psp_of(runs[1]), 0xC800u);
    EXPECT_LT(psp_of(runs[1]), 0xCA00u);
    EXPECT_EQ(r.err, "");
}

} // namespace
