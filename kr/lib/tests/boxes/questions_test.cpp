// The delete confirmations and confirm_flags, the progress window with its
// Esc question, and the critical-error dialog.
#include <cstring>
#include <string>

#include "app_facts.h"
#include "boxes_fixture.h"
#include "startup.h"
#include "talmora/device_header.h"
#include "talmora/memory.h"

namespace {

// Drives the delete questions, the progress window and the critical-error dialog with scripted
// keys, then checks results, pictures and the globals they change. Each answer() queues one group
// of keys, which the idle hook types when a box waits, so groups are queued before the call and in
// the order of the boxes. confirm_flags and critical_error carry state between calls: a test sets
// them first and reads back what the dialog left. The number of shots tells whether a question
// appeared at all.
constexpr uint16_t key_a = 0x1E61, key_j = 0x2466, key_t = 0x1474, key_r = 0x1372;

std::string screen_text(const screen_shot &s)
{
    std::string all;
    // The newline after each row keeps a search from matching text that runs from one row into the
    // next.
    for (unsigned row = 0; row < 25; row++) all += s.row(row) + "\n";
    return all;
}

TEST_F(boxes_test, delete_all_stops_the_questions_it_answered)
{
    confirm_flags = confirm_read_only | confirm_system | confirm_every_file;
    answer({key_a, key_enter_code}); // "Delete all"
    EXPECT_EQ(confirm_delete_special("C:\\RO.TXT", 0x01), 1);
    // "Delete all" cleared two bits, the read-only one it was asked about and the one for every
    // file; the system bit stays.
    EXPECT_EQ(confirm_flags, confirm_system);
    EXPECT_EQ(shots.size(), 1u);
    // No more read-only or plain questions in this operation; a system file still asks.
    EXPECT_EQ(confirm_delete_special("C:\\RO2.TXT", 0x01), 1);
    // A box here would find no keys queued, get Esc and add a picture, so the unchanged count
    // shows that nothing was asked.
    EXPECT_EQ(confirm_delete_special("C:\\PLAIN.TXT", 0x00), 1);
    EXPECT_EQ(shots.size(), 1u);
    answer({key_j, key_enter_code});
    EXPECT_EQ(confirm_delete_special("C:\\SYS.TXT", 0x04), 0);
    answer({key_esc_code});
    // Esc gives -1, which the caller can tell from the 0 of the j button.
    EXPECT_EQ(confirm_delete_special("C:\\SYS.TXT", 0x04), -1);
    EXPECT_EQ(shots.size(), 3u);

    confirm_flags = 0;
    // No flag is set, so the answer is 1 without a question and no keys are queued.
    EXPECT_EQ(confirm_delete_directory("C:\\DIR"), 1);
    confirm_flags = confirm_subdirectories | confirm_every_file;
    answer({key_a, key_enter_code});
    EXPECT_EQ(confirm_delete_directory("C:\\DIR"), 1);
    EXPECT_EQ(confirm_flags, 0);
}

TEST_F(boxes_test, the_delete_question_for_each_kind)
{
    struct {
        // A positive kind is the number of selected files, -1 and -2 choose the read-only and
        // system texts, and 0 is the plain question about one file.
        int kind;
        std::vector<std::string> texts;
    } cases[] = {
        {5, {"   You have selected 5 file(s)", "Do you want to delete all the files"}},
        {-1, {"The following file is marked Read only.", "    Do you still wish to delete it?", "C:\\F.TXT"}},
        {-2, {"The following file is marked System.", "  Do you still wish to delete it?", "C:\\F.TXT"}},
        {0, {"Do you wish to delete", "C:\\F.TXT"}},
    };
    for (const auto &c : cases) {
        shots.clear();
        answer({key_enter_code});
        EXPECT_EQ(confirm_delete_dialog("C:\\F.TXT", c.kind), 1) << c.kind;
        const std::string all = screen_text(shot());
        for (const std::string &t : c.texts) EXPECT_NE(all.find(t), std::string::npos) << c.kind << ": " << t;
        if (c.kind == 5) {
            EXPECT_EQ(all.find("C:\\F.TXT"), std::string::npos);
        }
    }
}

TEST_F(boxes_test, the_progress_bar)
{
    progress_open("Copy", "Copying");
    ASSERT_TRUE(progress_window.flags & window_visible);
    // Counts the solid blocks (0xDB) in the bar's 64 cells, columns 8 to 71 of row 13.
    auto full_cells = [] {
        unsigned n = 0;
        for (unsigned x = 8; x < 72; x++) n += screen_get_char(x, 13) == 0xDB;
        return n;
    };
    EXPECT_EQ(full_cells(), 0u);
    EXPECT_EQ(progress_next_file("C:\\SRC\\BIG.DAT", "D:\\BIG.DAT", 6400), 0);
    EXPECT_EQ(progress_update(0), 0);
    EXPECT_EQ(full_cells(), 1u); // position 0 still shows one cell
    // 6400 bytes over 64 cells make 100 a cell, so 101 lies in the second cell. The full size must
    // stop at 64 cells and not give a 65th.
    progress_update(101);
    EXPECT_EQ(full_cells(), 2u);
    progress_update(6400);
    EXPECT_EQ(full_cells(), 64u);
    progress_next_file("C:\\SRC\\SMALL.DAT", "D:\\SMALL.DAT", 40);
    EXPECT_EQ(full_cells(), 0u);
    progress_update(1);
    EXPECT_EQ(full_cells(), 64u); // under 64 bytes: the whole bar at once
    std::string row11, row12;
    for (unsigned x = 13; x < 72; x++) row11 += char(screen_get_char(x, 11)), row12 += char(screen_get_char(x, 12));
    EXPECT_EQ(row11.rfind("C:\\SRC\\SMALL.DAT", 0), 0u);
    EXPECT_EQ(row12.rfind("D:\\SMALL.DAT", 0), 0u);
    progress_close();
    EXPECT_FALSE(progress_window.flags & window_visible);
    EXPECT_EQ(progress_update(10), 0); // nothing while not shown
}

TEST_F(boxes_test, esc_during_an_operation_asks_to_terminate)
{
    progress_open("Copy", nullptr);
    progress_next_file("C:\\A\\FIRST.TXT", "D:\\FIRST.TXT", 100);
    struct {
        std::vector<uint16_t> answer;
        // Enter on the current button and Esc both let the operation go on with 0; only t followed
        // by Enter ends it with 66.
        int result;
    } cases[] = {{{key_enter_code}, 0}, {{key_esc_code}, 0}, {{key_t, key_enter_code}, 66}};
    for (const auto &c : cases) {
        shots.clear();
        // This Esc goes straight into the keyboard buffer for progress_update to find. The answer
        // has to stay in the queue until the question itself waits.
        push_key(key_esc_code);
        answer(c.answer);
        EXPECT_EQ(progress_update(50), c.result);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_NE(screen_text(shot()).find("FIRST.TXT"), std::string::npos);
        EXPECT_EQ(screen_text(shot()).find("C:\\A\\FIRST.TXT"), std::string::npos); // the name alone
    }
    progress_close();
}

// A device header in the machine's memory, for the record's BP:SI.
uint32_t device_at(uint16_t seg, uint16_t attr, const char *name)
{
    device_header::layout h{};
    h.next = device_header::end_of_chain;
    h.attr = attr;
    // The name field is padded with spaces and has no terminating zero, so a name must not be
    // longer than the field.
    std::memset(h.name, ' ', sizeof h.name);
    std::memcpy(h.name, name, std::strlen(name));
    mem::write_bytes(mem::make_far(seg, 0), &h, sizeof h);
    // Segment in the high word and offset 0 in the low one: 0x9000 gives 0x90000000.
    return uint32_t(seg) << 16;
}

TEST_F(boxes_test, the_critical_error_dialog)
{
    // Not ready on B:, a read of the data area, retry and fail allowed.
    critical_error = critical_error_record{device_at(0x9000, 0x0000, "BLOCK"), 2, 0x18 | 0x06, 1};
    answer({key_enter_code}); // Abort is current
    EXPECT_EQ(check_critical_error(), 3);
    std::string all = screen_text(shot());
    for (const char *t : {"Error on drive B:", "Drive not ready", "Disk area of error:", "DATA"})
        EXPECT_NE(all.find(t), std::string::npos) << t;
    // The dialog clears the record it has reported, so the next check returns 0 without a box.
    EXPECT_EQ(critical_error.code, 0);
    EXPECT_EQ(critical_error.flags, 0);
    EXPECT_EQ(check_critical_error(), 0); // cleared

    // The buttons the error allows: Continue is disabled here, so its letter does nothing.
    critical_error = critical_error_record{device_at(0x9000, 0x0000, "BLOCK"), 2, 0x18, 1};
    // The c finds Continue disabled and moves nothing; r then selects Retry, and Enter returns 1.
    answer({0x2E63, key_r, key_enter_code});
    EXPECT_EQ(check_critical_error(), 1);
    // 0x38 is 0x18 with 0x20 added, the bit that allows Continue: the same c now selects it and
    // the result is 0.
    critical_error = critical_error_record{device_at(0x9000, 0x0000, "BLOCK"), 2, 0x38, 1};
    answer({0x2E63, key_enter_code});
    EXPECT_EQ(check_critical_error(), 0);
    critical_error = critical_error_record{device_at(0x9000, 0x0000, "BLOCK"), 2, 0x18, 1};
    answer({key_esc_code});
    // Esc counts as Abort, 3, and not as Continue.
    EXPECT_EQ(check_critical_error(), 3);

    // A character device: its name and the error text below.
    shots.clear();
    // Bit 0x8000 in the header's attribute marks a character device, so the dialog shows the
    // header's name in place of a drive letter.
    critical_error = critical_error_record{device_at(0x9000, 0x8000, "PRN"), 9, 0x80 | 0x38, 0};
    answer({key_enter_code});
    check_critical_error();
    all = screen_text(shot());
    for (const char *t : {"Error on device:", "PRN", "Printer out of paper.."})
        EXPECT_NE(all.find(t), std::string::npos) << t;
    EXPECT_EQ(shot().row(9, 18, 22), "Printer out of paper..");
    EXPECT_EQ(shot().row(7, 35, 3), "PRN");

    // A code past the table.
    shots.clear();
    // Code 40 has no text of its own and must fall back to the general one.
    critical_error = critical_error_record{device_at(0x9000, 0x0000, "X"), 40, 0x38, 2};
    answer({key_enter_code});
    check_critical_error();
    EXPECT_NE(screen_text(shot()).find("Unknown error"), std::string::npos);
}

} // namespace
