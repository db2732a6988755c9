// Loading the strings resource from the shell's file, and what a damaged or
// foreign file leads to.
#include <gtest/gtest.h>

#include <cstdio>

#include "message_fixture.h"
#include "memory_blocks.h"
#include "messages.h"
#include "resource_format.h"
#include "strings_resource.h"
#include "talmora/dos.h"

namespace {

// Builds shell files with good, damaged or absent resources and checks what the loader makes of
// them. Asking for a text loads the resource from strings_location if none is loaded. When loading
// fails, the loader asks for another location through read_line, which answer_line serves from a
// queue. The loaded block and the hooks are process-wide, so SetUp resets them and TearDown
// releases the block. The literal is split because the E would otherwise be read as a further hex
// digit of \x7f.
const std::string image = std::string("\x7f"
                                      "ELF")
    + std::string(300, 'x');

std::vector<std::string> texts_upto(unsigned count)
{
    std::vector<std::string> t;
    for (unsigned id = 0; id < count; id++) t.push_back("text " + std::to_string(id) + "\n");
    return t;
}

// The usual chain of a build, with strings as its last resource.
std::string shell_file(const std::string &strings)
{
    // Given as data, type, version. A walk meets them from the end of the file: 0/3, 1/3, 1/0,
    // 2/0.
    return with_chain(
        image,
        {{std::string(16, 't'), 2, 0}, {std::string(33, 'f'), 1, 0}, {std::string(40, 'c'), 1, 3}, {strings, 0, 3}});
}

int answers_asked = 0;
std::vector<std::string> answers;
int answer_line(std::string &line, unsigned)
{
    answers_asked++;
    if (answers.empty()) return -1;
    line = answers.front();
    answers.erase(answers.begin());
    return 0;
}

class strings_load_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch_root();
        // A block left by an earlier test would serve its own texts without the new file being
        // read.
        strings_release();
        strings_hooks.read_line = answer_line;
        answers_asked = 0;
        answers.clear();
    }
    void TearDown() override { strings_release(); }
    void use(const std::string &dos_name) { strings_location = dos_name; }
};

TEST_F(strings_load_test, loads_the_last_resource_and_serves_its_texts)
{
    std::vector<std::string> t = texts_upto(20);
    t[5] = no_text;
    put_file("GOOD.COM", shell_file(strings_resource_of(t)));
    use("C:\\GOOD.COM");
    ASSERT_NE(strings_load(), 0);
    EXPECT_EQ(strings_count, 20);
    const struct {
        unsigned id;
        const char *text;
    } cases[] = {
        {0, "text 0\n"},
        {19, "text 19\n"},
        {5, "String #5\n"},              // length 0: the fall-back
        {20, "String #20\n"},            // at the count
        {60, "Cannot open file '%s'\n"}, // beyond it, with a built-in text
        {24, "Environment variable %s cannot be set.\nOut of environment space?\n"},
    };
    for (const auto &k : cases) {
        std::string text;
        ASSERT_TRUE(message_text(k.id, text));
        EXPECT_EQ(text, k.text) << k.id;
    }
    std::string line;
    ASSERT_TRUE(message_line(3, line));
    EXPECT_EQ(line, "text 3");
    EXPECT_EQ(answers_asked, 0);
}

// The header takes 26 bytes, with the text count at 22 and the size of the text area at 24. Ten
// texts of 8 bytes each, NUL included, make 26 + 40 + 80 = 146 bytes; a count of 11 would need
// 150. Entry 2 starts at 26 + 4 * 2 = 34 with offset 16 and length 8. 40h in the high byte makes
// the offset 4010h, far past the 80 bytes, and length 3 ends the text on its 'x', not on a NUL.
TEST_F(strings_load_test, refuses_resources_that_do_not_hold_what_they_claim)
{
    std::string good = strings_resource_of(texts_upto(10));
    auto patched = [&](size_t at, char v) {
        std::string s = good;
        s[at] = v;
        return s;
    };
    const struct {
        const char *what;
        std::string strings;
        int status;
    } cases[] = {
        {"good", good, strings_ok},
        {"bad magic", patched(3, 'X'), strings_bad_magic},
        {"shorter than its header", good.substr(0, 20), strings_bad_size},
        {"header claims more texts", good.substr(0, good.size() - 4), strings_bad_size},
        {"header claims more ids", patched(22, 11), strings_bad_size},
        {"entry beyond the texts", patched(26 + 4 * 2 + 1, 0x40), strings_bad_size},
        {"entry without its NUL", patched(26 + 4 * 2 + 2, 3), strings_bad_size},
    };
    for (const auto &k : cases) {
        strings_release();
        put_file("S.COM", shell_file(k.strings));
        int status = -1;
        // The walk returns 1 for a refused resource as well, so the verdict comes through status;
        // a -1 left there would mean that it was never set.
        EXPECT_EQ(resource_walk("C:\\S.COM", 0, strings_load_resource, &status), 1) << k.what;
        EXPECT_EQ(status, k.status) << k.what;
        EXPECT_EQ(strings_segment != 0, k.status == strings_ok) << k.what;
    }
}

TEST_F(strings_load_test, damaged_last_trailer_asks_for_the_location_and_falls_back)
{
    std::string file = shell_file(strings_resource_of(texts_upto(254)));
    // One byte inside the 16-byte trailer is enough: the walk starts at the end of the file and
    // finds no trailer to follow.
    file[file.size() - 2] = '?';
    put_file("BROKEN.COM", file);
    use("C:\\BROKEN.COM");
    std::string text;
    captured c = capture([](void *t) { message_text(16, *static_cast<std::string *>(t)); }, &text);
    EXPECT_EQ(answers_asked, 1);
    EXPECT_EQ(text, "String #16\n");
    EXPECT_NE(c.out.find("Failed to load the strings resource into memory, the location\r\n"), std::string::npos);
    EXPECT_NE(c.out.find("%COMSPEC%"), std::string::npos);
    EXPECT_EQ(strings_segment, 0);
}

TEST_F(strings_load_test, an_answer_naming_a_good_file_loads_from_it)
{
    std::string file = shell_file(strings_resource_of(texts_upto(254)));
    std::string broken = file;
    broken[broken.size() - 5] = 'x'; // inside the last trailer's magic
    put_file("BROKEN.COM", broken);
    put_file("GOOD.COM", file);
    use("C:\\BROKEN.COM");
    // The first answer can't be opened, so the question is put again; the second one is kept as
    // the new strings_location.
    answers = {"C:\\NOSUCH.COM", "C:\\GOOD.COM"};
    std::string text;
    captured c = capture([](void *t) { message_text(7, *static_cast<std::string *>(t)); }, &text);
    EXPECT_EQ(text, "text 7\n");
    EXPECT_EQ(answers_asked, 2);
    EXPECT_EQ(strings_location, "C:\\GOOD.COM");
    // the wrong answer was reported with the built-in text of message 60
    EXPECT_NE(c.err.find("Cannot open file 'C:\\NOSUCH.COM'"), std::string::npos) << c.err;
}

TEST_F(strings_load_test, a_message_asked_for_while_loading_gets_its_fallback)
{
    put_file("NONE.COM", image);
    use("C:\\NONE.COM");
    static std::string inner;
    strings_hooks.read_line = [](std::string &, unsigned) {
        // This runs while the outer load still waits for its answer; a second load started here
        // would ask again and recurse without end.
        message_text(16, inner); // the line editor showing a message meanwhile
        return -1;
    };
    std::string text;
    capture([](void *t) { message_text(16, *static_cast<std::string *>(t)); }, &text);
    EXPECT_EQ(inner, "String #16\n");
    EXPECT_EQ(text, "String #16\n");
    EXPECT_EQ(strings_guard, 1);
}

TEST_F(strings_load_test, release_gives_the_block_back)
{
    put_file("GOOD.COM", shell_file(strings_resource_of(texts_upto(254))));
    use("C:\\GOOD.COM");
    uint16_t seg = 0, before = 0, after = 0;
    // A request for FFFFh paragraphs is too large to be met, so DOS refuses it and reports the
    // largest free size, which is compared before and after.
    dos::alloc(0xFFFF, seg, before);
    ASSERT_NE(strings_load(), 0);
    strings_release();
    EXPECT_EQ(strings_segment, 0);
    dos::alloc(0xFFFF, seg, after);
    EXPECT_EQ(after, before);
    // loaded again on the next message
    std::string text;
    ASSERT_TRUE(message_text(200, text));
    EXPECT_EQ(text, "text 200\n");
}

TEST_F(strings_load_test, the_block_goes_to_upper_memory_unless_low)
{
    put_file("GOOD.COM", shell_file(strings_resource_of(texts_upto(254))));
    use("C:\\GOOD.COM");
    for (uint8_t low : {0, 1}) {
        // Without the release, the block already loaded would stay where the previous round put
        // it.
        strings_release();
        keep_data_low = low;
        uint16_t seg = strings_load();
        ASSERT_NE(seg, 0);
        // Segment A000h is the 640 KB line: conventional memory lies below it, upper memory above.
        if (low)
            EXPECT_LT(seg, 0xA000);
        else
            EXPECT_GE(seg, 0xA000) << "the machine's default layout has upper memory";
    }
    keep_data_low = 0;
}

TEST_F(strings_load_test, no_memory_for_the_block_is_reported_and_falls_back)
{
    put_file("GOOD.COM", shell_file(strings_resource_of(texts_upto(254))));
    use("C:\\GOOD.COM");
    // take every free block, upper memory included
    std::vector<uint16_t> taken;
    uint8_t link = dos::get_umb_link();
    uint16_t strategy = dos::get_strategy();
    dos::set_umb_link(1);
    for (uint16_t area : {0x40, 0x00}) { // upper memory only, then low memory
        dos::set_strategy(area);
        for (;;) {
            uint16_t seg = 0, largest = 0;
            // The refused request yields the largest free size, which is then taken whole, until
            // nothing is left. With free blocks of 300h and 20h paragraphs, the first round takes
            // 300h and the second 20h.
            if (dos::alloc(0xFFFF, seg, largest) == 0) {
                taken.push_back(seg);
                continue;
            }
            if (largest == 0 || dos::alloc(largest, seg, largest)) break;
            taken.push_back(seg);
        }
    }
    // Put back before the message is asked for, so the loader starts from the usual allocation
    // settings.
    dos::set_strategy(strategy);
    dos::set_umb_link(link);
    std::string text;
    captured c = capture([](void *t) { message_text(16, *static_cast<std::string *>(t)); }, &text);
    for (uint16_t seg : taken) dos::free(seg);
    EXPECT_NE(c.out.find("[Out of memory loading STRINGS.]\r\n"), std::string::npos) << c.out;
    EXPECT_EQ(text, "String #16\n");
    EXPECT_EQ(answers_asked, 1);
    EXPECT_EQ(strings_segment, 0);
}

TEST_F(strings_load_test, a_swap_name_is_read_first_while_its_file_exists)
{
    put_file("SHELL.COM", shell_file(strings_resource_of({"from com\n"})));
    put_file("SHELL.SWP", shell_file(strings_resource_of({"from swp\n"})));
    use("C:\\SHELL.COM");
    strings_swp_position = 9; // where "COM" stands in the location
    // Position 9 in C:\SHELL.COM is the C of COM, whose place SWP takes while such a file exists.
    EXPECT_EQ(strings_file_name(), "C:\\SHELL.SWP");
    std::string text;
    ASSERT_TRUE(message_text(0, text));
    EXPECT_EQ(text, "from swp\n");
    // The loaded block would go on serving "from swp"; after the release the next message reads a
    // file again.
    strings_release();
    std::remove((scratch_root() + "/SHELL.SWP").c_str());
    EXPECT_EQ(strings_file_name(), "C:\\SHELL.COM");
    ASSERT_TRUE(message_text(0, text));
    EXPECT_EQ(text, "from com\n");
    strings_swp_position = 0;
}

// The strings data and its 16-byte trailer end the file, and the trailer before them takes the 16
// bytes ahead of that data; its tenth byte is changed. The walk can't get past it, since a
// trailer's size field is what leads to the resource before.
TEST_F(strings_load_test, walk_sees_only_the_resources_behind_the_last_damaged_trailer)
{
    std::string strings = strings_resource_of(texts_upto(3));
    std::string file = shell_file(strings);
    // damage the type 1 version 3 trailer: only the strings resource is seen
    file[file.size() - 16 - strings.size() - 16 + 9] = 'e';
    put_file("MID.COM", file);
    static std::vector<unsigned> seen;
    seen.clear();
    auto note = [](uint16_t type, uint16_t version, uint32_t, uint16_t, void *) {
        seen.push_back(type * 10u + version);
        // Zero lets the walk go on, and a walk that runs to its end this way returns 0; a file
        // that can't be opened gives -1.
        return 0;
    };
    EXPECT_EQ(resource_walk("C:\\MID.COM", resource_any, note, nullptr), 0);
    EXPECT_EQ(seen, std::vector<unsigned>{3});
    put_file("ALL.COM", shell_file(strings));
    seen.clear();
    EXPECT_EQ(resource_walk("C:\\ALL.COM", resource_any, note, nullptr), 0);
    EXPECT_EQ(seen, (std::vector<unsigned>{3, 13, 10, 20}));
    EXPECT_EQ(resource_walk("C:\\NOSUCH.COM", resource_any, note, nullptr), -1);
    EXPECT_EQ(resource_walk("", resource_any, note, nullptr), -1);
}

} // namespace
