// OUTPUT: the formatted writer, flushes that fail, the clipboard target.
#include <string>

#include "host_calls.h"
#include "input.h"
#include "stream_fixture.h"

namespace {

TEST_F(streams, printf_puts_cr_before_each_line_feed)
{
    open_output("C:\\T.INI", 64);
    // Three characters make four, since the CR put in before the LF counts in the result. The next
    // call works the same way: "[Load]" and "03=x" are 10 characters, and two CR LF pairs make it
    // 14.
    EXPECT_EQ(stream_printf("a\nb"), 4);
    EXPECT_EQ(stream_printf("[%s]\n%02d=%s\n", "Load", 3, "x"), 14);
    // The position covers bytes still in the buffer: 4 + 14 = 18 fit in its 64, before the flush.
    EXPECT_EQ(stream_tell_output(), 18u);
    EXPECT_EQ(stream_flush(), 1);
    stream_close(OUTPUT);
    EXPECT_EQ(c.get("T.INI"), "a\r\nb[Load]\r\n03=x\r\n");
}

TEST_F(streams, write_goes_in_one_piece_or_through_flushes)
{
    open_output("C:\\W.BIN", 10);
    EXPECT_EQ(stream_write("0123456", 7), 1);
    EXPECT_EQ(OUTPUT.index, 7);
    // Three bytes top the buffer up to 10 and are flushed with the first seven, so total becomes
    // 10. The other ten fill the buffer exactly and wait for the next flush.
    EXPECT_EQ(stream_write("789abcdefghij", 13), 1); // past the buffer: a flush on the way
    EXPECT_EQ(OUTPUT.total, 10u);
    EXPECT_EQ(stream_flush(), 1);
    EXPECT_EQ(stream_flush(), 1); // nothing left: nothing to do
    stream_close(OUTPUT);
    EXPECT_EQ(c.get("W.BIN"), "0123456789abcdefghij");
}

TEST_F(streams, a_short_write_sets_the_error_flag)
{
    struct writer_case {
        const char *what;
        const char *drive_words;
        bool inject;
    };
    for (const writer_case &w : {writer_case{"full drive", ",full", false}, writer_case{"ENOSPC", "", true}}) {
        SCOPED_TRACE(w.what);
        // Each case needs its own machine, and start() reads drive_words while building the drive
        // list, so the words must be set before it runs.
        TearDown();
        drive_words = w.drive_words;
        start();
        open_output("C:\\F.BIN", 16);
        // Sixteen puts only fill the buffer. The seventeenth is the first to need a write, which
        // is why the fault can be armed after the loop.
        for (int i = 0; i < 16; ++i) ASSERT_EQ(stream_putc('x'), 1);
        if (w.inject) host::fault_set(host::call_write, 1, ENOSPC);
        EXPECT_EQ(stream_putc('y'), 0); // the full buffer cannot be flushed
        EXPECT_TRUE(OUTPUT.flags & stream_error);
        EXPECT_EQ(stream_flush(), 0);
        EXPECT_EQ(OUTPUT.total, 0u);
        EXPECT_EQ(kr_errno, e_nospc);
        host::fault_set(host::call_write, 0, 0);
        stream_close(OUTPUT);
    }
}

TEST_F(streams, progress_hook_sees_each_flush_and_can_stop_it)
{
    // The hook lambda captures nothing, so its record and its answer live in statics. These
    // outlast one run of the test and are reset first.
    static std::string calls;
    static int answer;
    calls.clear();
    answer = 1;
    progress_hook = [](int which) {
        calls += char('0' + which);
        return answer;
    };
    open_output("C:\\P.BIN", 4);
    OUTPUT.flags |= stream_progress | stream_crc;
    // "abcd" fills the buffer and goes out while the hook answers 1; "ef" stays for the flush that
    // the hook refuses.
    EXPECT_EQ(stream_write("abcdef", 6), 1);
    answer = 0;
    EXPECT_EQ(stream_flush(), 0);
    EXPECT_TRUE(OUTPUT.flags & stream_error);
    EXPECT_EQ(calls, "11");
    EXPECT_EQ(~OUTPUT.crc, 0x4B8E39EFu); // "abcdef": the CRC ran over both flushes
    stream_close(OUTPUT);
}

TEST_F(streams, a_clipboard_stream_hands_over_one_buffer)
{
    block.system_options |= option_system_clipboard;
    init_clipboard_link();
    ASSERT_TRUE(stream_init(OUTPUT, 8));
    OUTPUT.flags |= stream_clipboard;
    const std::string text = "0123456789";
    int put = 0;
    while (put < int(text.size()) && stream_putc(text[size_t(put)])) ++put;
    // No file stands behind this stream, so a full buffer is the end: the ninth put fails instead
    // of making room.
    EXPECT_EQ(put, 8);
    EXPECT_EQ(stream_putc('z'), 0);
    EXPECT_EQ(stream_write("zz", 2), 0);
    EXPECT_EQ(stream_flush(), 0);
    const char *pasted = clipboard_paste();
    ASSERT_NE(pasted, nullptr);
    EXPECT_STREQ(pasted, "01234567");
    clipboard_free();
    stream_free_buffer(OUTPUT);
    // The formatted writer stops at the first put that fails.
    ASSERT_TRUE(stream_init(OUTPUT, 4));
    OUTPUT.flags |= stream_clipboard;
    // "ab", CR and LF fill the four bytes. The put of "c" fails, and the result counts just what
    // went in.
    EXPECT_EQ(stream_printf("ab\n%s", "cd"), 4);
    EXPECT_STREQ(clipboard_paste(), "ab\r\n");
    clipboard_free();
    stream_free_buffer(OUTPUT);
}

} // namespace
