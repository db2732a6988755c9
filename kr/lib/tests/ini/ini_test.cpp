// The INI reader on files of a scratch C:, and the line reader beneath it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_facts.h"
#include "dos_layer.h"
#include "fs/fs.h"
#include "ini.h"
#include "machine_state.h"
#include "scratch_dir.h"
#include "startup.h"
#include "stream.h"

namespace {

struct ini_files : testing::Test {
    scratch_dir c{"kr-ini"};
    void SetUp() override
    {
        machine::reset_local(machine::layout_settings{});
        const std::string drives = "C=" + c.root;
        setenv("TALMORA_DRIVES", drives.c_str(), 1);
        ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
        long_names_active = 0x71;
        INPUT = stream_record{};
    }
    void TearDown() override { long_names_active = 0; }

    std::string entry(const std::string &text, const char *section, const char *key)
    {
        c.put("T.INI", text);
        const char *value = ini_read_entry(section, key, "C:\\T.INI");
        EXPECT_EQ(INPUT.handle, -1) << "the file stays open";
        return value ? "<" + std::string(value) + ">" : "null";
    }

    // Every line the line reader gives for the text, with a '+' behind the cut ones.
    std::vector<std::string> lines(const std::string &text, uint16_t line_size)
    {
        c.put("L.TXT", text);
        std::vector<char> buffer(line_size);
        std::vector<std::string> out;
        EXPECT_GT(line_reader_open("C:\\L.TXT", buffer.data(), line_size), 0);
        for (const char *line; (line = line_reader_next());)
            out.push_back(std::string(line) + (INPUT.line_cut ? "+" : ""));
        stream_close(INPUT);
        return out;
    }
};

using list = std::vector<std::string>;

TEST_F(ini_files, line_ends_and_the_last_line)
{
    EXPECT_EQ(lines(std::string("a\r\nb\nc\rd\0e\r\n", 12), 16), (list{"a", "b", "c", "d", "e"}));
    // A file written with CR alone keeps the first character of each line.
    EXPECT_EQ(lines("one\rtwo\rthree\r", 16), (list{"one", "two", "three"}));
    // The last line needs no line end.
    EXPECT_EQ(lines("x=1\r\ny=2", 16), (list{"x=1", "y=2"}));
    EXPECT_EQ(lines("\n\nz", 16), (list{"", "", "z"}));
    EXPECT_EQ(lines("", 16), (list{}));
    // At most line size - 2 characters; the rest is a line of its own.
    EXPECT_EQ(lines("abcdefgh\r\nab\r\nabcdef", 6), (list{"abcd+", "efgh", "ab", "abcd+", "ef"}));
    EXPECT_EQ(lines("abcd\r\n", 6), (list{"abcd"}));
}

TEST_F(ini_files, the_lines_the_entries_are_read_from)
{
    const std::string ini = "[Load]\r\n"
                            "00 = \"a;b\" ; c\r\n"
                            "01=;comment only\r\n"
                            "  Key\t = value with blanks  \r\n"
                            "02=first\r\n"
                            "02=second\r\n"
                            "03=\r\n"
                            "03=late\r\n"
                            "; 04=commented\r\n"
                            "no equals sign\r\n"
                            "  [Other]\r\n"
                            "05=after an indented bracket\r\n"
                            "[ Spaced]\r\n"
                            "06=spaced\r\n"
                            "[Tail] trailing text\r\n"
                            "07=tail";
    struct lookup {
        const char *section, *key, *want;
    };
    for (const lookup &l : {
             lookup{"load", "00", "<\"a;b\" >"}, // quotes and the blank before the comment stay
             lookup{"LOAD", "01", "null"},       // a value beginning with ";"
             lookup{"Load", "key", "<value with blanks>"},
             lookup{"Load", "02", "<first>"}, // the first line of a key decides
             lookup{"Load", "03", "null"},    // even when its value is empty
             lookup{"Load", "04", "null"},
             lookup{"Load", "no equals sign", "null"},
             lookup{"Load", "05", "null"},  // an indented "[" ends the section
             lookup{"Other", "05", "null"}, // and never starts one
             lookup{"Spaced", "06", "null"},
             lookup{" Spaced", "06", "<spaced>"},
             lookup{"tail", "07", "<tail>"}, // the last line without a line end
             lookup{"Missing", "00", "null"},
         }) {
        EXPECT_EQ(entry(ini, l.section, l.key), l.want) << l.section << " / " << l.key;
    }
    EXPECT_EQ(ini_read_entry("Load", "00", "C:\\NONE.INI"), nullptr);
}

TEST_F(ini_files, numbered_entries_stop_at_the_first_missing_number)
{
    c.put("KR.INI", "[Menu]\r\n00=zero\r\n01=one\r\n02=two\r\n03=three\r\n");
    std::snprintf(ini_path, sizeof ini_path, "C:\\KR.INI");
    EXPECT_STREQ(ini_read_numbered("menu", 3), "three");
    EXPECT_EQ(ini_read_numbered("menu", 5), nullptr);
    int n = 0;
    while (ini_read_numbered("Menu", n)) ++n;
    EXPECT_EQ(n, 4);
    ini_path[0] = 0;
}

TEST_F(ini_files, a_line_longer_than_257_characters_is_judged_once)
{
    // The rest of an over-long line would read as "[Load]" or as an entry.
    const std::string pad(257, 'x');
    EXPECT_EQ(entry("[Load]\r\ncomment " + pad.substr(8) + "[Other]\r\n01=kept\r\n", "Load", "01"), "<kept>");
    EXPECT_EQ(entry("[Load]\r\n" + pad + "01=made up\r\n", "Load", "01"), "null");
    EXPECT_EQ(entry("[Load]\r\n" + pad + pad + "01=made up\r\n", "Load", "01"), "null");
    EXPECT_EQ(entry("; " + pad.substr(2) + "[Load]\r\n01=made up\r\n", "Load", "01"), "null");
    // Exactly 257 characters are still one line.
    EXPECT_EQ(entry("[Load]\r\n01=" + pad.substr(3) + "\r\n", "Load", "01"), "<" + pad.substr(3) + ">");
}

TEST_F(ini_files, without_a_file_argument_zero_names_it)
{
    c.put("PROG/KR.INI", "[A]\r\nb=c\r\n");
    char arg0[] = "C:\\PROG\\KR.EXE";
    char *argv[] = {arg0, nullptr};
    arg_count = 1;
    arg_vector = argv;
    EXPECT_STREQ(ini_read_entry("A", "b", nullptr), "c");
    arg_count = 0;
    arg_vector = nullptr;
}

TEST_F(ini_files, the_box_for_a_bad_or_missing_entry)
{
    static std::string shown;
    stream_reports.error_box = [](const char *title, const char *text) { shown = std::string(title) + "|" + text; };
    ini_entry_error("Editor", "07");
    EXPECT_EQ(shown, "Bad or missing Entry in KR.INI|Section: [Editor]\nEntry: [07]\n");
}

} // namespace
