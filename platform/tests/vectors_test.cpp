// Vectors and native handlers: a handler answers wherever its address is
// put, and only in the process that set it.
#include <gtest/gtest.h>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"

namespace {

int calls = 0;
void handler(dos::regs &r) {
    calls++;
    r.ax = uint16_t(r.ax + 1);
}

TEST(vectors, default_vectors_lead_to_an_iret) {
    machine::reset_local(machine::layout_settings{});
    for (unsigned n : {0x23u, 0x24u, 0x33u, 0xF1u}) {
        mem::far_ptr v = dos::get_vector(uint8_t(n));
        EXPECT_EQ(mem::peek8(v), 0xCF) << n;
        dos::regs r;
        EXPECT_FALSE(machine::call_interrupt(uint8_t(n), r)) << n;
    }
}

TEST(vectors, set_and_get_round_trip) {
    machine::reset_local(machine::layout_settings{});
    dos::set_vector(0xF1, mem::make_far(0x1234, 0x5678));
    mem::far_ptr v = dos::get_vector(0xF1);
    EXPECT_EQ(v.seg, 0x1234);
    EXPECT_EQ(v.off, 0x5678);
    EXPECT_EQ(mem::peek32(mem::make_far(0, 0xF1 * 4)), 0x12345678u);
}

TEST(vectors, native_handler_answers_where_its_address_is_put) {
    machine::reset_local(machine::layout_settings{});
    calls = 0;
    dos::set_vector_native(0x24, handler);
    mem::far_ptr v = dos::get_vector(0x24);
    EXPECT_EQ(mem::peek8(v), 0xCF);     // looks like a handler to a program that checks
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

}  // namespace
