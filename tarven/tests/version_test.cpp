// version_parse and version_compare over the edge cases of the version rules.
#include <gtest/gtest.h>

#include "version.h"

namespace {

struct compare_case {
    const char *installed;
    const char *candidate;
    int expected;
};

const compare_case compare_cases[] = {
    {"1.2", "1.10", 1}, // field 2: 10 against 2
    {"1.10", "1.2", 0},
    {"1.1", "1.05", 0}, // 1.05 reads 1, 0, 5: older than 1, 1
    {"1.05", "1.1", 1},
    {"1.0", "1.0.0", 0}, // numerically equal
    {"1.0.0", "1.0", 0},
    {"2.0", "2.0a", 1},
    {"2.0a", "2.0b", 1},
    {"2.0b", "2.0a", 0},
    {"2.0a", "2.0A", 0}, // equal texts without regard to case
    {"1.0-3", "1.0.3", 0},
    {"1.0.3", "1.0-4", 1},
    {"1.005", "1.05", 1},   // 1, 0, 0, 5 against 1, 0, 5
    {"1.0beta", "1.0", -1}, // the final letter does not follow a digit
    {"1.0", "1.0beta", -1},
    {"1.0beta", "1.0BETA", 0},      // equal texts come first
    {"1.0", "1.2.3.4.5.6.7.8", -1}, // eight fields
    {"1.0", "1.2.3.4.5.6.7", 1},    // seven are allowed
    {"1.0", "1234567890.1234", -1}, // a field above 32,000
    {"1.0", "1.0.0.0.0.0.001", -1}, // 15 characters, but the zeros make eight fields
    {"1.0", "32001", -1},
    {"1.0", "32000", 1},
    {"1.0", "1..2", -1},
    {"1.0", "1.", -1},
    {"1.0", ".1", -1},
    {"1.0", "1.-2", -1},
    {"1.0", "", -1},
    {"1.0", "a1", -1},
    {"1.0", "1 0", -1},
    {"1.0", nullptr, -1},
    {nullptr, "1.0", -1},
};

TEST(version_compare, edge_case_table)
{
    for (size_t i = 0; i < std::size(compare_cases); i++) {
        const compare_case &c = compare_cases[i];
        EXPECT_EQ(version_compare(c.installed, c.candidate), c.expected)
            << "row " << i << ": " << (c.installed ? c.installed : "(none)") << " -> "
            << (c.candidate ? c.candidate : "(none)");
    }
}

TEST(version_parse, leading_zero_after_a_separator_is_a_field_of_its_own)
{
    struct {
        const char *text;
        int32_t fields[8];
    } cases[] = {
        {"1.05", {1, 0, 5, 0, 0, 0, 0, 0}},   {"1.005", {1, 0, 0, 5, 0, 0, 0, 0}},
        {"1.00", {1, 0, 0, 0, 0, 0, 0, 0}},   {"007.1", {7, 1, 0, 0, 0, 0, 0, 0}}, // only after a separator
        {"2.0B", {2, 0, 0, 0, 0, 0, 0, 'b'}}, {"1-2.3-4.5-6.7c", {1, 2, 3, 4, 5, 6, 7, 'c'}},
    };
    for (const auto &c : cases) {
        int32_t fields[8];
        ASSERT_EQ(version_parse(c.text, fields), 0) << c.text;
        for (int i = 0; i < 8; i++) EXPECT_EQ(fields[i], c.fields[i]) << c.text << " field " << i + 1;
    }
}

TEST(version_parse, length_limit_is_fifteen_characters)
{
    int32_t fields[8];
    EXPECT_EQ(version_parse("1.2.3.4.5.6.789", fields), 0);
    EXPECT_EQ(version_parse("1.2.3.4.5.6.7890", fields), -1);
}

} // namespace
