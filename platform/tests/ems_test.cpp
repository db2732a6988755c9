// The EMS driver: its header at the vector's segment, handles and pages,
// 57h moves checked as the driver checks them, int 67h's answers, and the
// handle table shared by the programs of one machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine_state.h"
#include "probe_run.h"
#include "talmora/device_header.h"
#include "talmora/dos.h"
#include "talmora/ems.h"
#include "talmora/list_of_lists.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "talmora/vector_table.h"

namespace {

using mem::make_far;

struct ems_driver : ::testing::Test {
    void SetUp() override { reset(16); }
    static void reset(uint16_t pages)
    {
        machine::layout_settings ls;
        ls.ems_pages = pages;
        machine::reset_local(ls);
    }
    static dos::regs call(uint16_t ax, uint16_t bx = 0, uint16_t dx = 0)
    {
        dos::regs r;
        r.ax = ax;
        r.bx = bx;
        r.dx = dx;
        EXPECT_TRUE(machine::call_interrupt(0x67, r)) << std::hex << ax;
        return r;
    }
    static uint8_t ah(const dos::regs &r) { return uint8_t(r.ax >> 8); }
    static ems::region conv(uint16_t seg, uint16_t off) { return {ems::conventional, 0, off, seg}; }
    static ems::region page(uint16_t h, uint16_t logical, uint16_t off) { return {ems::expanded, h, off, logical}; }
};

TEST_F(ems_driver, the_header_is_at_the_vectors_segment_and_in_the_device_chain)
{
    mem::far_ptr v = ivt::unpack(mem::peek32(ivt::entry(0x67)));
    EXPECT_EQ(v.seg, ems::driver_seg);
    EXPECT_EQ(v.off, ems::entry_off);
    EXPECT_EQ(mem::peek8(v), 0xCF); // an IRET, as a far call to it would find
    EXPECT_EQ(std::memcmp(mem::at(make_far(v.seg, 0x0A), 8), "EMMXXXX0", 8), 0);
    device_header::layout h;
    ASSERT_TRUE(mem::read_bytes(make_far(v.seg, 0), &h, sizeof h));
    EXPECT_EQ(h.attr & device_header::attr_character, device_header::attr_character);
    EXPECT_EQ(h.next, device_header::end_of_chain);
    uint32_t after_nul = mem::peek32(
        lol::field(make_far(machine::dos_data_seg, machine::lol_offset), lol::nul_device_at + device_header::next_at));
    EXPECT_EQ(after_nul, ivt::pack(make_far(ems::driver_seg, 0)));
}

TEST_F(ems_driver, without_pages_there_is_no_driver)
{
    reset(0);
    EXPECT_FALSE(ems::installed());
    mem::far_ptr v = ivt::unpack(mem::peek32(ivt::entry(0x67)));
    EXPECT_EQ(v.seg, machine::bios_seg);
    EXPECT_EQ(v.off, machine::iret_stub_off);
    EXPECT_NE(std::memcmp(mem::at(make_far(ems::driver_seg, 0x0A), 8), "EMMXXXX0", 8), 0);
    uint32_t after_nul = mem::peek32(
        lol::field(make_far(machine::dos_data_seg, machine::lol_offset), lol::nul_device_at + device_header::next_at));
    EXPECT_EQ(after_nul, device_header::end_of_chain);
    dos::regs r;
    r.ax = 0x4600;
    EXPECT_FALSE(machine::call_interrupt(0x67, r)); // nothing answers: AX as it was
    EXPECT_EQ(r.ax, 0x4600);
    uint16_t h, free, total;
    uint8_t bcd;
    EXPECT_EQ(ems::alloc(1, h), ems::internal_error);
    EXPECT_EQ(ems::page_counts(free, total), ems::internal_error);
    EXPECT_EQ(ems::version(bcd), ems::internal_error);
    EXPECT_EQ(ems::status(), ems::internal_error);
}

TEST_F(ems_driver, status_version_and_page_counts)
{
    dos::regs r = call(0x4000);
    EXPECT_EQ(r.ax, 0x0000); // AH = 0: working (never the AX = 0001h of one driver)
    r = call(0x4600);
    EXPECT_EQ(r.ax, 0x0040); // version 4.0
    r = call(0x4200);
    EXPECT_EQ(ah(r), 0);
    EXPECT_EQ(r.bx, 16);
    EXPECT_EQ(r.dx, 16);
}

TEST_F(ems_driver, functions_outside_the_set_answer_84h)
{
    for (uint16_t ax : {0x4100, 0x4400, 0x4700, 0x4B00, 0x4C00, 0x5000, 0x5A00, 0x7100, 0x0000, 0xFF12}) {
        dos::regs r = call(ax, 1, 1);
        EXPECT_EQ(r.ax, uint16_t(0x8400 | (ax & 0xFF))) << std::hex << ax; // AL stays
        EXPECT_EQ(r.bx, 1);
        EXPECT_EQ(r.dx, 1);
    }
}

TEST_F(ems_driver, allocation_takes_pages_and_handles)
{
    dos::regs r = call(0x4300, 4, 0x1234);
    ASSERT_EQ(ah(r), 0);
    uint16_t a = r.dx;
    EXPECT_EQ(a, 1); // handle 0 is the system's
    r = call(0x4300, 10);
    ASSERT_EQ(ah(r), 0);
    uint16_t b = r.dx;
    EXPECT_NE(a, b);
    r = call(0x4200);
    EXPECT_EQ(r.bx, 2);
    EXPECT_EQ(r.dx, 16);
    struct bad {
        uint16_t pages;
        uint8_t status;
    } cases[] = {{0, ems::zero_pages}, {17, ems::more_than_exist}, {3, ems::more_than_free}};
    for (const bad &c : cases) {
        r = call(0x4300, c.pages, 0x5555);
        EXPECT_EQ(ah(r), c.status) << c.pages;
        EXPECT_EQ(r.dx, 0x5555) << c.pages; // DX stays on failure
    }
    EXPECT_EQ(ah(call(0x4500, 0, b)), 0);
    EXPECT_EQ(call(0x4200).bx, 12);
    EXPECT_EQ(ah(call(0x4300, 12)), 0);
}

TEST_F(ems_driver, handles_run_out)
{
    reset(100);
    for (unsigned i = 1; i < machine::ems_handles; i++) ASSERT_EQ(ah(call(0x4300, 1)), 0) << i;
    EXPECT_EQ(ah(call(0x4300, 1)), ems::no_handles);
    EXPECT_EQ(ah(call(0x4500, 0, 5)), 0);
    dos::regs r = call(0x4300, 1);
    EXPECT_EQ(ah(r), 0);
    EXPECT_EQ(r.dx, 5); // the lowest free handle again
}

TEST_F(ems_driver, release_checks_the_handle)
{
    uint16_t h;
    ASSERT_EQ(ems::alloc(2, h), 0);
    EXPECT_EQ(ah(call(0x4500, 0, 0)), ems::bad_handle);      // the system handle is not given back
    EXPECT_EQ(ah(call(0x4500, 0, 9)), ems::bad_handle);      // never allocated
    EXPECT_EQ(ah(call(0x4500, 0, 0x4000)), ems::bad_handle); // past the table
    EXPECT_EQ(ah(call(0x4500, 0, h)), 0);
    EXPECT_EQ(ah(call(0x4500, 0, h)), ems::bad_handle); // released once
    EXPECT_EQ(call(0x4200).bx, 16);
}

TEST_F(ems_driver, new_pages_are_zero)
{
    uint16_t h;
    ASSERT_EQ(ems::alloc(1, h), 0);
    std::memset(mem::at(make_far(0x3000, 0), 16), 'x', 16);
    ASSERT_EQ(ems::move(ems::op_move, {16, conv(0x3000, 0), page(h, 0, 100)}), 0);
    ASSERT_EQ(ems::release(h), 0);
    ASSERT_EQ(ems::alloc(1, h), 0);
    ASSERT_EQ(ems::move(ems::op_move, {16, page(h, 0, 100), conv(0x3000, 0)}), 0);
    static const uint8_t zeros[16] = {};
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x3000, 0), 16), zeros, 16), 0);
}

// A region runs on across logical pages, whichever pages of the pool they are.
TEST_F(ems_driver, moves_cross_pages_and_segments)
{
    uint16_t a, b, c;
    ASSERT_EQ(ems::alloc(1, a), 0);
    ASSERT_EQ(ems::alloc(1, b), 0);
    ASSERT_EQ(ems::release(a), 0);
    ASSERT_EQ(ems::alloc(3, c), 0); // pool pages 0, 2 and 3: b's lies between
    std::string text(30000, 0);
    for (size_t i = 0; i < text.size(); i++) text[i] = char('a' + i % 23);
    ASSERT_TRUE(mem::write_bytes(make_far(0x2000, 0x0008), text.data(), text.size()));
    // From a segment's end across into the next, to logical page 0 near its end and on to page 2.
    ASSERT_EQ(ems::move(ems::op_move, {uint32_t(text.size()), conv(0x2000, 0x0008), page(c, 0, 0x3FF0)}), 0);
    ASSERT_EQ(ems::move(ems::op_move, {16, conv(0x3000, 0), page(b, 0, 0)}), 0); // b untouched by c's data
    ASSERT_EQ(ems::move(ems::op_move, {uint32_t(text.size()), page(c, 0, 0x3FF0), conv(0x5000, 0x0003)}), 0);
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x5000, 3), text.size()), text.data(), text.size()), 0);
    // Through int 67h, the record at DS:SI.
    ems::move_record m{16, page(c, 1, 0x3FF8), conv(0x6000, 0)};
    ASSERT_TRUE(mem::write_bytes(make_far(0x7000, 0x20), &m, sizeof m));
    dos::regs r;
    r.ax = 0x5700;
    r.ds = 0x7000;
    r.si = 0x20;
    ASSERT_TRUE(machine::call_interrupt(0x67, r));
    EXPECT_EQ(r.ax, 0x0000);
    size_t at = 0x4000 + 0x3FF8 - 0x3FF0; // logical page 1 at 3FF8h, counted from where the text began
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x6000, 0), 16), text.data() + at, 16), 0);
}

TEST_F(ems_driver, exchange_swaps_the_regions)
{
    uint16_t h;
    ASSERT_EQ(ems::alloc(2, h), 0);
    mem::write_bytes(make_far(0x3000, 0), "expanded", 8);
    ASSERT_EQ(ems::move(ems::op_move, {8, conv(0x3000, 0), page(h, 1, 0x10)}), 0);
    mem::write_bytes(make_far(0x3000, 0), "convent.", 8);
    EXPECT_EQ(ems::move(ems::op_exchange, {8, conv(0x3000, 0), page(h, 1, 0x10)}), 0);
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x3000, 0), 8), "expanded", 8), 0);
    ASSERT_EQ(ems::move(ems::op_move, {8, page(h, 1, 0x10), conv(0x3000, 0)}), 0);
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x3000, 0), 8), "convent.", 8), 0);
}

TEST_F(ems_driver, overlapping_regions)
{
    uint16_t h;
    ASSERT_EQ(ems::alloc(1, h), 0);
    mem::write_bytes(make_far(0x3000, 0), "abcdefgh", 8);
    ASSERT_EQ(ems::move(ems::op_move, {8, conv(0x3000, 0), page(h, 0, 0)}), 0);
    // Within one handle: done as if in the safe direction, and 92h says so.
    EXPECT_EQ(ems::move(ems::op_move, {6, page(h, 0, 0), page(h, 0, 2)}), ems::overlap_moved);
    ASSERT_EQ(ems::move(ems::op_move, {8, page(h, 0, 0), conv(0x3000, 0)}), 0);
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x3000, 0), 8), "ababcdef", 8), 0);
    EXPECT_EQ(ems::move(ems::op_exchange, {4, page(h, 0, 0), page(h, 0, 2)}), ems::overlap_exchange);
    // In conventional memory, across segment:offset forms of one address.
    mem::write_bytes(make_far(0x3000, 0), "12345678", 8);
    EXPECT_EQ(ems::move(ems::op_move, {6, conv(0x3000, 2), conv(0x2FFF, 0x10)}), ems::overlap_moved);
    EXPECT_EQ(std::memcmp(mem::at(make_far(0x3000, 0), 8), "34567878", 8), 0);
    // Touching regions do not overlap.
    EXPECT_EQ(ems::move(ems::op_move, {4, conv(0x3000, 0), conv(0x3000, 4)}), 0);
}

TEST_F(ems_driver, bad_moves)
{
    uint16_t h;
    ASSERT_EQ(ems::alloc(2, h), 0);
    struct bad {
        uint8_t op;
        ems::move_record m;
        uint8_t status;
    } cases[] = {
        {2, {16, conv(0x3000, 0), page(h, 0, 0)}, ems::bad_subfunction},
        {0, {0x100001, conv(0x1000, 0), page(h, 0, 0)}, ems::length_over_1mb},
        {0, {16, {2, 0, 0, 0x3000}, page(h, 0, 0)}, ems::bad_memory_type},
        {0, {16, conv(0x3000, 0), {7, h, 0, 0}}, ems::bad_memory_type},
        {0, {16, conv(0x3000, 0), page(9, 0, 0)}, ems::bad_handle},
        {0, {16, page(0, 0, 0), conv(0x3000, 0)}, ems::bad_handle},
        {0, {16, conv(0x3000, 0), page(h, 0, 0x4000)}, ems::offset_past_page},
        {0, {16, conv(0x3000, 0), page(h, 2, 0)}, ems::bad_logical_page},
        {0, {16, conv(0x3000, 0), page(h, 1, 0x3FF8)}, ems::past_handle_pages},
        {0, {0x8001, page(h, 0, 0), conv(0x3000, 0)}, ems::past_handle_pages},
        {0, {0x11, conv(0xFFFF, 0), page(h, 0, 0)}, ems::wraps_past_1mb},
        {1, {2, page(h, 0, 0), conv(0xFFFF, 0xFFFF)}, ems::wraps_past_1mb},
    };
    for (const bad &c : cases) EXPECT_EQ(ems::move(c.op, c.m), c.status) << std::hex << unsigned(c.status);
    EXPECT_EQ(ems::move(0, {0x8000, page(h, 0, 0), conv(0x3000, 0)}), 0); // the whole handle
    EXPECT_EQ(ems::move(0, {0x10, conv(0xFFFF, 0), page(h, 0, 0)}), 0);   // up to the last byte below 1 MB
    EXPECT_EQ(ems::move(0, {0, conv(0x3000, 0), page(h, 1, 0x3FFF)}), 0); // nothing to move
}

using ems_machine = probe::drive;

// The handle table is the machine's: a page a child allocated and filled
// stays after the child has ended, for its parent to read and release.
TEST_F(ems_machine, a_handle_outlives_its_program)
{
    std::string out;
    ASSERT_EQ(run("EXEC.EXE",
                  {"run", "C:\\EXEC.EXE", "emsput", "left-behind", "--", "emspages", "emsget", "1", "11", "emsfree",
                   "1", "emspages"},
                  out, {"TALMORA_EMS=8"}),
              0)
        << out;
    EXPECT_NE(out.find("EMSPUT 00 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("EMSPAGES 00 7 8\nEMSGET 00 [left-behind]\nEMSFREE 00\nEMSPAGES 00 8 8\n"), std::string::npos)
        << out;
    ASSERT_EQ(run("EXEC.EXE", {"emsput", "x", "emspages"}, out, {"TALMORA_EMS=0"}), 0) << out;
    EXPECT_NE(out.find("EMSPUT FF 0\nEMSPAGES FF"), std::string::npos) << out; // no driver answers
    EXPECT_NE(run("EXEC.EXE", {}, out, {"TALMORA_EMS=2049"}), 0);
    EXPECT_NE(out.find("TALMORA_EMS=2049: expanded memory must be 0 to 2048 pages of 16 KB"), std::string::npos) << out;
    ASSERT_EQ(run("EXEC.EXE", {"emspages"}, out), 0) << out;
    EXPECT_NE(out.find("EMSPAGES 00 2048 2048\n"), std::string::npos) << out;
}

} // namespace
