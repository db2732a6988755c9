// read_line_alloc: lines of any length, the delimiter kept, the buffer grown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "db_scratch.h"
#include "line_reader.h"

namespace {

TEST(read_line_alloc, lines_delimiters_and_growth)
{
    db_scratch dir;
    std::string long_line(1000, 'x');
    std::string path = dir.put("lines", "short\n\n" + long_line + "\nlast without end");
    crt::FILE *f = crt::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char *buf = nullptr;
    size_t size = 0;
    std::vector<std::string> lines;
    std::vector<size_t> sizes;
    long n;
    while ((n = read_line_alloc(&buf, &size, '\n', f)) >= 0) {
        ASSERT_EQ(static_cast<size_t>(n), strlen(buf));
        lines.push_back(buf);
        sizes.push_back(size);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"short\n", "\n", long_line + "\n", "last without end"}));
    EXPECT_EQ(sizes[0], 120u);
    EXPECT_EQ(sizes[2], 1935u);                           // 120 -> 241 -> 483 -> 967 -> 1935
    EXPECT_EQ(read_line_alloc(&buf, &size, '\n', f), -1); // still at the end
    free(buf);
    crt::fclose(f);
}

TEST(read_line_alloc, other_delimiter_and_end_of_file)
{
    db_scratch dir;
    std::string path = dir.put("fields", "a\tbc\t");
    crt::FILE *f = crt::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char *buf = nullptr;
    size_t size = 0;
    EXPECT_EQ(read_line_alloc(&buf, &size, '\t', f), 2);
    EXPECT_STREQ(buf, "a\t");
    EXPECT_EQ(read_line_alloc(&buf, &size, '\t', f), 3);
    EXPECT_STREQ(buf, "bc\t");
    EXPECT_EQ(read_line_alloc(&buf, &size, '\t', f), -1);
    EXPECT_STREQ(buf, "");
    free(buf);
    crt::fclose(f);
}

} // namespace
