// Swapping the shell out to XMS while a program runs, seen by the memory
// probe (MEM.COM) run as a child: the shell's block, the blocks around it
// and the extended memory in use; the failures that end the shell.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell_run.h"

namespace {

constexpr unsigned shell_psp = 0x0203; // the first program of a fresh machine
constexpr unsigned kept_paragraphs = 0xC9, whole_paragraphs = 0xC00;
constexpr unsigned pool_kb = 16384;

struct mcb_line {
    unsigned seg = 0, owner = 0, size = 0;
};

// One run of the probe: its blocks, and the free extended memory (-1 without XMS).
struct probe_report {
    std::vector<mcb_line> blocks;
    long xms_free_kb = -1;

    // The blocks of owner, in chain order.
    std::vector<mcb_line> owned_by(unsigned owner) const
    {
        std::vector<mcb_line> out;
        for (const mcb_line &b : blocks)
            if (b.owner == owner) out.push_back(b);
        return out;
    }
};

// The probe's reports in the shell's output, in order.
std::vector<probe_report> reports(const std::string &out)
{
    std::vector<probe_report> found;
    size_t at = 0;
    while ((at = out.find("MCB   TYPE OWNER SIZE  NAME", at)) != std::string::npos) {
        probe_report r;
        size_t end = out.find("XMS ", at);
        for (size_t line = out.find('\n', at) + 1; line < end; line = out.find('\n', line) + 1) {
            mcb_line b;
            char type;
            if (std::sscanf(out.c_str() + line, "%x %c %x %x", &b.seg, &type, &b.owner, &b.size) == 4)
                r.blocks.push_back(b);
        }
        unsigned free_kb = 0;
        if (end != std::string::npos && std::sscanf(out.c_str() + end, "XMS FREE %u", &free_kb) == 1)
            r.xms_free_kb = long(free_kb);
        found.push_back(r);
        at = end == std::string::npos ? out.size() : end;
    }
    return found;
}

unsigned psp_of_resident(const std::string &out)
{
    unsigned psp = 0;
    size_t at = out.find("resident ");
    if (at != std::string::npos) std::sscanf(out.c_str() + at, "resident %x", &psp);
    return psp;
}

struct swap_run : ::testing::Test {
    shell_drive drive;
    void SetUp() override
    {
        std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_mem", drive.root + "/MEM.COM");
        std::filesystem::create_symlink(std::string(TALMORA_TEST_BIN_DIR) + "/probe_tsr", drive.root + "/TSR.COM");
        std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/command", drive.root + "/COMMAND.COM");
    }
};

TEST_F(swap_run, the_shell_keeps_only_its_resident_part_while_a_program_runs)
{
    // CALL /N runs the probe unswapped, so it sees the whole shell too; the
    // inner shell swaps itself out into an EMB of its own and frees it at its end
    shell_result r = run_shell(drive, {}, "MEM\nCALL /N MEM\nCOMMAND /C MEM\nMEM\n");
    std::vector<probe_report> runs = reports(r.out);
    ASSERT_EQ(runs.size(), 4u) << r.out;
    std::vector<mcb_line> shell = runs[0].owned_by(shell_psp);
    ASSERT_FALSE(shell.empty()) << r.out;
    EXPECT_EQ(shell[0].seg + 1, shell_psp);
    EXPECT_EQ(shell[0].size, kept_paragraphs) << "only the PSP and the resident area stay";
    EXPECT_GT(runs[0].xms_free_kb, long(pool_kb) - 100);
    EXPECT_LT(runs[0].xms_free_kb, long(pool_kb)) << "the shell's block waits in XMS";
    std::vector<mcb_line> unswapped = runs[1].owned_by(shell_psp);
    ASSERT_EQ(unswapped.size(), 2u) << r.out;
    EXPECT_EQ(unswapped[0].size, kept_paragraphs);
    EXPECT_EQ(unswapped[1].size, whole_paragraphs) << "unswapped, the shell is whole (back from the first run)";
    EXPECT_LT(runs[2].xms_free_kb, runs[0].xms_free_kb) << "the inner shell's EMB";
    EXPECT_EQ(runs[3].xms_free_kb, runs[0].xms_free_kb) << "the inner shell freed its EMB";
    EXPECT_EQ(r.err, "");
}

TEST_F(swap_run, a_resident_program_lands_above_the_resident_part)
{
    shell_result r = run_shell(
        drive, {}, "ALIAS X=ECHO alias kept\nSET V=value kept\nTSR\nCALL /N MEM\nMEM\nX\nECHO %V%\nHISTORY\n");
    std::vector<probe_report> runs = reports(r.out);
    ASSERT_EQ(runs.size(), 2u) << r.out;
    unsigned tsr = psp_of_resident(r.out);
    std::vector<mcb_line> shell = runs[0].owned_by(shell_psp);
    ASSERT_EQ(shell.size(), 2u) << r.out;
    EXPECT_EQ(shell[0].size, kept_paragraphs);
    // the probe's own environment and PSP come first in its block pair, right behind the kept part
    std::vector<mcb_line> resident = runs[0].owned_by(tsr);
    ASSERT_FALSE(resident.empty()) << r.out;
    EXPECT_EQ(resident[0].seg, shell[0].seg + kept_paragraphs + 1) << r.out;
    // the shell's block came back above the resident program, at a new place
    EXPECT_EQ(shell[1].size, whole_paragraphs);
    EXPECT_GT(shell[1].seg, tsr) << r.out;
    EXPECT_EQ(runs[1].owned_by(tsr).size(), resident.size()) << "the resident program stays";
    EXPECT_NE(r.out.find("\r\nalias kept\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\r\nvalue kept\r\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("0003=TSR\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST_F(swap_run, without_xms_or_with_a_failed_copy_out_the_program_runs_unswapped)
{
    const struct {
        const char *what;
        std::map<std::string, std::string> env;
        unsigned first, second; // the shell's first block during each run
        bool xms;
    } cases[] = {
        {"no XMS driver", {{"TALMORA_XMS", "0"}}, whole_paragraphs, whole_paragraphs, false},
        // the strings' move is the first; the second copies the shell out
        {"the first copy out fails", {{"TALMORA_FAULT", "xmsmove:2:EIO"}}, whole_paragraphs, kept_paragraphs, true},
    };
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, {}, "MEM\nMEM\nECHO still here\n", c.env);
        std::vector<probe_report> runs = reports(r.out);
        ASSERT_EQ(runs.size(), 2u) << c.what << ": " << r.out;
        EXPECT_EQ(runs[0].owned_by(shell_psp)[0].size, c.first) << c.what;
        EXPECT_EQ(runs[1].owned_by(shell_psp)[0].size, c.second) << c.what;
        EXPECT_EQ(runs[0].xms_free_kb >= 0, c.xms) << c.what;
        EXPECT_NE(r.out.find("\r\nstill here\r\n"), std::string::npos) << c.what << ": " << r.out;
        EXPECT_EQ(r.code, 0) << c.what;
    }
}

TEST_F(swap_run, a_shell_that_cannot_come_back_ends_with_code_255)
{
    const std::string halt = "\r\n\aCannot terminate permanent Veskard instance\r\n"
                             "System halted ... reboot or power off now";
    const struct {
        const char *what;
        std::vector<std::string> args;
        std::string input;
        std::map<std::string, std::string> env;
        std::string text;
    } cases[] = {
        {"a resident program took all memory", {}, "TSR FFFF\nECHO never\n", {}, "Memory allocation error"},
        {"the copy back fails", {}, "MEM\nECHO never\n", {{"TALMORA_FAULT", "xmsmove:3:EIO"}}, "XMS copy error"},
        // a permanent shell cannot end: the machine halts
        {"the copy back fails in a permanent shell",
         {"/P"},
         "MEM\nECHO never\n",
         {{"TALMORA_FAULT", "xmsmove:3:EIO"}},
         "XMS copy error" + halt},
    };
    drive.write("AUTOEXEC.BAT", "@ECHO OFF\r\n");
    for (const auto &c : cases) {
        shell_result r = run_shell(drive, c.args, c.input, c.env);
        std::string tail = "\r\n\nVeskard: XMSSwap-In: " + c.text;
        EXPECT_EQ(r.code, 255) << c.what;
        ASSERT_GE(r.out.size(), tail.size()) << c.what << ": " << r.out;
        EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.what;
        EXPECT_EQ(r.out.find("never\r\n"), std::string::npos) << c.what;
    }
}

} // namespace
