// The clipboard of int 2Fh 17xxh over a host file: UTF-8 in the file, the
// code page in DOS; without the setting, nothing is installed.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "console_state.h"
#include "machine_state.h"
#include "probe_run.h"
#include "talmora/dos.h"

namespace {

dos::regs multiplex(uint16_t ax, uint16_t dx = 0, uint16_t es = 0, uint16_t bx = 0, uint32_t size = 0)
{
    dos::regs r;
    r.ax = ax;
    r.dx = dx;
    r.es = es;
    r.bx = bx;
    r.si = uint16_t(size >> 16);
    r.cx = uint16_t(size);
    EXPECT_TRUE(machine::call_interrupt(0x2F, r));
    return r;
}

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(clipboard, nothing_installed_without_the_setting)
{
    machine::reset_local(machine::layout_settings{});
    EXPECT_EQ(multiplex(0x1700).ax, 0x1700);
}

TEST(clipboard, text_goes_through_the_host_file)
{
    machine::reset_local(machine::layout_settings{});
    std::string file = probe::temp_file("");
    ASSERT_FALSE(file.empty());
    std::strcpy(console::rec().clipboard, file.c_str());
    EXPECT_NE(multiplex(0x1700).ax, 0x1700);
    EXPECT_NE(multiplex(0x1701).ax, 0);
    EXPECT_EQ(multiplex(0x1701).ax, 0);         // already open
    const char text[] = "h\x82llo\r\nw\x94rld"; // in code page 437
    mem::write_bytes(mem::make_far(0x3000, 0), text, sizeof text);
    EXPECT_NE(multiplex(0x1702).ax, 0);
    EXPECT_NE(multiplex(0x1703, 0x01, 0x3000, 0, sizeof text - 1).ax, 0);
    EXPECT_EQ(slurp(file), "h\xc3\xa9llo\r\nw\xc3\xb6rld");
    EXPECT_EQ(multiplex(0x1703, 0x02, 0x3000, 0, 4).ax, 0); // a bitmap: refused, the text stays
    EXPECT_EQ(slurp(file), "h\xc3\xa9llo\r\nw\xc3\xb6rld");
    EXPECT_NE(multiplex(0x1708).ax, 0);
    // Text another program put there: characters the code page lacks become '?'.
    std::ofstream(file, std::ios::binary) << "x\xe2\x82\xac\xc3\xa9y";
    dos::regs r = multiplex(0x1704, 0x01);
    EXPECT_EQ(uint32_t(r.dx) << 16 | r.ax, 5u); // four characters and the NUL
    std::memset(mem::at(mem::make_far(0x3000, 0), 8), 'Z', 8);
    EXPECT_NE(multiplex(0x1705, 0x01, 0x3000, 0).ax, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(mem::at(mem::make_far(0x3000, 0), 6)), 6),
              std::string("x?\x82y\0Z", 6));
    // Emptied: no text, nothing to get.
    multiplex(0x1702);
    EXPECT_EQ(multiplex(0x1704, 0x01).ax, 0);
    EXPECT_EQ(multiplex(0x1705, 0x01, 0x3000, 0).ax, 0);
    std::remove(file.c_str());
}

} // namespace
