// The Ctrl-Break check in its modes, and the bound of console output.
#include <gtest/gtest.h>

#include "input_loop.h"
#include "loop_fixture.h"
#include "loop_state.h"
#include "messages.h"

namespace {

// Drives the Ctrl-Break check with scripted keys in place of the keyboard, and checks the length
// limit of console text. The fixture swaps next_key and count_beep into prompt_hooks and puts the
// old hooks back afterwards. The check works on two shared values, ctrl_c_count and
// batch_cancel_all, which are cleared around each test.
std::string keys_to_read;
int next_key()
{
    if (keys_to_read.empty()) return -1;
    // Without the cast a character above 127 could turn negative and be taken for the -1 that
    // means no key.
    int k = (unsigned char)keys_to_read[0];
    keys_to_read.erase(0, 1);
    return k;
}
int beeps = 0;
void count_beep() { beeps++; }

class ctrl_break_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_root();
        saved = prompt_hooks;
        prompt_hooks.read_key = next_key;
        prompt_hooks.beep = count_beep;
        ctrl_c_count = 0;
        batch_cancel_all = 0;
        beeps = 0;
    }
    void TearDown() override
    {
        prompt_hooks = saved;
        ctrl_c_count = 0;
        batch_cancel_all = 0;
    }
    prompt_hook_table saved;
};

TEST_F(ctrl_break_test, commands_stop_once_per_break)
{
    for (break_check_mode mode : {break_check_command, break_check_for}) {
        EXPECT_EQ(check_ctrl_break(mode), 0);
        ctrl_c_count = 2;
        // Two pending breaks still stop just one command, as the count drops to 0 at once.
        EXPECT_EQ(check_ctrl_break(mode), 1);
        EXPECT_EQ(ctrl_c_count, 0);
        EXPECT_EQ(check_ctrl_break(mode), 0);
        // The cancel stays on through command checks, unlike the count.
        batch_cancel_all = 1;
        EXPECT_EQ(check_ctrl_break(mode), 1);
        EXPECT_EQ(check_ctrl_break(break_check_batch_end), 0) << "the end of the batch files clears the cancel";
        EXPECT_EQ(batch_cancel_all, 0);
    }
}

TEST_F(ctrl_break_test, batch_lines_ask)
{
    struct {
        // In "xzY" two keys are refused with a beep each before Y answers.
        const char *keys;
        int result, cancel_all, beeps;
    } cases[] = {
        {"n", 0, 0, 0}, {"\x1B", 0, 0, 0}, {"y", 1, 0, 0}, {"\r", 1, 0, 0}, {"xzY", 1, 0, 2}, // other keys beep
        {"a", 1, 1, 0}, {"\x03", 1, 1, 0}, {"", 1, 1, 0}, // no key will come: everything stops
    };
    for (const auto &c : cases) {
        keys_to_read = c.keys;
        batch_cancel_all = 0;
        beeps = 0;
        ctrl_c_count = 1;
        EXPECT_EQ(check_ctrl_break(break_check_batch_line), c.result) << c.keys;
        EXPECT_EQ(batch_cancel_all, c.cancel_all) << c.keys;
        EXPECT_EQ(beeps, c.beeps) << c.keys;
        EXPECT_EQ(ctrl_c_count, 0) << c.keys;
    }
    ctrl_c_count = 0;
    batch_cancel_all = 0;
    EXPECT_EQ(check_ctrl_break(break_check_batch_line), 0) << "nothing pending asks nothing";
}

TEST(console_text, stays_inside_its_buffer)
{
    loop_root();
    std::string long_name(2000, 'n');
    msg_arg arg = msg_arg_of(long_name);
    std::string text = console_text("Terminate batch job '%s' (Yes/No/All) ? ", &arg, 1);
    // The 21 characters before the name leave room for 490 of its 2000.
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text.compare(0, 21, "Terminate batch job '"), 0);
    // With no arguments passed, %s prints a question mark.
    EXPECT_EQ(console_text("short %s\n", &arg, 0), "short ?\n");
}

} // namespace
