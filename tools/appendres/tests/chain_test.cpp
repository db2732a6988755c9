// The resource chain: what the appender writes and how the walk reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain.h"
#include "resource_format.h"

namespace {

// A strings resource with count messages "m<id>".
std::string strings_of(unsigned count)
{
    std::string index, texts;
    for (unsigned id = 0; id < count; id++) {
        std::string t = "m" + std::to_string(id) + '\0';
        for (unsigned v : {unsigned(texts.size()), unsigned(t.size())}) {
            index += char(v & 0xFF);
            index += char(v >> 8);
        }
        texts += t;
    }
    std::string r = std::string(strings_magic, strings_magic_size) + "\r\n\x1a" + '\0';
    for (unsigned v : {count, unsigned(texts.size())}) {
        r += char(v & 0xFF);
        r += char(v >> 8);
    }
    return r + index + texts;
}

const std::string image = std::string("\x7f"
                                      "ELF")
    + std::string(1000, 'i');
const std::string critical = std::string(26, '\0') + "\x1E" + '\0' + "\xF9\xCB\xB0\x03\xCF" + "texts";

TEST(ResourceChain, AppendedChainWalksBackInTheOrderWritten)
{
    std::string file = image + chain_build(image.size(), critical, strings_of(254));
    std::vector<chain_item> items;
    uint64_t end = 0;
    chain_walk(file, items, end);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(end, image.size());
    const unsigned want[4][3] = {
        {0, 3, unsigned(strings_of(254).size())}, {1, 3, unsigned(critical.size())}, {1, 0, 33}, {2, 0, 16}};
    for (int k = 0; k < 4; k++) {
        EXPECT_EQ(items[k].type, want[k][0]);
        EXPECT_EQ(items[k].version, want[k][1]);
        EXPECT_EQ(items[k].length, want[k][2]);
    }
    EXPECT_EQ(file.substr(items[3].offset, 16),
              std::string("\x01\x02\xCE\x01\x02\x04", 6) + std::string("\xEE\x03\x00\x00", 4)
                  + std::string("\x06\x02\x00\x01\x00\x00", 6));
    EXPECT_TRUE(chain_check(file).empty());
}

TEST(ResourceChain, WalkStopsAtADamagedTrailer)
{
    std::string good = image + chain_build(image.size(), critical, strings_of(254));
    std::vector<chain_item> items;
    uint64_t end = 0;

    std::string bad_magic = good;
    bad_magic[bad_magic.size() - 1] = 'X';
    chain_walk(bad_magic, items, end);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(chain_check(bad_magic).empty());

    std::string too_long = good;
    too_long[too_long.size() - 16 + 3] = '\x7f'; // length beyond the file's start
    chain_walk(too_long, items, end);
    EXPECT_TRUE(items.empty());

    // a damaged trailer in the middle hides everything in front of it
    std::string middle = good;
    size_t strings_trailer = good.size() - 16 - strings_of(254).size() - 16;
    middle[strings_trailer + 8] = 'v';
    chain_walk(middle, items, end);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, 0u);
}

TEST(ResourceChain, CheckFindsWhatTheShellWouldRefuse)
{
    std::string res = strings_of(254);
    const struct {
        const char *what;
        std::string strings;
        const char *problem;
    } cases[] = {
        {"too few messages", strings_of(200), "not 254"},
        {"header claims more than the length", res.substr(0, res.size() - 3), "its header says"},
        {"bad magic", "Talmora STRINGS v2" + res.substr(18), "no valid header"},
        {"entry outside the texts",
         [&] {
             std::string s = res;
             s[26 + 4 * 10 + 1] = '\x70';
             return s;
         }(),
         "outside the texts"},
        {"entry without its NUL",
         [&] {
             std::string s = res;
             s[26 + 4 * 10 + 2] = 2;
             return s;
         }(),
         "outside the texts"},
    };
    for (const auto &k : cases) {
        std::vector<std::string> p = chain_check(image + chain_build(image.size(), critical, k.strings));
        ASSERT_FALSE(p.empty()) << k.what;
        EXPECT_NE(p[0].find(k.problem), std::string::npos) << k.what << ": " << p[0];
    }
}

TEST(ResourceChain, IndexCheckTable)
{
    // texts "ab\0" "c\0"
    const uint8_t texts[] = {'a', 'b', 0, 'c', 0};
    const struct {
        uint8_t index[8];
        int result;
    } cases[] = {
        {{0, 0, 3, 0, 3, 0, 2, 0}, 0},        {{0, 0, 0, 0, 9, 9, 0, 0}, 0}, // empty entries may point anywhere
        {{0, 0, 2, 0, 3, 0, 2, 0}, -1},                                      // not ending in NUL
        {{0, 0, 3, 0, 4, 0, 2, 0}, -1},                                      // past the end
        {{0, 0, 3, 0, 6, 0, 1, 0}, -1},                                      // offset past the end
        {{0, 0, 3, 0, 0xFF, 0xFF, 2, 0}, -1},
    };
    for (const auto &k : cases) EXPECT_EQ(strings_index_check(k.index, 2, texts, sizeof texts), k.result);
}

} // namespace
