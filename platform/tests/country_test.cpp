// Country and code-page services (38h, 65h, 66h) and the code page of names.
#include <cstdlib>
#include <cstring>

#include "machine_state.h"
#include "scratch_drive.h"
#include "talmora/codepages.h"
#include "talmora/country.h"
#include "talmora/dos.h"

namespace {

// Each test starts on a fresh country 001 with code page 437.
class country : public ::testing::Test {
protected:
    void SetUp() override { machine::build_country(machine::st()); }
    void TearDown() override
    {
        unsetenv("TALMORA_COUNTRY");
        machine::build_country(machine::st());
    }
};

// The table a 65h reply points at: its length word and bytes.
std::string table_at(uint8_t id, uint16_t &length)
{
    dos::country_table_reply r = {};
    uint16_t got = 0;
    EXPECT_EQ(dos::ext_country_info(id, dos::current_country, dos::current_country, &r, sizeof r, got), 0);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(r.id, id);
    mem::far_ptr p = dos::far_of_dword(r.table);
    length = mem::peek16(p);
    std::string bytes(length, '\0');
    mem::read_bytes(mem::make_far(p.seg, uint16_t(p.off + 2)), bytes.data(), length);
    return bytes;
}

TEST_F(country, code_page_is_set_only_to_a_page_with_tables)
{
    uint16_t active = 0, system = 0;
    EXPECT_EQ(dos::get_code_page(active, system), 0);
    EXPECT_EQ(active, 437);
    EXPECT_EQ(system, 437);
    for (uint16_t page : {850, 852, 860, 866, 1125, 819, 620, 437}) {
        EXPECT_EQ(dos::set_code_page(page), 0) << page;
        dos::get_code_page(active, system);
        EXPECT_EQ(active, page);
        EXPECT_EQ(system, 437);
    }
    for (uint16_t page : {0, 1, 855, 1252, 65535}) EXPECT_EQ(dos::set_code_page(page), dos::error_file_not_found);
    dos::get_code_page(active, system);
    EXPECT_EQ(active, 437);
}

TEST_F(country, tables_follow_the_active_code_page)
{
    uint16_t length = 0;
    std::string upper = table_at(dos::country_upper_table, length);
    ASSERT_EQ(length, 0x80);
    EXPECT_EQ(uint8_t(upper[0x82 - 0x80]), 0x90); // e acute to E acute
    EXPECT_EQ(uint8_t(upper[0x83 - 0x80]), 'A');  // no A circumflex in 437
    EXPECT_EQ(uint8_t(upper[0x9B - 0x80]), 0x9B); // the cent sign stays
    EXPECT_EQ(table_at(dos::country_filename_upper_table, length), upper);
    ASSERT_EQ(dos::set_code_page(850), 0);
    upper = table_at(dos::country_upper_table, length);
    EXPECT_EQ(uint8_t(upper[0x83 - 0x80]), 0xB6); // 850 has A circumflex
    EXPECT_EQ(uint8_t(upper[0x9B - 0x80]), 0x9D); // o slash to O slash
    std::string lower = table_at(dos::country_lower_table, length);
    ASSERT_EQ(length, 0x100);
    EXPECT_EQ(uint8_t(lower['A']), 'a');
    EXPECT_EQ(uint8_t(lower[0x9D]), 0x9B);
    ASSERT_EQ(dos::set_code_page(866), 0);
    upper = table_at(dos::country_upper_table, length);
    EXPECT_EQ(uint8_t(upper[0xA0 - 0x80]), 0x80); // Cyrillic a
    EXPECT_EQ(dos::country_upcase_char(0xE0), 0x90);
    char text[] = "abc\xA0\xE0";
    dos::country_upcase_asciiz(text);
    EXPECT_STREQ(text, "ABC\x80\x90");
    // Another page's tables need that page to be active; the general record does not.
    char buf[64];
    uint16_t got = 0;
    EXPECT_EQ(dos::ext_country_info(dos::country_upper_table, 850, dos::current_country, buf, sizeof buf, got),
              dos::error_file_not_found);
    EXPECT_EQ(dos::ext_country_info(dos::country_general, 850, dos::current_country, buf, sizeof buf, got), 0);
}

TEST_F(country, filename_characters_and_records)
{
    uint16_t length = 0;
    std::string t = table_at(dos::country_filename_chars, length);
    ASSERT_EQ(length, 22);
    EXPECT_EQ(t.substr(0, 7), std::string("\x01\x00\xFF\x00\x00\x20\x02", 7));
    EXPECT_EQ(uint8_t(t[7]), 14);
    EXPECT_EQ(t.substr(8), ".\"/\\[]:|<>+=;,");

    dos::ext_country_reply r = {};
    uint16_t got = 0;
    ASSERT_EQ(dos::ext_country_info(dos::country_general, dos::current_country, 49, &r, sizeof r, got), 0);
    EXPECT_EQ(got, 41);
    EXPECT_EQ(uint16_t(r.size), 38);
    EXPECT_EQ(uint16_t(r.country), 49);
    EXPECT_EQ(uint16_t(r.code_page), 437);
    EXPECT_EQ(uint16_t(r.record.date_order), 1);
    EXPECT_STREQ(r.record.date_separator, ".");
    EXPECT_STREQ(r.record.decimal, ",");
    EXPECT_EQ(r.record.time_format & 1, 1);
    // A short buffer gets what fits; an unknown country or id an error.
    char small[7];
    ASSERT_EQ(dos::ext_country_info(dos::country_general, dos::current_country, 1, small, sizeof small, got), 0);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(dos::ext_country_info(dos::country_general, dos::current_country, 999, &r, sizeof r, got),
              dos::error_file_not_found);
    EXPECT_EQ(dos::ext_country_info(0x08, dos::current_country, dos::current_country, &r, sizeof r, got),
              dos::error_invalid_function);
    EXPECT_EQ(dos::ext_country_info(dos::country_general, dos::current_country, 1, &r, 4, got),
              dos::error_invalid_function);

    dos::country_record c = {};
    uint16_t code = 0;
    ASSERT_EQ(dos::get_country(0, c, code), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(uint16_t(c.date_order), 0);
    EXPECT_STREQ(c.currency, "$");
    EXPECT_STREQ(c.date_separator, "-");
    EXPECT_EQ(c.time_format & 1, 0);
    EXPECT_EQ(mem::peek8(dos::far_of_dword(c.case_map)), 0xCB); // a RETF
    EXPECT_EQ(dos::get_country(998, c, code), dos::error_file_not_found);
    EXPECT_EQ(dos::country_yes_no('y'), 1);
    ASSERT_EQ(dos::set_country(49), 0);
    ASSERT_EQ(dos::get_country(0, c, code), 0);
    EXPECT_EQ(code, 49);
    EXPECT_EQ(dos::country_yes_no('j'), 1);
    EXPECT_EQ(dos::country_yes_no('N'), 0);
    EXPECT_EQ(dos::country_yes_no('y'), 2);
}

TEST_F(country, setting_names_country_and_code_page)
{
    struct {
        const char *value;
        int result;
        uint16_t country, page;
    } cases[] = {
        {"049,850", 0, 49, 850}, {"49", 0, 49, 850},     {"001", 0, 1, 437},      {"7,1125", 0, 7, 1125},
        {"380", 0, 380, 1125},   {"48,620", 0, 48, 620}, {"999", -1, 1, 437},     {"49,855", -1, 1, 437},
        {"049,", -1, 1, 437},    {"x", -1, 1, 437},      {"49,850x", -1, 1, 437}, {"0", -1, 1, 437},
    };
    for (const auto &c : cases) {
        machine::build_country(machine::st());
        setenv("TALMORA_COUNTRY", c.value, 1);
        EXPECT_EQ(machine::read_country_setting(machine::st()), c.result) << c.value;
        uint16_t active = 0, system = 0;
        dos::get_code_page(active, system);
        EXPECT_EQ(active, c.page) << c.value;
        EXPECT_EQ(system, c.page) << c.value;
        EXPECT_EQ(machine::st().country, c.country) << c.value;
    }
}

// A host name with a character of code page 850 only: seen by its 850 form
// while 850 is active, found under its upper case, created from DOS bytes
// and listed again; under 437 it is only its alias.
TEST_F(country, names_follow_the_code_page)
{
    scratch_drive c;
    c.put("\xC3\xB8l.txt", "x"); // "øl.txt"
    ASSERT_EQ(dos::set_code_page(850), 0);
    dos::lfn_find_data f = {};
    uint16_t h = 0;
    ASSERT_EQ(dos::lfn_find_first("C:\\*.TXT", 0x37, 0, 1, f, h), 0);
    EXPECT_STREQ(f.long_name, "\x9Bl.txt");
    dos::lfn_find_close(h);
    uint16_t attr = 0;
    EXPECT_EQ(dos::lfn_get_attributes("C:\\\x9DL.TXT", attr), 0); // O slash: the upper case DOS gives
    uint16_t handle = 0;
    ASSERT_EQ(dos::create("C:\\\x9B\x9B.TXT", 0, handle), 0);
    dos::close(handle);
    EXPECT_TRUE(c.exists("\xC3\xB8\xC3\xB8.TXT") || c.exists("\xC3\x98\xC3\x98.TXT")) << c.list();
    ASSERT_EQ(dos::find_first("C:\\\x9D\x9D.TXT", 0), 0);
    EXPECT_STREQ(reinterpret_cast<dos::dta_record *>(mem::at(dos::get_dta(), 43))->name, "\x9D\x9D.TXT");
    // 852 has no o slash: the same file is now reached through its alias only.
    ASSERT_EQ(dos::set_code_page(852), 0);
    std::string seen;
    for (dos::err e = dos::lfn_find_first("C:\\*.TXT", 0x37, 0, 1, f, h); e == 0; e = dos::lfn_find_next(h, 1, f))
        seen += std::string(f.long_name) + "|";
    dos::lfn_find_close(h);
    EXPECT_EQ(seen.find('\x9B'), std::string::npos) << seen;
    EXPECT_NE(seen.find("~1.TXT|"), std::string::npos) << seen;
    EXPECT_NE(dos::lfn_get_attributes("C:\\\x9DL.TXT", attr), 0);
}

} // namespace
