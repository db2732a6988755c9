// The EMS services: the initialiser's test for a driver, and allocation,
// release and page moves over the machine's driver; a driver of our own
// (a native int 67h handler) for the answers the machine never gives.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dos_layer.h"
#include "ems.h"
#include "machine_state.h"
#include "startup.h"
#include "talmora/dos.h"
#include "talmora/ems.h"
#include "talmora/psp.h"
#include "talmora/vector_table.h"
#include "kr_program.h"

namespace {

// A program on a fresh machine with `pages` EMS pages: its block as the
// start-up leaves it, so the far heap works.
void start_program(uint16_t pages)
{
    machine::layout_settings ls;
    ls.ems_pages = pages;
    ASSERT_TRUE(start_kr_block(ls));
}

struct ems_services : testing::Test {
    void SetUp() override { start_program(16); }
};

TEST_F(ems_services, the_machines_driver_is_found)
{
    ems_init();
    EXPECT_EQ(ems_present, 1);
    EXPECT_EQ(ems_status_one, 0);
    EXPECT_EQ(ems_version(), 0x40);
    EXPECT_EQ(ems_pages(), 16);
}

TEST_F(ems_services, no_driver_without_pages)
{
    start_program(0);
    ems_present = 1;
    ems_init();
    EXPECT_EQ(ems_present, 0);
    EXPECT_EQ(ems_version(), 0);
    EXPECT_EQ(ems_alloc(1), ems_no_handle);
    EXPECT_EQ(ems_last_status, 0xFF); // nothing answered
}

TEST_F(ems_services, handles_and_their_errors)
{
    ems_init();
    uint16_t a = ems_alloc(4);
    ASSERT_NE(a, ems_no_handle);
    EXPECT_EQ(ems_pages(), 12);
    struct refused {
        uint16_t pages;
        uint8_t status;
    } cases[] = {{0, ems::zero_pages}, {17, ems::more_than_exist}, {13, ems::more_than_free}};
    for (const refused &c : cases) {
        EXPECT_EQ(ems_alloc(c.pages), ems_no_handle) << c.pages;
        EXPECT_EQ(ems_last_status, c.status) << c.pages;
    }
    EXPECT_EQ(ems_free(a), 0);
    EXPECT_EQ(ems_free(a), -1);
    EXPECT_EQ(ems_last_status, ems::bad_handle);
    EXPECT_EQ(ems_pages(), 16);
}

TEST_F(ems_services, pages_go_out_and_come_back)
{
    ems_init();
    uint16_t h = ems_alloc(4);
    ASSERT_NE(h, ems_no_handle);
    mem::far_ptr window = far_malloc(ems_page_bytes);
    ASSERT_FALSE(is_null(window));
    uint8_t *bytes = mem::at(window, ems_page_bytes);
    ASSERT_NE(bytes, nullptr);
    for (uint16_t page : {0, 3}) {
        for (uint32_t i = 0; i < ems_page_bytes; i++) bytes[i] = uint8_t(i * 7 + page);
        ASSERT_EQ(ems_move_from(h, page, window), 0) << page;
    }
    std::memset(bytes, 0, ems_page_bytes);
    ASSERT_EQ(ems_move_to(h, 3, window), 0);
    for (uint32_t i = 0; i < ems_page_bytes; i += 997) ASSERT_EQ(bytes[i], uint8_t(i * 7 + 3)) << i;
    ASSERT_EQ(ems_move_to(h, 0, window), 0);
    for (uint32_t i = 0; i < ems_page_bytes; i += 997) ASSERT_EQ(bytes[i], uint8_t(i * 7)) << i;
    EXPECT_EQ(ems_move_to(h, 4, window), -1); // past the handle's pages
    EXPECT_EQ(ems_last_status, ems::bad_logical_page);
    EXPECT_EQ(ems_move_from(9, 0, window), -1);
    EXPECT_EQ(ems_last_status, ems::bad_handle);
    // Each move's record goes back to the far heap: more moves than
    // conventional memory has room for records.
    for (int i = 0; i < 45000; i++) ASSERT_EQ(ems_move_to(h, 1, window), 0) << i;
}

TEST_F(ems_services, the_machines_driver_clears_nothing_itself)
{
    ems_init();
    uint16_t h = ems_alloc(1);
    ems_last_status = 0x55;
    EXPECT_FALSE(ems_driver_cleared(h));
    EXPECT_EQ(ems_last_status, 0x55); // not asked: a plain driver would answer 84h
}

// ---- a driver of our own -------------------------------------------------------

struct own_driver {
    uint16_t status_ax = 0x0000; // what 40h leaves in AX
    uint8_t version = 0x40;      // AL of 46h
    uint16_t clear_ax = 0x0000;  // what 7100h leaves in AX
    std::vector<uint16_t> calls; // AX of each call
    uint16_t last_dx = 0;
};
own_driver driver;

void own_int67(dos::regs &r)
{
    driver.calls.push_back(r.ax);
    driver.last_dx = r.dx;
    switch (r.ax >> 8) {
    case 0x40: r.ax = driver.status_ax; break;
    case 0x42: r.ax = 0, r.bx = 7, r.dx = 9; break;
    case 0x46: r.ax = driver.version; break;
    case 0x71: r.ax = driver.clear_ax; break;
    default: r.ax = 0x8400; break;
    }
}

// The handler's vector leads into this process's native stubs; the name
// goes where a driver's header would hold it (over stubs of unused vectors).
void install_own_driver(bool with_name)
{
    driver = own_driver{};
    dos::set_vector_native(0x67, own_int67);
    mem::far_ptr v = ivt::unpack(mem::peek32(ivt::entry(0x67)));
    mem::write_bytes(mem::make_far(v.seg, device_header::name_at), with_name ? "EMMXXXX0" : "IRETIRET", 8);
}

TEST_F(ems_services, a_driver_is_asked_only_behind_its_name)
{
    start_program(0);
    install_own_driver(false);
    ems_init();
    EXPECT_EQ(ems_present, 0);
    EXPECT_TRUE(driver.calls.empty());
    install_own_driver(true);
    driver.version = 0x32; // 3.2 is too old
    ems_init();
    EXPECT_EQ(ems_present, 0);
    EXPECT_EQ(driver.calls, std::vector<uint16_t>{0x4600});
    install_own_driver(true);
    ems_init();
    EXPECT_EQ(ems_present, 1);
    EXPECT_EQ(ems_status_one, 0);
    EXPECT_EQ((std::vector<uint16_t>{0x4600, 0x4000}), driver.calls);
    EXPECT_EQ(ems_pages(), 7);
}

// A driver whose status answer is AX = 0001h: its page count is not asked
// for, and a new store is cleared by asking it.
TEST_F(ems_services, the_driver_that_answers_status_with_one)
{
    start_program(0);
    install_own_driver(true);
    driver.status_ax = 0x0001;
    ems_init();
    EXPECT_EQ(ems_present, 1);
    EXPECT_EQ(ems_status_one, 1);
    driver.calls.clear();
    EXPECT_EQ(ems_pages(), 1024);
    EXPECT_TRUE(driver.calls.empty());
    EXPECT_TRUE(ems_driver_cleared(5));
    EXPECT_EQ(driver.calls, std::vector<uint16_t>{0x7100});
    EXPECT_EQ(driver.last_dx, 5);
    driver.clear_ax = 0x8400;
    EXPECT_FALSE(ems_driver_cleared(5)); // it did not: the caller clears
}

} // namespace
