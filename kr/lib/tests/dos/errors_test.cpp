// The map from DOS codes to error numbers and the texts.
#include <gtest/gtest.h>

#include "dos_layer.h"

TEST(dos_errors, every_pair_and_range)
{
    // Each row is {DOS code, expected kr_errno}. Code 24 has to be listed because its 12 breaks
    // the rule for the range 19-36.
    const uint8_t pairs[][2] = {
        {1, 22},   {2, 2},    {3, 2},    {4, 24},   {5, 13},   {6, 9},   {7, 12},   {8, 12},   {9, 12},
        {10, 7},   {11, 8},   {12, 22},  {13, 22},  {15, 2},   {16, 13}, {17, 18},  {18, 2},   {33, 13},
        {53, 2},   {65, 13},  {67, 2},   {80, 17},  {82, 13},  {83, 13}, {87, 22},  {89, 11},  {108, 13},
        {109, 32}, {112, 28}, {114, 9},  {128, 10}, {129, 10}, {130, 9}, {131, 22}, {132, 13}, {145, 41},
        {158, 13}, {161, 2},  {164, 11}, {167, 13}, {183, 17}, {206, 2}, {215, 11}, {24, 12},
    };
    for (const auto &p : pairs) {
        // The -1 is constant; the detail goes to kr_errno as the mapped number and to
        // last_dos_error as the raw code.
        EXPECT_EQ(dosmaperr(p[0]), -1);
        EXPECT_EQ(kr_errno, p[1]) << "DOS code " << int(p[0]);
        EXPECT_EQ(last_dos_error, p[0]);
    }
    // Outside the table: 19-36 are access errors, 188-202 format errors, the rest invalid.
    for (unsigned code = 0; code < 256; ++code) {
        bool listed = false;
        for (const auto &p : pairs) listed = listed || p[0] == code;
        // Listed codes may differ from their range, so just the others are tried here: 20 gives
        // 13, 190 gives 8 and 0 gives 22.
        if (listed) continue;
        dosmaperr(uint16_t(code));
        const unsigned want = code >= 19 && code <= 36 ? 13 : code >= 188 && code <= 202 ? 8 : 22;
        EXPECT_EQ(kr_errno, want) << "DOS code " << code;
    }
    dosmaperr(0x7100); // a long-name call the volume lacks: the low byte counts
    // The low byte is 0, outside the table and both ranges, hence 22, while last_dos_error keeps
    // the whole word.
    EXPECT_EQ(kr_errno, 22);
    EXPECT_EQ(last_dos_error, 0x7100);
}

TEST(dos_errors, texts)
{
    EXPECT_STREQ(error_text(0), "No Error");
    EXPECT_STREQ(error_text(2), "No such file or directory");
    EXPECT_STREQ(error_text(16), "Resource device");
    EXPECT_STREQ(error_text(38), "Filename too long");
    EXPECT_STREQ(error_text(42), "Illegal byte sequence");
    // Numbers past the known texts, just beyond or far off, share one fixed string.
    EXPECT_STREQ(error_text(43), "Unknown error");
    EXPECT_STREQ(error_text(500), "Unknown error");
}
