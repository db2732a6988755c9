// Reading and writing a file through the two streams.
#include <string>

#include "stream_fixture.h"

namespace {

// Copies 10000 patterned bytes singly from INPUT to OUTPUT, whose buffers of 1000 and 777 bytes
// run out at different places, then checks totals, closing and the written file.
std::string pattern(size_t n)
{
    std::string s(n, 0);
    // The second term breaks the 256-byte period: byte 0 is 0, byte 256 is 1.
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

TEST_F(streams, getc_reads_a_file_across_refills_and_putc_writes_it_back)
{
    const std::string data = pattern(10000);
    c.put("IN.BIN", data);
    open_input("C:\\IN.BIN", 1000);
    open_output("C:\\OUT.BIN", 777);
    std::string seen;
    for (int ch; (ch = stream_getc()) >= 0;) {
        seen += char(ch);
        ASSERT_EQ(stream_putc(ch), 1);
    }
    EXPECT_EQ(seen, data);
    EXPECT_EQ(stream_flush(), 1);
    EXPECT_EQ(OUTPUT.total, 10000u);
    EXPECT_EQ(stream_tell_output(), 10000u);
    EXPECT_FALSE(INPUT.flags & stream_error);
    stream_close(OUTPUT);
    stream_close(INPUT);
    EXPECT_EQ(INPUT.handle, -1);
    EXPECT_EQ(INPUT.buffer, nullptr);
    EXPECT_EQ(c.get("OUT.BIN"), data);
}

} // namespace
