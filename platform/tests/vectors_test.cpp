// Vectors and native handlers: a handler answers wherever its address is
// put, and only in the process that set it.
#include <gtest/gtest.h>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

int calls = 0;
void handler(dos::regs &r)
{
    calls++;
    r.ax = uint16_t(r.ax + 1);
}

TEST(vectors, default_vectors_lead_to_an_iret)
{
    machine::reset_local(machine::layout_settings{});
    for (unsigned n : {0x23u, 0x24u, 0xF1u}) {
        mem::far_ptr v = dos::get_vector(uint8_t(n));
        EXPECT_EQ(mem::peek8(v), 0xCF) << n;
        dos::regs r;
        EXPECT_FALSE(machine::call_interrupt(uint8_t(n), r)) << n;
    }
    // The mouse driver is there: its vector leads to code, not to a bare IRET.
    EXPECT_NE(mem::peek8(dos::get_vector(0x33)), 0xCF);
    dos::regs r;
    r.ax = 0;
    ASSERT_TRUE(machine::call_interrupt(0x33, r));
    EXPECT_EQ(r.ax, 0xFFFF);
}

TEST(vectors, set_and_get_round_trip)
{
    machine::reset_local(machine::layout_settings{});
    dos::set_vector(0xF1, mem::make_far(0x1234, 0x5678));
    mem::far_ptr v = dos::get_vector(0xF1);
    EXPECT_EQ(v.seg, 0x1234);
    EXPECT_EQ(v.off, 0x5678);
    EXPECT_EQ(mem::peek32(mem::make_far(0, 0xF1 * 4)), 0x12345678u);
}

TEST(vectors, native_handler_answers_where_its_address_is_put)
{
    machine::reset_local(machine::layout_settings{});
    calls = 0;
    dos::set_vector_native(0x24, handler);
    mem::far_ptr v = dos::get_vector(0x24);
    EXPECT_EQ(mem::peek8(v), 0xCF); // looks like a handler to a program that checks
    dos::regs r;
    r.ax = 41;
    ASSERT_TRUE(machine::call_interrupt(0x24, r));
    EXPECT_EQ(r.ax, 42);
    // A copy of the vector (saved in a PSP, restored later) still reaches it.
    dos::set_vector(0x23, v);
    EXPECT_TRUE(machine::call_interrupt(0x23, r));
    EXPECT_EQ(calls, 2);
    // Another process's slot is not ours to call.
    dos::set_vector(0x23, mem::make_far(uint16_t(v.seg + 0x40), v.off));
    EXPECT_FALSE(machine::call_interrupt(0x23, r));
    EXPECT_EQ(calls, 2);
}

} // namespace

namespace {

// The machine answers for the vectors it still owns.
TEST(vectors, machine_defaults_answer_the_bios_and_multiplex_calls)
{
    machine::reset_local(machine::layout_settings{});
    dos::regs r;
    ASSERT_TRUE(machine::call_interrupt(0x12, r));
    EXPECT_EQ(r.ax, 640);
    r = {};
    r.ax = 0x4300;
    ASSERT_TRUE(machine::call_interrupt(0x2F, r));
    EXPECT_EQ(r.ax, 0x4380); // an XMS driver is there
    r = {};
    r.ax = 0x1680;
    ASSERT_TRUE(machine::call_interrupt(0x2F, r));
    EXPECT_EQ(r.ax, 0x1600);
    r = {};
    r.ax = 0x0200;
    r.dx = 0x0C05; // row 12, column 5
    ASSERT_TRUE(machine::call_interrupt(0x10, r));
    r = {};
    r.ax = 0x0300;
    ASSERT_TRUE(machine::call_interrupt(0x10, r));
    EXPECT_EQ(r.dx, 0x0C05);
    EXPECT_EQ(r.cx, 0x0607);
    r = {};
    r.ax = 0x0F00;
    ASSERT_TRUE(machine::call_interrupt(0x10, r));
    EXPECT_EQ(r.ax, 0x5003);
    // A vector that leads elsewhere is no longer the machine's to answer.
    dos::set_vector(0x12, mem::make_far(0x2000, 0));
    EXPECT_FALSE(machine::call_interrupt(0x12, r));
    r = {};
    r.ax = 0x1234;
    EXPECT_FALSE(machine::call_interrupt(0x2F, r));
}

} // namespace

namespace {

TEST(system, version_and_kernel_text)
{
    machine::reset_local(machine::layout_settings{});
    dos::version_info v = dos::get_version();
    EXPECT_EQ(v.major, 7);
    EXPECT_EQ(v.minor, 10);
    EXPECT_EQ(v.oem, 0xFD);
    EXPECT_NE(v.flags, 0xFF); // a kernel with a version text
    mem::far_ptr text = dos::kernel_version_text();
    const char *p = reinterpret_cast<const char *>(mem::at(text, 16));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p).rfind("Talmora machine", 0), 0u);
    // The text stays clear of the chain.
    EXPECT_LT(mem::linear(text) + 64, uint32_t(machine::first_mcb_seg) << 4);
}

} // namespace
