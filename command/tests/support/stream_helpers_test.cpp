// fputc_repeat and largest_buffer.
#include <gtest/gtest.h>

#include "file_services.h"
#include "scratch_drives.h"
#include "stream_helpers.h"

namespace {

TEST(fputc_repeat, writes_count_minus_one)
{
    const std::string &c = drives().c;
    std::string dir = fresh_dir("REP");
    std::string name = "C:\\" + dir + "\\PAD.TXT";
    crt::FILE *f = fopen_lfn(name, "wb");
    ASSERT_NE(f, nullptr);
    // Counts 0 and 1 write nothing yet still return the character; count 4 writes three, which is
    // all the file holds.
    EXPECT_EQ(fputc_repeat('-', 0, f), '-');
    EXPECT_EQ(fputc_repeat('-', 1, f), '-');
    EXPECT_EQ(fputc_repeat('*', 4, f), '*');
    // Closing comes first so that buffered characters reach the host file before it is read.
    crt::fclose(f);
    EXPECT_EQ(host_read(c, dir + "/PAD.TXT"), "***");

    f = crt::fopen(name.c_str(), "rb"); // a write to a read stream fails
    ASSERT_NE(f, nullptr);
    // The count must exceed 1, or no write would be tried and nothing could fail.
    EXPECT_EQ(fputc_repeat('x', 3, f), -1);
    crt::fclose(f);
    EXPECT_EQ(host_read(c, dir + "/PAD.TXT"), "***");
}

TEST(largest_buffer, takes_the_largest_size)
{
    std::vector<uint8_t> buffer;
    EXPECT_EQ(largest_buffer(buffer), 0);
    EXPECT_EQ(buffer.size(), 32768u);
}

} // namespace
