// Binary output of the C runtime in blocks: what lands on disk is exactly
// what byte-by-byte output would have left, whatever the call sizes.
#include <string>

#include "scratch_drive.h"
#include "talmora/crt.h"

namespace {

std::string bytes(size_t size, unsigned seed)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 31 + seed) % 256);
    return s;
}

} // namespace

TEST(crt_blocks, mixed_write_sizes_keep_every_byte_in_order)
{
    scratch_drive c;
    crt::FILE *f = crt::fopen("C:\\OUT.BIN", "wb");
    ASSERT_NE(f, nullptr);
    std::string expected;
    static const size_t sizes[] = {1, 4095, 4096, 70000, 3, 8192, 5000, 0, 65536 * 3 + 1};
    unsigned seed = 0;
    for (size_t size : sizes) {
        std::string part = bytes(size, seed++);
        EXPECT_EQ(crt::fwrite(part.data(), 1, part.size(), f), part.size()) << size;
        crt::fputc('\n', f); // binary: no CR
        expected += part + "\n";
    }
    EXPECT_EQ(crt::fwrite("abcdef", 2, 3, f), 3u) << "counts are in items";
    expected += "abcdef";
    EXPECT_EQ(crt::fclose(f), 0);
    EXPECT_TRUE(c.get("OUT.BIN") == expected);
}

TEST(crt_blocks, a_full_disk_is_reported_as_a_short_write)
{
    scratch_drive c("full");
    crt::FILE *f = crt::fopen("C:\\OUT.BIN", "wb");
    ASSERT_NE(f, nullptr);
    std::string part = bytes(100000, 1);
    EXPECT_LT(crt::fwrite(part.data(), 1, part.size(), f), part.size());
    EXPECT_TRUE(crt::ferror(f));
    crt::fclose(f);
}
