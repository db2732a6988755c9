// Programs started from Linux get a fresh machine: the default chain, a PSP
// with the command tail, and an environment block built from the host's.
#include <gtest/gtest.h>

#include "probe_run.h"

namespace {

using fresh_machine = probe::drive;

TEST_F(fresh_machine, default_chain_has_the_program_and_upper_memory_link)
{
    std::string out;
    ASSERT_EQ(run("MEM.EXE", {}, out), 0) << out;
    // Sizes are in hex paragraphs and each block has a one-paragraph header, so the next one
    // starts at segment + size + 1: 0213 + 9DEB + 1 is 9FFF. The program's two blocks carry its
    // PSP, 0203, as owner.
    EXPECT_EQ(out,
              "PSP 0203\n"
              "MCB   TYPE OWNER SIZE  NAME\n"
              "0100  M    0008  00FF  SD\n"
              "0200  M    0203  0001  MEM\n"
              "0202  M    0203  0010  MEM\n"
              "0213  M    0000  9DEB  \n"
              "9FFF  Z    0008  2800  SC\n"
              "STRATEGY 0000 LINK 0\n"
              "XMS FREE 16384 KB LARGEST 16384 KB\n");
}

TEST_F(fresh_machine, environment_block_hides_settings_and_host_path)
{
    std::string out;
    ASSERT_EQ(run("PSP.EXE", {"one", "two three", ""}, out,
                  {"HOME=/home/u", "PATH=/usr/bin:/bin", "TALMORA_PATH=C:\\TALM\\BIN;C:\\BIN", "TALMORA_UMB=none",
                   "Lower=case"}),
              0)
        << out;
    // The tail starts with a blank, and words that are empty or hold a blank are put in quotes so
    // their bounds survive.
    EXPECT_NE(out.find("TAIL [ one \"two three\" \"\"]\nCR yes\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  HOME=/home/u\n  Lower=case\n  PATH=C:\\TALM\\BIN;C:\\BIN\nSTRINGS 1\n"), std::string::npos)
        << out;
    // This also covers TALMORA_DRIVES, which the fixture's run adds to the variables.
    EXPECT_EQ(out.find("TALMORA"), std::string::npos) << out;
    EXPECT_EQ(out.find("/usr/bin"), std::string::npos) << out;
}

TEST_F(fresh_machine, empty_environment_is_two_nuls_and_the_name)
{
    std::string out;
    ASSERT_EQ(run("PSP.EXE", {}, out), 0) << out;
    // Two NULs, a two-byte count and the 11 bytes of the name with its NUL make 15 bytes, which
    // fit one paragraph. Its header is at 0200, so the block itself is at 0201.
    EXPECT_NE(out.find("TAIL []\nCR yes\nENV 0201\nSTRINGS 1\nNAME C:\\PSP.EXE\nPROGRAM C:\\PSP.EXE\n"),
              std::string::npos)
        << out;
}

TEST_F(fresh_machine, program_outside_the_drives_is_named_on_z)
{
    std::string out;
    // Calls probe::run directly, because the fixture's run would start the program through its
    // link on C:. Only the start of the shortened name is compared.
    ASSERT_EQ(probe::run({"TALMORA_DRIVES=C=" + root}, {probe::bin("probe_psp")}, out), 0) << out;
    EXPECT_NE(out.find("PROGRAM Z:\\PROBE_~"), std::string::npos) << out;
}

// Each case breaks one rule: the second UMB setting overlaps from D000 to D7FF, the third lies in
// conventional memory, and February has no 30th. The message must repeat the setting as it was
// given.
TEST_F(fresh_machine, bad_settings_are_refused_with_a_reason)
{
    struct bad_case {
        const char *setting;
        const char *reason;
    } cases[] = {
        {"TALMORA_MEMORY=1024", "TALMORA_MEMORY=1024: conventional memory must be 64 to 640"},
        {"TALMORA_MEMORY=lots", "TALMORA_MEMORY=lots"},
        {"TALMORA_UMB=D000-C800", "TALMORA_UMB=D000-C800: expected"},
        {"TALMORA_UMB=C800-D7FF,D000-DFFF", "TALMORA_UMB=C800-D7FF,D000-DFFF: expected"},
        {"TALMORA_UMB=9000-9FFF", "TALMORA_UMB=9000-9FFF: expected"},
        {"TALMORA_CLOCK=2024-02-30", "TALMORA_CLOCK=2024-02-30: expected"},
        {"TALMORA_CLOCK=yesterday", "TALMORA_CLOCK=yesterday: expected"},
        {"TALMORA_SCREEN=80x10", "TALMORA_SCREEN=80x10: expected COLUMNSxROWS"},
        {"TALMORA_XMS=-1", "TALMORA_XMS=-1: extended memory must be"},
    };
    for (const bad_case &c : cases) {
        SCOPED_TRACE(c.setting);
        std::string out;
        EXPECT_NE(run("MEM.EXE", {}, out, {c.setting}), 0);
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
    }
}

TEST_F(fresh_machine, an_environment_too_large_for_dos_is_refused)
{
    std::string out;
    // The one string takes 40004 characters, well over the limit by itself.
    EXPECT_NE(run("MEM.EXE", {}, out, {"BIG=" + std::string(40000, 'x')}), 0);
    EXPECT_NE(out.find("more than the 32768"), std::string::npos) << out;
}

TEST_F(fresh_machine, screen_size_without_a_terminal_or_from_the_setting)
{
    std::string out;
    // The probe's output goes to a file, so there is no terminal to ask and the size falls back to
    // 80x25.
    ASSERT_EQ(run("EXEC.EXE", {"screen"}, out), 0) << out;
    EXPECT_EQ(out, "SCREEN 80x25\n");
    ASSERT_EQ(run("EXEC.EXE", {"screen"}, out, {"TALMORA_SCREEN=132x43"}), 0) << out;
    EXPECT_EQ(out, "SCREEN 132x43\n");
}

TEST_F(fresh_machine, settings_shape_the_chain)
{
    std::string out;
    ASSERT_EQ(run("MEM.EXE", {}, out, {"TALMORA_MEMORY=256", "TALMORA_UMB=none"}), 0);
    // 256 KB end at segment 4000, and 0213 + 3DEC + 1 is 4000. With no upper memory this free
    // block is the last, so it is marked Z and no SC block follows.
    EXPECT_NE(out.find("0213  Z    0000  3DEC  \n"), std::string::npos) << out;
}

} // namespace
