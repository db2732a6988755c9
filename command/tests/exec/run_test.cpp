// run_program and the exit code: what the shell puts aside around a
// program (strings block, vectors, CMDLINE, the strings behind the
// environment) and the ERRORLEVEL rules.
#include <gtest/gtest.h>

#include "country_info.h"
#include "environment.h"
#include "exec_fixture.h"
#include "loop_state.h"
#include "program_exec.h"
#include "resident.h"
#include "strings_resource.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

// Runs small host shell scripts under .COM names through run_program or exec_program and checks
// the shell's global state afterwards. The suite setup creates the scripts and enlarges the
// environment once, while SetUp resets the globals before each test, because the tests change
// them. The environment and the interrupt vectors are not reset there, so a test that alters them
// for a check puts them back itself or leaves a state the others can work with.
class run_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        exec_root();
        ASSERT_EQ(env_grow(0, 2048), 0);
        put_file("R/OK.COM", "#!/bin/sh\nexit 0\n");
        put_file("R/FOUR.COM", "#!/bin/sh\nexit 4\n");
        put_file("R/MARK.COM", "#!/bin/sh\ntouch R/RAN\n");
        // The script sends itself an interrupt signal, which the shell should see as a program
        // ended by Ctrl-C.
        put_file("R/CTRLC.COM", "#!/bin/sh\nkill -INT $$\nsleep 30\n");
    }
    void SetUp() override
    {
        ctrl_c_count = 0;
        exit_report = 0;
        keep_messages = 0;
        may_terminate = 1;
    }
};

// Where the count word behind the environment's variables lies.
mem::far_ptr trailing_count_at()
{
    uint16_t env = env_current();
    unsigned i = 0;
    while (mem::peek8(mem::make_far(env, uint16_t(i))) || mem::peek8(mem::make_far(env, uint16_t(i + 1)))) i++;
    // The loop stops at the first of two adjacent NULs, and the count follows the second. After
    // "A=1" that is i = 3 and a count at 5; with no variables it is 0 and 2.
    return mem::make_far(env, uint16_t(i + 2));
}

TEST_F(run_test, the_strings_block_goes_unless_msg)
{
    for (uint8_t keep : {0, 1}) {
        keep_messages = keep;
        // Loaded anew in each round, because the round without keep_messages ends with the block
        // gone.
        uint16_t loaded = strings_load();
        ASSERT_NE(loaded, 0);
        run_program("R\\OK", "");
        EXPECT_EQ(strings_segment, keep ? loaded : 0) << int(keep);
        EXPECT_EQ(exit_reason, reason_normal);
    }
}

TEST_F(run_test, ctrl_c_only_counts_again_after_a_program)
{
    dos::set_vector_native(0x23, count_ctrl_c);
    run_program("R\\OK", "");
    dos::regs r;
    // Interrupt 23h is DOS's Ctrl-C. The handler must still be the counting one after the program,
    // and it returns with carry, bit 0 of the flags, clear.
    ASSERT_TRUE(machine::call_interrupt(0x23, r));
    EXPECT_EQ(ctrl_c_count, 1) << "the shell's Ctrl-C would end the shell";
    EXPECT_EQ(r.flags & 1, 0);
}

TEST_F(run_test, the_country_record_is_read_again_after_a_program)
{
    nls_ensure();
    // Without a loaded record first, the null pointer after the program would prove nothing.
    ASSERT_NE(country_loaded, nullptr);
    run_program("R\\OK", "");
    EXPECT_EQ(country_loaded, nullptr);
}

TEST_F(run_test, a_permanent_shell_hooks_int_2e_only_when_it_leads_to_an_iret)
{
    mem::far_ptr machine_iret = dos::get_vector(0x2E);
    // CFh is the IRET opcode, the condition for hooking the vector.
    ASSERT_EQ(mem::peek8(machine_iret), 0xCF);
    run_program("R\\OK", ""); // a shell that may end leaves it
    EXPECT_EQ(dos::get_vector(0x2E).off, machine_iret.off);
    EXPECT_EQ(dos::get_vector(0x2E).seg, machine_iret.seg);

    // From here the shell is permanent, and the hooked handler answers with FFFFh in AX.
    may_terminate = 0;
    run_program("R\\OK", "");
    dos::regs r;
    r.ax = 0x1234;
    ASSERT_TRUE(machine::call_interrupt(0x2E, r));
    EXPECT_EQ(r.ax, 0xFFFF);

    // something else on int 2Eh is left alone
    dos::set_vector(0x2E, mem::make_far(0x1234, 0x0010));
    run_program("R\\OK", "");
    EXPECT_EQ(dos::get_vector(0x2E).seg, 0x1234);
    // The vector outlives this test, so the machine's own handler is put back.
    dos::set_vector(0x2E, machine_iret);
}

TEST_F(run_test, no_room_for_cmdline_runs_nothing)
{
    std::string tail = " " + std::string(130, 'a');
    uint32_t free = env_free_bytes(0);
    // The subtraction below is unsigned and would wrap with fewer than 100 bytes free.
    ASSERT_GT(free, 100u);
    // leave room for less than CMDLINE needs
    ASSERT_EQ(env_set(0, "FILL", std::string(free - 100, 'f').c_str()), 3);
    captured_output c = capture_output([&] { run_program("R\\MARK", tail.c_str()); });
    // FILL takes 5 + (free - 100) + 1 bytes and leaves 94, less than the tail's 131 characters
    // alone.
    EXPECT_EQ(c.err, "Environment variable CMDLINE cannot be set.\r\nOut of environment space?\r\n");
    EXPECT_FALSE(file_exists("R/RAN"));
    ASSERT_EQ(env_set(0, "FILL", nullptr), 1);
    // The same call now succeeds, which shows that only the missing room stopped the first one.
    c = capture_output([&] { run_program("R\\MARK", tail.c_str()); });
    EXPECT_EQ(c.err, "");
    EXPECT_TRUE(file_exists("R/RAN"));
    std::string value;
    EXPECT_FALSE(env_get("CMDLINE", value)) << "CMDLINE is deleted after the program";
}

TEST_F(run_test, the_strings_behind_the_environment_are_dropped_after_a_program)
{
    mem::far_ptr at = trailing_count_at();
    mem::poke16(at, 1);
    // The 12 bytes are the 11 characters of the name and its NUL.
    mem::write_bytes(mem::make_far(at.seg, uint16_t(at.off + 2)), "C:\\EXEC.COM", 12);
    run_program("R\\OK", "");
    // The place is looked up again rather than reused, as it depends on where the variables end.
    EXPECT_EQ(mem::peek16(trailing_count_at()), 0);
}

TEST_F(run_test, errorlevel_rules)
{
    struct {
        const char *program;
        uint16_t count_before;
        uint16_t errorlevel;
        int16_t reason;
        uint16_t count_after;
    } cases[] = {
        {"C:\\R\\FOUR.COM", 0, 4, reason_normal, 0},        {"C:\\R\\OK.COM", 0, 0, reason_normal, 0},
        {"C:\\R\\OK.COM", 2, 95, reason_normal, 2}, // a Ctrl-C still pending: the success is not believed
        {"C:\\R\\FOUR.COM", 1, 4, reason_normal, 1},        {"C:\\R\\CTRLC.COM", 0, 95, reason_break, 1},
        {"C:\\R\\NOSUCH.COM", 0, 2, reason_exec_failed, 0},
    };
    for (const auto &k : cases) {
        ctrl_c_count = k.count_before;
        // The exit code rules are tested directly on exec_program's result, without the steps
        // run_program adds. A pending Ctrl-C turns exit code 0 into 95 but leaves 4 alone, and the
        // count is not cleared.
        fetch_exit_code(exec_program(k.program, "", 0));
        EXPECT_EQ(errorlevel, k.errorlevel) << k.program << " " << k.count_before;
        EXPECT_EQ(exit_reason, k.reason) << k.program;
        EXPECT_EQ(ctrl_c_count, k.count_after) << k.program;
    }
}

TEST_F(run_test, the_z_report_names_every_reason)
{
    exit_report = 1;
    errorlevel = 7;
    struct {
        int16_t reason;
        const char *text;
    } cases[] = {
        {0, "7, reason: 0 (terminated normally)"},          {1, "7, reason: 1 (terminated by ^Break)"},
        {2, "7, reason: 2 (terminated by critical error)"}, {3, "7, reason: 3 (gone resident)"},
        {-1, "7, reason: 65535 (DOS API error)"},           {4, "7, reason: 4 (Unknown)"},
    };
    for (const auto &k : cases) {
        // The reason is signed but printed as an unsigned 16-bit number, so -1 appears as 65535. A
        // value outside the known ones, such as 4, is reported as Unknown.
        exit_reason = k.reason;
        captured_output c = capture_output(report_exit_code);
        EXPECT_EQ(c.out, std::string("Exit code (ERRORLEVEL): ") + k.text + "\r\n");
    }
    exit_report = 0;
    EXPECT_EQ(capture_output(report_exit_code).out, "");
}

} // namespace
