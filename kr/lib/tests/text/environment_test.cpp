// %NAME% expansion over the program's environment block in the machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine_state.h"
#include "talmora/dos.h"
#include "talmora/psp.h"
#include "text.h"

namespace {

struct environment : testing::Test {
    uint16_t segment = 0;
    void SetUp() override { machine::reset_local(machine::layout_settings{}); }
    // Makes the block of these "NAME=value" strings the program's environment.
    void set(std::initializer_list<std::string> strings)
    {
        std::string block;
        for (const std::string &s : strings) block += s + '\0';
        block += '\0';
        uint16_t largest;
        ASSERT_EQ(dos::alloc(uint16_t(block.size() / 16 + 1), segment, largest), 0);
        ASSERT_TRUE(mem::write_bytes(mem::make_far(segment, 0), block.data(), block.size()));
        psp::set_env(dos::get_psp(), segment);
    }
    std::string expand(const char *text)
    {
        char buffer[expand_room + 8];
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, text);
        expand_environment(buffer);
        for (size_t i = expand_room; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "past the buffer";
        return buffer;
    }
};

TEST_F(environment, lookup_ends_the_name_at_a_percent_and_folds_case)
{
    set({"PATH=C:\\DOS", "Temp=D:\\T", "EMPTY=", "PA=short"});
    EXPECT_STREQ(env_lookup("PATH"), "C:\\DOS");
    EXPECT_STREQ(env_lookup("path%;x"), "C:\\DOS");
    EXPECT_STREQ(env_lookup("TEMP"), "D:\\T");
    EXPECT_STREQ(env_lookup("PA"), "short");
    EXPECT_STREQ(env_lookup("EMPTY"), "");
    EXPECT_EQ(env_lookup("PAT"), nullptr);
    EXPECT_EQ(env_lookup(""), nullptr);
    psp::set_env(dos::get_psp(), 0);
    EXPECT_EQ(env_lookup("PATH"), nullptr); // no environment at all
}

TEST_F(environment, references_expand_from_the_left)
{
    const std::string long_value(120, 'L');
    set({"PATH=C:\\DOS", "A=" + std::string(100, 'a'), "X=%x%", "Y=%PATH%", "LONG=" + long_value, "E="});
    const struct {
        const char *text;
        std::string want;
    } cases[] = {
        {"%PATH%;x", "C:\\DOS;x"},
        {"<%path%|%Path%>", "<C:\\DOS|C:\\DOS>"},
        {"%MISSING%", "%MISSING%"},
        {"50% off", "50% off"},               // a lone "%" stays
        {"%MISSING%PATH%", "%MISSING%PATH%"}, // scanning goes on behind the closing "%"
        {"%E%x", "x"},
        {"%%", "%%"},
        // Values are not expanded again: no loop, no second round.
        {"%X%", "%x%"},
        {"%Y% %X%", "%PATH% %x%"},
        // A value that would pass 127 characters leaves its reference.
        {"%LONG%", long_value},
        {"abcdefgh%LONG%", "abcdefgh%LONG%"},
        {"%A% %A%", std::string(100, 'a') + " %A%"}, // the second one does not fit
    };
    for (const auto &c : cases) EXPECT_EQ(expand(c.text), c.want) << c.text;
    // A smaller buffer bounds the expansion too.
    char small[8] = "%PATH%";
    EXPECT_STREQ(expand_environment(small, sizeof small), "C:\\DOS");
    char tiny[6] = "%A%";
    EXPECT_STREQ(expand_environment(tiny, sizeof tiny), "%A%");
}

} // namespace
