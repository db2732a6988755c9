// DOS handles: limits, write of zero bytes, seek, dup, extended open actions.
#include <fcntl.h>
#include <unistd.h>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

using handles = drive_test;

// Opens one file over and over until the handle table is full. The number of successes is not
// fixed, since handles already open take up places; only the bound of 20 and the final error 4,
// too many open files, are checked.
TEST_P(handles, twenty_handles_at_most)
{
    scratch_drive c(words());
    c.put("F", "x");
    std::vector<uint16_t> opened;
    uint16_t h;
    dos::err e = 0;
    while ((e = dos::open("C:\\F", 0, h)) == 0) {
        opened.push_back(h);
        ASSERT_LT(h, 20);
    }
    EXPECT_EQ(e, 4);
    EXPECT_FALSE(opened.empty());
    for (uint16_t o : opened) {
        // Every DOS handle is the host descriptor of the same number, kept
        // across exec; nothing else of ours is.
        EXPECT_EQ(fcntl(o, F_GETFD) & FD_CLOEXEC, 0);
        EXPECT_EQ(dos::close(o), 0);
    }
    // The loop above has already closed this handle, so a second close must be refused.
    EXPECT_EQ(dos::close(opened.front()), dos::error_invalid_handle);
}

// A write of no bytes makes the current position the file's end, in both directions: it cuts ten
// bytes to 4, then extends them to 8 with zeros.
TEST_P(handles, write_of_zero_bytes_sets_the_end_of_file)
{
    scratch_drive c(words());
    uint16_t h, n;
    uint32_t pos;
    ASSERT_EQ(dos::create("C:\\T.BIN", 0, h), 0);
    ASSERT_EQ(dos::write(h, "0123456789", 10, n), 0);
    ASSERT_EQ(dos::seek(h, 0, 4, pos), 0);
    ASSERT_EQ(dos::write(h, "", 0, n), 0);
    // Seeking by 0 from the end (origin 2) returns the file's length.
    ASSERT_EQ(dos::seek(h, 2, 0, pos), 0);
    EXPECT_EQ(pos, 4u);
    ASSERT_EQ(dos::seek(h, 0, 8, pos), 0);
    ASSERT_EQ(dos::write(h, "", 0, n), 0);
    dos::close(h);
    // The explicit length 8 keeps the zero bytes in the expected string; without it the string
    // would stop after "0123".
    EXPECT_EQ(c.get("T.BIN"), std::string("0123\0\0\0\0", 8));
}

// The action's low digit says what to do with an existing file (0 fail, 1 open, 2 replace) and a
// high digit of 1 creates a missing one. The action taken comes back as 1 opened, 2 created or 3
// replaced.
TEST_P(handles, extended_open_actions)
{
    scratch_drive c(words());
    uint16_t h, taken;
    EXPECT_EQ(dos::ext_open("C:\\E.TXT", 2, 0, 0x01, h, taken), dos::error_file_not_found);
    ASSERT_EQ(dos::ext_open("C:\\E.TXT", 2, 0, 0x10, h, taken), 0);
    EXPECT_EQ(taken, 2);
    uint16_t n;
    dos::write(h, "abc", 3, n);
    dos::close(h);
    // The lower-case spelling must find the existing E.TXT, or a second file would be created
    // here.
    EXPECT_EQ(dos::ext_open("C:\\e.txt", 2, 0, 0x10, h, taken), dos::error_file_exists);
    ASSERT_EQ(dos::ext_open("C:\\e.txt", 0, 0, 0x11, h, taken), 0);
    EXPECT_EQ(taken, 1);
    dos::close(h);
    ASSERT_EQ(dos::ext_open("C:\\e.txt", 1, 0, 0x12, h, taken), 0);
    EXPECT_EQ(taken, 3);
    dos::close(h);
    EXPECT_EQ(c.get("E.TXT"), "");
    dos::err e = dos::lfn_ext_open("C:\\Another Long.txt", 2, 0, 0x10, h, taken);
    if (lfn()) {
        ASSERT_EQ(e, 0);
        dos::close(h);
        EXPECT_EQ(c.list(), "Another Long.txt|E.TXT");
    } else {
        EXPECT_EQ(e, dos::lfn_unsupported);
    }
    uint16_t h2;
    EXPECT_EQ(dos::create_new("C:\\E.TXT", 0, h2), dos::error_file_exists);
    EXPECT_EQ(dos::open("C:\\", 0, h2), dos::error_access_denied);
}

// The first read takes "ab" and the duplicate goes on with "cd", as both handles use one position.
TEST_P(handles, dup_shares_the_position_and_force_dup_replaces)
{
    scratch_drive c(words());
    c.put("D.TXT", "abcdef");
    uint16_t h, copy, n;
    ASSERT_EQ(dos::open("C:\\D.TXT", 0, h), 0);
    ASSERT_EQ(dos::dup(h, copy), 0);
    char buf[3] = {};
    dos::read(h, buf, 2, n);
    dos::read(copy, buf, 2, n);
    EXPECT_EQ(std::string(buf, 2), "cd");
    uint16_t other;
    // Opened separately, this handle starts at position 0 and would read "ab"; reading "ef" below
    // proves that force_dup replaced it.
    ASSERT_EQ(dos::open("C:\\D.TXT", 0, other), 0);
    ASSERT_EQ(dos::force_dup(h, other), 0);
    dos::read(other, buf, 2, n);
    EXPECT_EQ(std::string(buf, 2), "ef");
    dos::close(h);
    dos::close(copy);
    dos::close(other);
    // The source was closed above, so the call must fail whatever the target is.
    EXPECT_EQ(dos::force_dup(h, 3), dos::error_invalid_handle);
}

TEST_P(handles, file_times_are_packed_and_clamped)
{
    scratch_drive c(words());
    uint16_t h, t, d;
    ASSERT_EQ(dos::create("C:\\TIME.TXT", 0, h), 0);
    // Year since 1980, month and day: 21 * 512 + 2 * 32 + 3 = 10819.
    uint16_t date = uint16_t(((2001 - 1980) << 9) | (2 << 5) | 3);
    // Seconds are stored in units of two, so the final 3 means 04:05:06.
    uint16_t time = uint16_t((4 << 11) | (5 << 5) | 3);
    ASSERT_EQ(dos::set_file_time(h, time, date), 0);
    uint16_t n;
    // Writing after the time is set checks that the chosen stamp survives both the write and the
    // close.
    dos::write(h, "x", 1, n);
    dos::close(h);
    ASSERT_EQ(dos::open("C:\\TIME.TXT", 0, h), 0);
    ASSERT_EQ(dos::get_file_time(h, t, d), 0);
    EXPECT_EQ(d, date);
    EXPECT_EQ(t, time);
    dos::close(h);
    // DOS dates cannot go below 1980, so 1975 must read back as 1 January 1980, which packs to 33.
    ASSERT_EQ(system(("touch -d '1975-05-05' '" + c.host("TIME.TXT") + "'").c_str()), 0);
    ASSERT_EQ(dos::open("C:\\TIME.TXT", 0, h), 0);
    ASSERT_EQ(dos::get_file_time(h, t, d), 0);
    EXPECT_EQ(d, (1 << 5) | 1);
    dos::close(h);
}

TEST_P(handles, a_full_disk_writes_short_and_cannot_grow)
{
    // The comma is added only when other drive words come before "full".
    scratch_drive c(words() + (words().empty() ? "" : ",") + "full");
    c.put("OLD.BIN", "0123456789");
    uint16_t h, n;
    uint32_t pos;
    ASSERT_EQ(dos::open("C:\\OLD.BIN", 2, h), 0);
    ASSERT_EQ(dos::seek(h, 0, 8, pos), 0);
    // From position 8 of a ten-byte file two bytes can be overwritten, so the call succeeds with a
    // count of 2 and programs must compare the count.
    ASSERT_EQ(dos::write(h, "abcd", 4, n), 0); // room for what the file holds, no more
    EXPECT_EQ(n, 2);
    ASSERT_EQ(dos::seek(h, 0, 20, pos), 0);
    EXPECT_NE(dos::write(h, "", 0, n), 0); // cannot extend
    EXPECT_EQ(dos::extended_error().code, 0x27);
    dos::close(h);
    EXPECT_EQ(c.get("OLD.BIN"), "01234567ab");
}

TEST_P(handles, cooked_devices_stop_at_ctrl_z_and_raw_ones_do_not)
{
    scratch_drive c(words());
    uint16_t h, n, info;
    ASSERT_EQ(dos::open("C:\\AUX", 2, h), 0);
    // The literal is split because "\x1ab" would be read as a single hex escape. In cooked mode
    // only the "a" before Ctrl-Z is counted.
    ASSERT_EQ(dos::write(h,
                         "a\x1a"
                         "b",
                         3, n),
              0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(dos::ioctl_get_info(h, info), 0);
    // Bit 0x20 selects raw mode. The mask clears the high byte, which the DOS set call requires to
    // be zero.
    ASSERT_EQ(dos::ioctl_set_info(h, uint16_t((info | 0x20) & 0xFF)), 0);
    ASSERT_EQ(dos::write(h,
                         "a\x1a"
                         "b",
                         3, n),
              0);
    EXPECT_EQ(n, 3);
    dos::close(h);
}

INSTANTIATE_TEST_SUITE_P(drive, handles, ::testing::Bool(), lfn_name);

} // namespace
