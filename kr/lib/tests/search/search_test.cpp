// The search routines over INPUT: case folding, hexadecimal patterns, where
// a search starts, partial matches across refills, the line counts of Find
// File's search and the not-found box.
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../stream/stream_fixture.h"
#include "search.h"

namespace {

// Runs the search routines over small files written into the fixture's root and compares each hit
// with a known offset. Most tests go through find, which opens the file as INPUT, fills
// search_string and the options, and calls search_stream. Two tests use search_file_handle instead
// and resume it by seeking one byte past each hit. The streams and the search settings are global,
// so SetUp and TearDown have to bring them to a known state around each test.
struct search_test : streams {
    std::vector<std::string> boxes;
    static search_test *now;
    void SetUp() override
    {
        streams::SetUp();
        // The box lambda captures nothing, so it reaches the running test through this static
        // pointer.
        now = this;
        search_info_box = [](const char *title, const char *text) {
            now->boxes.push_back(std::string(title) + "|" + text);
        };
        search_line_count = 0;
    }
    void TearDown() override
    {
        // INPUT has to be closed while the base fixture still stands, hence before
        // streams::TearDown.
        if (INPUT.handle >= 0) stream_close(INPUT);
        streams::TearDown();
    }
    void write(const std::string &name, const std::string &data)
    {
        std::ofstream(c.root + "/" + name, std::ios::binary) << data;
    }
    // Searches a file of data from position top with the options: the hit or -1.
    int64_t find(const std::string &data, const char *text, uint16_t options, uint32_t top = 0, uint16_t size = 4096)
    {
        if (INPUT.handle >= 0) stream_close(INPUT);
        write("data.bin", data);
        open_input("C:\\DATA.BIN", size);
        std::strcpy(search_string, text);
        INPUT.flags = options;
        // The start position travels in INPUT.crc, and must be set after open_input has prepared
        // the record.
        INPUT.crc = top;
        uint32_t hit = 0;
        // The wider return type keeps -1 apart from every 32-bit offset.
        return search_stream(hit) ? int64_t(hit) : -1;
    }
};
search_test *search_test::now;

struct find_case {
    const char *data;
    const char *text;
    uint16_t options;
    uint32_t top;
    int64_t expected;
};

TEST_F(search_test, finds_what_the_options_ask_for)
{
    // The backquote and @ differ by 20h just as a and A do, so folding by that bit alone would
    // wrongly match them. In hexadecimal patterns other characters are skipped and a lone last
    // digit is a byte of its own: 414 means 41h, 04h. With the cursor at 3 in "ab ab ab" the hit
    // is 3 from the cursor but 6 after it, and search_entire wins over search_from_cursor. In
    // "abababac" the match begun at 0 breaks at offset 5, yet the hit at 2 must not be lost. An
    // empty search string finds nothing.
    const find_case cases[] = {
        {"xx ABC", "abc", search_entire, 0, 3},
        {"xx ABC abc", "abc", search_entire | search_case, 0, 7},
        {"xx ABC", "abc", search_entire | search_case, 0, -1},
        {"A`", "a@", search_entire, 0, -1}, // only A-Z fold
        {"[{", "{", search_entire, 0, 1},
        {"zAB", "41 42", search_entire | search_hexadecimal, 0, 1},
        {"zA\x04", "414", search_entire | search_hexadecimal, 0, 1},
        {"zAB", "4142", search_entire | search_hexadecimal, 0, 1},
        {"zAB", "x4-1:42", search_entire | search_hexadecimal, 0, 1},
        {"hello end", "end", search_entire, 0, 6}, // the match ends with the last byte
        {"hello en", "end", search_entire, 0, -1},
        // Where the search starts: from the cursor itself, after it, or at 0.
        {"ab ab ab", "ab", search_from_cursor, 3, 3},
        {"ab ab ab", "ab", 0, 3, 6},
        {"ab ab ab", "ab", search_entire | search_from_cursor, 3, 0},
        {"aab", "ab", search_entire, 0, 1},
        {"abababac", "ababac", search_entire, 0, 2},
        {"", "a", search_entire, 0, -1},
        {"abc", "", search_entire, 0, -1},
    };
    for (const find_case &t : cases)
        EXPECT_EQ(find(t.data, t.text, t.options, t.top), t.expected)
            << "'" << t.data << "' for '" << t.text << "' options " << t.options << " from " << t.top;
}

TEST_F(search_test, the_start_options_are_one_shot)
{
    find("ab ab", "ab", search_entire | search_from_cursor | search_case, 3);
    // Only the case option survives a search; the two start options must be set again for the next
    // one.
    EXPECT_EQ(INPUT.flags & search_option_bits, search_case);
}

TEST_F(search_test, partial_matches_across_refills_are_backed_up)
{
    // Small buffers put partial matches across every refill; the hits must
    // be where a plain search of the bytes puts them.
    std::mt19937 random(7);
    std::string data;
    // Three letters only, so beginnings of the pattern turn up often; the fixed seed gives the
    // same data on each run.
    for (int i = 0; i < 5000; i++) data += "ab\n"[random() % 3];
    const std::string pattern = "abab\nab";
    // The appended copy guarantees a hit, so data.find never returns npos here.
    data += pattern;
    for (uint16_t size : {16, 17, 64, 4096}) {
        for (uint32_t top : {0u, 100u, 1000u}) {
            const size_t at = data.find(pattern, top);
            EXPECT_EQ(find(data, pattern.c_str(), search_from_cursor | search_case, top, size), int64_t(at))
                << "buffer " << size << " from " << top;
        }
        std::string upper = pattern;
        for (char &ch : upper) ch = char(toupper(ch));
        EXPECT_EQ(find(data, upper.c_str(), search_entire, 0, size), int64_t(data.find(pattern)));
    }
}

TEST_F(search_test, find_file_resumes_with_growing_line_counts)
{
    std::string data = "x\nab\n\nab\nab";
    // The hit at 9 has four newlines before it. The last one lies at 11 + 70000 and has 70004,
    // which 16 bits would cut to 4468.
    std::string lots(70000, '\n'); // more lines than 16 bits count
    data += lots + "ab";
    write("lines.txt", data);
    const int h = file_open("C:\\LINES.TXT", 0, 0, dos::action_open);
    ASSERT_GT(h, 0);
    std::vector<uint8_t> buffer(512);
    std::strcpy(search_string, "AB");
    std::vector<std::pair<int64_t, uint32_t>> hits;
    for (;;) {
        // This starts at 0 in each round, yet the expected counts cover the file from its start,
        // not just the stretch since the last seek.
        uint32_t lines = 0;
        const int64_t hit = search_file_handle(h, buffer.data(), uint16_t(buffer.size()), 0, lines);
        if (hit < 0) break;
        hits.push_back({hit, lines});
        // The search may have read ahead of the hit, so the file position is set explicitly; one
        // byte on is enough to avoid the same hit.
        ASSERT_GE(file_seek(h, int32_t(hit + 1), 0), 0);
    }
    file_close(h);
    // The handle is closed already; -1 keeps TearDown from closing it again through INPUT.
    INPUT.handle = -1;
    const std::vector<std::pair<int64_t, uint32_t>> expected = {{2, 1}, {6, 3}, {9, 4}, {11 + 70000, 70004}};
    EXPECT_EQ(hits, expected);
    EXPECT_TRUE(boxes.empty()); // Find File shows nothing
}

TEST_F(search_test, a_long_string_stands_on_its_own_line_in_the_box)
{
    // The limit lies between these two: 28 characters still share the line with the message, 55 in
    // all with the quotes, and 29 move to the next line.
    const std::string twenty_eight(28, 'x'), twenty_nine(29, 'y');
    std::strcpy(search_string, twenty_eight.c_str());
    search_not_found_box();
    std::strcpy(search_string, twenty_nine.c_str());
    search_not_found_box();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Search|Search string not found: '" + twenty_eight + "'");
    EXPECT_EQ(boxes[1], "Search|Search string not found:\n'" + twenty_nine + "'");
}

TEST_F(search_test, an_edit_objects_lines_are_not_searched_for_bytes)
{
    write("data.bin", "AB");
    open_input("C:\\DATA.BIN", 64);
    std::strcpy(search_string, "41");
    // As a plain file this would hit at 0, since 41h is the letter A; the edit source flag alone
    // makes the search fail.
    INPUT.flags = search_entire | search_hexadecimal | stream_edit_source;
    uint32_t hit = 0;
    EXPECT_EQ(search_stream(hit), 0);
    INPUT.flags = 0;
}

} // namespace

namespace {

// The hits of `grep -b -o -F` (with -i when asked) in the C locale.
std::vector<int64_t> grep_offsets(const std::string &file, const std::string &text, bool fold)
{
    // With -o the offset printed by -b is that of the match, not of its line. The text and the
    // path stand in single quotes, so neither may contain one.
    const std::string command =
        std::string("LC_ALL=C grep -a -b -o -F ") + (fold ? "-i " : "") + "-e '" + text + "' '" + file + "'";
    std::vector<int64_t> out;
    FILE *p = popen(command.c_str(), "r");
    // An empty list makes the caller's check for more than 1000 hits fail, so a missing grep
    // cannot pass as agreement.
    if (!p) return out;
    char line[256];
    while (std::fgets(line, sizeof line, p)) out.push_back(std::strtoll(line, nullptr, 10));
    pclose(p);
    return out;
}

TEST_F(search_test, every_hit_in_a_big_file_lies_where_grep_puts_it)
{
    // 50 MB of words with the string, its case variants and near misses
    // scattered through it, lines of all lengths.
    std::mt19937 random(2026);
    const char *const words[] = {"needle7", "NeEdLe7", "needle", "eedle7", "needl7",
                                 "hay",     "stack",   "n",      "e7",     "NEEDLE7"};
    {
        // The enclosing block closes the file, and so flushes it, before grep reads it.
        std::ofstream out(c.root + "/BIG.TXT", std::ios::binary);
        std::string chunk;
        size_t written = 0;
        while (written < 50u << 20) {
            chunk.clear();
            while (chunk.size() < 1u << 16) {
                const unsigned r = random();
                // One word in 50 comes from the special choice: r = 150 gives words[0], r = 100
                // gives words[2], "needle". The others come from the last five, among them
                // "NEEDLE7", so folding finds many more hits.
                chunk += (r % 50 == 0) ? words[r / 50 % 3 == 0 ? 0 : r / 50 % 10] : words[5 + r / 50 % 5];
                chunk += r % 7 ? ' ' : '\n';
            }
            out << chunk;
            written += chunk.size();
        }
    }
    for (const bool fold : {false, true}) {
        SCOPED_TRACE(fold ? "without case" : "with case");
        const std::vector<int64_t> expected = grep_offsets(c.root + "/BIG.TXT", "needle7", fold);
        ASSERT_GT(expected.size(), 1000u);
        const int h = file_open("C:\\BIG.TXT", 0, 0, dos::action_open);
        ASSERT_GT(h, 0);
        std::vector<uint8_t> buffer(32768);
        std::strcpy(search_string, "needle7");
        std::vector<int64_t> hits;
        for (;;) {
            uint32_t lines = 0;
            const int64_t hit =
                search_file_handle(h, buffer.data(), uint16_t(buffer.size()), fold ? 0 : search_case, lines);
            if (hit < 0) break;
            hits.push_back(hit);
            // grep lists matches that do not overlap; "needle7" cannot overlap itself, so resuming
            // one byte on gives the same list.
            if (file_seek(h, int32_t(hit + 1), 0) < 0) break;
        }
        file_close(h);
        INPUT.handle = -1;
        EXPECT_EQ(hits, expected);
    }
}

} // namespace
