// DOS console output as a teletype: the screen model scrolls and keeps the
// cursor, and a terminal gets the same text with control bytes as glyphs.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "machine_state.h"
#include "talmora/bios.h"
#include "talmora/bios_data.h"

namespace {

std::string row_text(unsigned row, unsigned n = 80)
{
    std::string t;
    for (unsigned c = 0; c < n; c++) t += char(mem::peek8(mem::make_far(0xB800, uint16_t((row * 80 + c) * 2))));
    return t;
}

void out(const std::string &s) { bios::note_console_output(reinterpret_cast<const uint8_t *>(s.data()), s.size()); }

TEST(teletype, two_hundred_characters_on_the_bottom_row_scroll_twice)
{
    machine::reset_local(machine::layout_settings{});
    for (unsigned r = 0; r < 25; r++) {
        bios::set_cursor(uint8_t(r), 0);
        out(std::string(1, char('A' + r)));
    }
    bios::set_cursor(24, 0);
    out(std::string(200, 'x'));
    EXPECT_EQ(bios::cursor_row(), 24);
    EXPECT_EQ(bios::cursor_column(), 40);
    EXPECT_EQ(row_text(0, 1), "C"); // rows A and B scrolled away
    EXPECT_EQ(row_text(21, 1), "X");
    EXPECT_EQ(row_text(22), std::string(80, 'x'));
    EXPECT_EQ(row_text(23), std::string(80, 'x'));
    EXPECT_EQ(row_text(24), std::string(40, 'x') + std::string(40, ' '));
}

// What a terminal (a pty) receives for console output, with the model's state after it.
struct pty_console : testing::Test {
    int master = -1, slave = -1;
    void SetUp() override
    {
        machine::reset_local(machine::layout_settings{});
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override
    {
        ::close(master);
        ::close(slave);
    }
    std::string write_and_read(const std::string &text)
    {
        EXPECT_EQ(bios::console_write(slave, reinterpret_cast<const uint8_t *>(text.data()), text.size()), text.size());
        std::string got;
        struct pollfd p = {master, POLLIN, 0};
        while (poll(&p, 1, 200) == 1) {
            char buf[4096];
            ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        return got;
    }
};

TEST_F(pty_console, control_bytes_are_drawn_as_glyphs_never_sent)
{
    // A file holding an escape sequence typed to the console.
    std::string got = write_and_read("a\x1b[31mb\x0c\x01\x7f\a\tc\r\n");
    EXPECT_EQ(got.find('\x1b'), std::string::npos) << testing::PrintToString(got);
    // (the pty's own output processing turns each LF into CR LF)
    EXPECT_EQ(got, "a\xe2\x86\x90[31mb\xe2\x99\x80\xe2\x98\xba\xe2\x8c\x82\a      c\r\r\n");
    EXPECT_EQ(mem::peek8(mem::make_far(0xB800, 2)), 0x1B); // the model holds the byte itself
    EXPECT_EQ(bios::cursor_row(), 1);
    EXPECT_EQ(bios::cursor_column(), 0);
}

TEST_F(pty_console, the_terminal_stays_in_step_with_the_model)
{
    // A line feed alone keeps the column, though the terminal adds a CR to it.
    EXPECT_EQ(write_and_read("ab\ncd"), "ab\r\n\x1b[2Ccd");
    EXPECT_EQ(bios::cursor_row(), 1);
    EXPECT_EQ(bios::cursor_column(), 4);
    // A character in the last column moves on at once, as the model does.
    std::string got = write_and_read("\r\n" + std::string(80, 'y') + "z");
    EXPECT_EQ(got, "\r\r\n" + std::string(80, 'y') + "\r\r\nz");
    EXPECT_EQ(bios::cursor_row(), 3);
    EXPECT_EQ(bios::cursor_column(), 1);
    // Code page characters become UTF-8; BS at the left edge stays there.
    EXPECT_EQ(write_and_read("\r\b\x82\xdb"), "\r\xc3\xa9\xe2\x96\x88");
}

} // namespace
