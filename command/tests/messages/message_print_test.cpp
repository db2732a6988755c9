// Printing messages, prompts and the error reports.
#include <gtest/gtest.h>

#include "message_errors.h"
#include "message_fixture.h"
#include "messages.h"
#include "shell.h"
#include "strings_resource.h"

namespace {

// A file with the build's own texts for a few ids, prompts among them.
class message_print_test : public ::testing::Test {
protected:
    // Runs once for the suite. All 254 ids start with a filler text, so a report that picks an id
    // not set below shows up as "text".
    static void SetUpTestSuite()
    {
        std::vector<std::string> t(254, "text\n");
        t[13] = "File not found. - '%s'\n";
        t[92] = "%s: Permission denied\n";
        t[93] = "%s: No such file or directory\n";
        t[94] = "%s: Unknown error\n";
        t[149] = "No file removed.\n";
        t[150] = "One file removed.\n";
        t[151] = "%u files removed.\n";
        // A prompt starts with its key count, then that many keys, then one answer for each key,
        // then the question. Here 9 keys are followed by 9 answers, and q at index 7 gives answer
        // 4.
        t[117] =
            std::string("\x09YyNnAaQq\x03\x01\x01\x02\x02\x03\x03\x04\x04\x04") + "Overwrite '%s' (Yes/No/All/Quit) ? ";
        t[114] = std::string("\x02Yy\x01\x01") + "Sure? ";
        // Nine keys would need 18 bytes behind the count, but only 9 follow.
        t[200] = std::string("\x09YyNn") + "short"; // its key bytes do not fit
        put_file("MSG.COM", with_chain("image", {{strings_resource_of(t), 0, 3}}));
    }
    void SetUp() override { strings_location = "C:\\MSG.COM"; }
};

TEST_F(message_print_test, prints_with_the_arguments_given_and_dos_line_ends)
{
    captured c = capture(
        [](void *) {
            show_message(13, "A.TXT");
            show_error(13, "B.TXT");
            show_message(13);       // a missing argument never reads past the list
            show_message(900, "x"); // no such id
        },
        nullptr);
    EXPECT_EQ(c.out, "File not found. - 'A.TXT'\r\nFile not found. - '?'\r\nString #900\r\n");
    EXPECT_EQ(c.err, "File not found. - 'B.TXT'\r\n");
}

// The second argument is the id for a count of none. A count of 1 takes the next id and a larger
// one the id after that, so 7 gives 149 + 2 = 151, whose %u takes the count.
TEST_F(message_print_test, count_messages_pick_their_id)
{
    captured c = capture(
        [](void *) {
            show_count_message(0, 149);
            show_count_message(1, 149);
            show_count_message(7, 149);
        },
        nullptr);
    EXPECT_EQ(c.out, "No file removed.\r\nOne file removed.\r\n7 files removed.\r\n");
}

TEST_F(message_print_test, error_reports_follow_the_error_number)
{
    const struct {
        int number;
        const char *errno_text, *file_text;
    } cases[] = {
        {error_access_denied, "X: Permission denied\r\n", "File not found. - 'X'\r\n"},
        {error_no_file, "X: No such file or directory\r\n", "File not found. - 'X'\r\n"},
        {error_no_memory, "X: Unknown error\r\n", "text\r\n"},
        {error_out_of_range, "X: Unknown error\r\n", "text\r\n"},
    };
    for (const auto &k : cases) {
        // Both reports go by this number: with error_no_file, report_errno picks text 93 and
        // report_file_error picks text 13.
        error_number = k.number;
        captured c = capture([](void *) { report_errno("X"); }, nullptr);
        EXPECT_EQ(c.err, k.errno_text) << k.number;
        c = capture([](void *) { report_file_error("X"); }, nullptr);
        EXPECT_EQ(c.err, k.file_text) << k.number;
    }
    // error_number still holds error_out_of_range from the last case, which gave report_file_error
    // the filler text; this report uses text 13 all the same.
    captured c = capture([](void *) { report_file_not_found_name("Y"); }, nullptr);
    EXPECT_EQ(c.err, "File not found. - 'Y'\r\n");
}

TEST_F(message_print_test, prompt_parts_and_answers)
{
    prompt_keys keys;
    std::string question;
    ASSERT_EQ(message_prompt_parts(117, keys, question), 1);
    EXPECT_EQ(keys.keys, "YyNnAaQq\x03");
    EXPECT_EQ(question, "Overwrite '%s' (Yes/No/All/Quit) ? ");
    const struct {
        int key, answer;
    } cases[] = {{'Y', 1}, {'n', 2}, {'A', 3}, {'q', 4}, {3, 4}, {'x', 0}, {'\r', 0}};
    for (const auto &k : cases) EXPECT_EQ(prompt_answer(keys, k.key), k.answer) << k.key;
    EXPECT_EQ(message_prompt_parts(200, keys, question), 0);
}

// Keys still to be typed and beeps heard so far, kept outside the test so that the captureless
// hook lambdas reach them.
std::string key_script;
int beeps = 0;

// For "x\x01n" the x is echoed and wiped with backspace, blank, backspace, byte 1 only beeps, and
// n is taken: two beeps, answer 2.
TEST_F(message_print_test, ask_user_waits_for_a_key_of_the_set)
{
    prompt_hooks.read_key = [] {
        if (key_script.empty()) return -1;
        // Unsigned, so a byte above 7Fh doesn't turn negative and pass for the -1 that means end
        // of input.
        int k = (unsigned char)key_script[0];
        key_script.erase(0, 1);
        return k;
    };
    prompt_hooks.beep = [] { beeps++; };
    const struct {
        unsigned id;
        const char *keys;
        int answer, beeps;
        const char *out;
    } cases[] = {
        {117, "a", 3, 0, "Overwrite 'F' (Yes/No/All/Quit) ? a\b\r\n"},
        {117, "x\x01n", 2, 2, "Overwrite 'F' (Yes/No/All/Quit) ? x\b \bn\b\r\n"},
        {117, "", 4, 0, "Overwrite 'F' (Yes/No/All/Quit) ? \r\n"}, // end of input: Ctrl-C's answer
        {114, "", 0, 0, "Sure? \r\n"},                             // no Ctrl-C in the set: none
        {13, "y", 0, 0, ""},                                       // not a prompt
    };
    for (const auto &k : cases) {
        key_script = k.keys;
        beeps = 0;
        // Static because capture takes a plain function pointer, and a lambda converts to one only
        // without captures.
        static int answer;
        static unsigned id;
        id = k.id;
        captured c = capture([](void *) { answer = ask_user(id, "F"); }, nullptr);
        EXPECT_EQ(answer, k.answer) << k.id << " " << k.keys;
        EXPECT_EQ(beeps, k.beeps) << k.id << " " << k.keys;
        EXPECT_EQ(c.out, k.out) << k.id << " " << k.keys;
    }
}

} // namespace
