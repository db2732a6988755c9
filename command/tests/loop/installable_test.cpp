// Installable commands through a resident handler on int 2Fh: taken,
// renamed, and a handler that breaks the shell's buffer.
#include <gtest/gtest.h>

#include <cstring>

#include "fatal_jump.h"
#include "input_loop.h"
#include "loop_fixture.h"
#include "talmora/dos.h"
#include "talmora/installable_command.h"
#include "talmora/memory.h"

namespace {

// Plays a resident handler on int 2Fh that answers the shell's offers of a command, and checks
// what the shell does with each answer. The shell first asks with AX=AE00h whether the handler
// wants the command, and if so calls again with AE01h to have it run or renamed. The act variable
// picks the behaviour for both calls, while asked and offered_line record the offers. Some tests
// call installable_command_check directly; others go through dispatch_command to see what runs in
// the end.
enum class handler_act { claim_and_run, claim_and_rename, rename_chain, break_guard, break_capacity, ignore };

handler_act act = handler_act::ignore;
int asked = 0;
std::string offered_line;
int renames_before_echo = 0; // rename_chain: to ZZZ this many times, then to ECHO

void rename_to(const dos::regs &r, const char *name, const char *line)
{
    size_t name_len = std::strlen(name), line_len = std::strlen(line);
    mem::poke8(mem::make_far(r.ds, r.si), uint8_t(name_len));
    // DS:SI points at the name's length byte, not at the start of the buffer, so the offset of the
    // name is taken relative to that byte.
    mem::write_bytes(
        mem::make_far(r.ds, uint16_t(r.si + installable_command::name_at - installable_command::name_length_at)), name,
        name_len);
    mem::poke8(mem::make_far(r.ds, uint16_t(r.bx + installable_command::line_length_at)), uint8_t(line_len));
    mem::write_bytes(mem::make_far(r.ds, uint16_t(r.bx + installable_command::line_at)), line, line_len);
    // The carriage return ends the line but is not counted in its length.
    mem::poke8(mem::make_far(r.ds, uint16_t(r.bx + installable_command::line_at + line_len)), '\r');
}

void multiplex(dos::regs &r)
{
    if (r.ax == 0xAE00) {
        asked++;
        uint8_t length = mem::peek8(mem::make_far(r.ds, uint16_t(r.bx + installable_command::line_length_at)));
        // One byte more than the length, so that the closing carriage return can be checked as
        // well.
        uint8_t *text = mem::at(mem::make_far(r.ds, uint16_t(r.bx + installable_command::line_at)), length + 1u);
        offered_line.assign(reinterpret_cast<const char *>(text), length);
        EXPECT_EQ(text[length], '\r');
        // CX holds the negated length: the 7 characters of "FOO bar" give FFF9h.
        EXPECT_EQ(r.cx, uint16_t(-int(length)));
        if (act != handler_act::ignore) r.ax = 0xAEFF;
        return;
    }
    if (r.ax != 0xAE01) return;
    mem::far_ptr name_length = mem::make_far(r.ds, r.si);
    switch (act) {
    // A name length of 0 tells the shell that the command has been run.
    case handler_act::claim_and_run: mem::poke8(name_length, 0); break;
    case handler_act::claim_and_rename: rename_to(r, "ECHO", "ECHO hi"); break;
    case handler_act::rename_chain:
        // Starting from 3, the handler gives ZZZ three times and ECHO on the fourth offer, which
        // is why the test below counts 4.
        if (renames_before_echo-- > 0)
            rename_to(r, "ZZZ", "ZZZ");
        else
            rename_to(r, "ECHO", "ECHO hi");
        break;
    case handler_act::break_guard:
        mem::poke8(mem::make_far(r.ds, uint16_t(r.bx + installable_command::guard_at)), 'x');
        break;
    case handler_act::break_capacity: mem::poke8(mem::make_far(r.ds, r.bx), 0x10); break;
    case handler_act::ignore: break;
    }
}

class installable_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        loop_root();
        saved = dos::get_vector(0x2F);
        dos::set_vector_native(0x2F, multiplex);
        // Only the counter is reset here; act keeps its last value, so each test that leaves this
        // handler installed sets it first.
        asked = 0;
    }
    void TearDown() override { dos::set_vector(0x2F, saved); }
    mem::far_ptr saved;
};

TEST_F(installable_test, nothing_installed_takes_nothing)
{
    // Puts back the vector from before SetUp, so multiplex is not asked.
    dos::set_vector(0x2F, saved);
    std::string name = "FOO", line = "FOO bar";
    EXPECT_EQ(installable_command_check(name, line), 0);
    EXPECT_EQ(name, "FOO");
    EXPECT_EQ(line, "FOO bar");
}

TEST_F(installable_test, a_handler_runs_or_renames_the_command)
{
    act = handler_act::claim_and_run;
    std::string name = "FOO", line = "FOO bar";
    EXPECT_EQ(installable_command_check(name, line), 1);
    EXPECT_EQ(offered_line, "FOO bar");

    act = handler_act::claim_and_rename;
    // The check changes both strings in place, so they are filled again before each call.
    name = "FOO";
    line = "FOO bar";
    EXPECT_EQ(installable_command_check(name, line), 2);
    EXPECT_EQ(name, "ECHO");
    EXPECT_EQ(line, "ECHO hi");

    // the dispatcher runs a renamed command as the internal one
    captured_output o = capture_output([] { dispatch_command("FOO bar"); });
    EXPECT_EQ(o.out, "hi\r\n");
    EXPECT_EQ(o.err, "");

    act = handler_act::claim_and_run;
    o = capture_output([] { dispatch_command("FOO bar"); });
    EXPECT_EQ(o.out + o.err, "") << "a command run by a handler is not run again";
}

// A renamed command is offered again until it is an internal one or nobody
// takes it, at most 32 times: then it runs under its last name.
TEST_F(installable_test, renamed_commands_are_offered_again_up_to_32_times)
{
    act = handler_act::rename_chain;
    renames_before_echo = 3;
    captured_output o = capture_output([] { dispatch_command("FOO bar"); });
    EXPECT_EQ(o.out, "hi\r\n");
    EXPECT_EQ(asked, 4);

    asked = 0;
    renames_before_echo = 1000;
    capture_output([] { dispatch_command("FOO bar"); });
    // The handler would go on renaming 1000 times, so the stop comes from the dispatcher's own
    // bound.
    EXPECT_EQ(asked, 32);
}

TEST_F(installable_test, a_broken_buffer_is_fatal)
{
    for (handler_act broken : {handler_act::break_guard, handler_act::break_capacity}) {
        act = broken;
        std::string name = "FOO", line = "FOO";
        try {
            installable_command_check(name, line);
            // Reached only if the check returns normally; a damaged buffer must leave it by the
            // exception instead.
            ADD_FAILURE() << "no fatal jump";
        } catch (const fatal_jump &f) {
            EXPECT_EQ(f.code, 5);
        }
    }
}

TEST_F(installable_test, lines_that_would_reach_the_guard_are_not_offered)
{
    act = handler_act::claim_and_run;
    std::string name = "FOO", line = "FOO " + std::string(250, 'x'); // 254 characters
    EXPECT_EQ(installable_command_check(name, line), 1);
    EXPECT_EQ(asked, 1);
    name = "FOO";
    line = "FOO " + std::string(251, 'x'); // 255: its CR would be the guard byte
    EXPECT_EQ(installable_command_check(name, line), 0);
    // Still 1 from the first line: the longer one was turned away before the handler was asked.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(line.size(), 255u);
}

} // namespace
