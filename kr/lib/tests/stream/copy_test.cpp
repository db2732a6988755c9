// Copying through the lent buffer, and the opening of a copy's two files.
#include <zlib.h>

#include <string>

#include "file_list.h"
#include "host_calls.h"
#include "stream_fixture.h"

namespace {

// Copies patterned bytes from INPUT to OUTPUT and compares the result with the source, zlib's
// CRC-32 and the streams' own totals. Other tests provoke failures: host faults, a cancel from
// progress_hook, a declined overwrite, a missing source and an exhausted far heap. Streams, hooks
// and faults are global, so what one test opens or sets can reach the next. The lambdas that stand
// in for message boxes capture nothing, which is why the text they record sits in static
// variables.
std::string pattern(size_t n)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + i / 97) & 0xFF);
    return s;
}

uint32_t zlib_crc(const std::string &s)
{
    // This is the finished checksum; a stream's crc field holds the register before its final
    // inversion, so the tests compare with ~crc.
    return uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(s.data()), uInt(s.size())));
}

TEST_F(streams, copy_bytes_copies_exactly_around_the_buffer_size)
{
    constexpr uint16_t size = 512;
    const std::string data = pattern(6000);
    c.put("SRC.BIN", data);
    // The lengths lie on, just below and just above the 512-byte buffer, then at several buffers:
    // 1536 and 2637.
    for (uint32_t n : {0u, 1u, size - 1u, uint32_t(size), size + 1u, 3u * size, 5u * size + 77u}) {
        // Some bytes read first, so the copy starts inside INPUT's buffer.
        for (uint32_t before : {0u, 5u}) {
            SCOPED_TRACE("n " + std::to_string(n) + " read before " + std::to_string(before));
            open_input("C:\\SRC.BIN", size);
            open_output("C:\\DST.BIN", 300);
            INPUT.flags |= stream_crc | stream_count;
            OUTPUT.flags |= stream_crc;
            for (uint32_t i = 0; i < before; ++i) ASSERT_EQ(stream_putc(stream_getc()), 1);
            // OUTPUT must leave the copy with the buffer and the size it brought, 300 here,
            // whatever buffer the copy worked through.
            uint8_t *const own = OUTPUT.buffer;
            ASSERT_EQ(stream_copy_bytes(n), 1);
            EXPECT_EQ(OUTPUT.buffer, own);
            EXPECT_EQ(OUTPUT.size, 300);
            ASSERT_EQ(stream_flush(), 1);
            const std::string want = data.substr(0, before + n);
            EXPECT_EQ(OUTPUT.total, want.size());
            EXPECT_EQ(~OUTPUT.crc, zlib_crc(want));
            // INPUT's register and total ran over whole refills.
            EXPECT_EQ(INPUT.total % size == 0 || INPUT.total == data.size(), true);
            // INPUT runs ahead of the copy: after 5 + 513 = 518 bytes its total must be a multiple
            // of 512 and at least 518, so 1024 or more. Its CRC covers the bytes still unread in
            // the buffer too.
            EXPECT_GE(INPUT.total, want.size());
            EXPECT_EQ(~INPUT.crc, zlib_crc(data.substr(0, INPUT.total)));
            // What is left of INPUT follows on from the copy.
            if (before + n < data.size()) {
                EXPECT_EQ(stream_getc(), uint8_t(data[before + n]));
            }
            stream_close(OUTPUT);
            stream_close(INPUT);
            EXPECT_EQ(c.get("DST.BIN"), want);
        }
    }
}

TEST_F(streams, copy_bytes_stops_quietly_at_the_end_of_the_input)
{
    c.put("SHORT.BIN", pattern(1000));
    open_input("C:\\SHORT.BIN", 256);
    open_output("C:\\DST.BIN", 256);
    // A result of 1 does not promise 5000 bytes; a caller learns of a short source from
    // OUTPUT.total.
    EXPECT_EQ(stream_copy_bytes(5000), 1);
    EXPECT_EQ(stream_flush(), 1);
    EXPECT_EQ(OUTPUT.total, 1000u);
    stream_close(OUTPUT);
    stream_close(INPUT);
}

TEST_F(streams, copy_bytes_fails_on_a_read_error_a_write_error_or_a_cancel)
{
    const std::string data = pattern(5000);
    c.put("SRC.BIN", data);
    struct failure {
        const char *what;
        host::call_kind kind;
        int error;
        bool cancel;
    };
    for (const failure &f : {failure{"read", host::call_read, EIO, false},
                             failure{"write", host::call_write, ENOSPC, false}, failure{"cancel", {}, 0, true}}) {
        SCOPED_TRACE(f.what);
        // A hook stops the stream by returning 0. Refills ask with 0 and get 1 here, so the cancel
        // comes from a call with another number. The plus turns the lambda into a function
        // pointer, without which it and nullptr have no common type.
        progress_hook = f.cancel ? +[](int which) { return which == 0 ? 1 : 0; } : nullptr;
        open_input("C:\\SRC.BIN", 1024);
        open_output("C:\\DST.BIN", 1024);
        INPUT.flags |= stream_progress;
        OUTPUT.flags |= stream_progress;
        // The fault is set after both files are open, so that it strikes during the copy.
        if (!f.cancel) host::fault_set(f.kind, 2, f.error);
        EXPECT_EQ(stream_copy_bytes(uint32_t(data.size())), 0);
        host::fault_set(host::call_read, 0, 0);
        // Which stream carries the error depends on the side that failed, so either will do.
        EXPECT_TRUE((INPUT.flags | OUTPUT.flags) & stream_error);
        EXPECT_NE(kr_errno, 0);
        stream_close(OUTPUT);
        stream_close(INPUT);
        EXPECT_LT(c.get("DST.BIN").size(), data.size());
    }
}

TEST_F(streams, copy_open_files_opens_the_target_then_the_source)
{
    c.put("A.TXT", "a");
    c.put("B.TXT", "old");
    static int asked;
    asked = 0;
    // The answer 3 must leave B.TXT as it was, so the question has to come before the target is
    // emptied.
    reports.overwrite_question = [](const char *) {
        ++asked;
        return 3; // skip
    };
    confirm_flags = confirm_every_file;
    copy_skipped = 0;
    EXPECT_EQ(copy_open_files("C:\\A.TXT", "C:\\B.TXT"), 0);
    EXPECT_EQ(copy_skipped, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(c.get("B.TXT"), "old");
    // A source that cannot be opened takes the new target with it.
    static std::string shown;
    shown.clear();
    reports.error_box = [](const char *title, const char *text) { shown = std::string(title) + "|" + text; };
    // The results differ: 0 for a skipped file, -1 for a failure, otherwise INPUT's handle. The
    // target is created before the source is tried, so the failure must delete NEW.TXT again.
    EXPECT_EQ(copy_open_files("C:\\NONE.TXT", "C:\\NEW.TXT"), -1);
    EXPECT_FALSE(c.exists("NEW.TXT"));
    EXPECT_NE(shown.find("NONE.TXT"), std::string::npos);
    EXPECT_EQ(OUTPUT.handle, -1);
    // Both open.
    const int in = copy_open_files("C:\\A.TXT", "C:\\C.TXT");
    EXPECT_GT(in, 0);
    EXPECT_EQ(INPUT.handle, in);
    EXPECT_GT(OUTPUT.handle, 0);
    stream_close(INPUT);
    stream_close(OUTPUT);
    confirm_flags = 0;
}

TEST_F(streams, stream_open_without_memory_for_the_buffer_says_not_enough_space)
{
    static std::string shown;
    shown.clear();
    stream_reports.error_box = [](const char *title, const char *text) {
        // A null title is replaced first, because a std::string cannot be built from a null
        // pointer.
        shown = std::string(title ? title : "(default)") + "|" + text;
    };
    c.put("A.TXT", "a");
    // Take every far-heap paragraph there is.
    while (!is_null(far_malloc(16000))) {}
    // The small requests use up the gaps that the 16000-byte blocks could not fill.
    while (!is_null(far_malloc(16))) {}
    // INPUT.size is the size that stream_open is asked to allocate, so it is set before the call.
    INPUT.size = 4096;
    EXPECT_EQ(stream_open("C:\\A.TXT", 0), -1);
    EXPECT_EQ(shown, "(default)|Not enough space");
    EXPECT_EQ(INPUT.handle, -1);
    // The file was closed again: every handle can still be opened.
    for (unsigned h = 5; h < handle_count; ++h) EXPECT_LT(handle_flags[h] & handle_open, 1) << h;
    // Size 0 takes the shared text buffer, which is always there.
    INPUT.size = 0;
    EXPECT_GT(stream_open("C:\\A.TXT", 0), 0);
    EXPECT_EQ(INPUT.buffer, reinterpret_cast<uint8_t *>(shared_text_buffer));
    EXPECT_EQ(INPUT.flags, stream_shared_buffer);
    EXPECT_EQ(stream_getc(), 'a');
    stream_close(INPUT);
    stream_reports.error_box = [](const char *, const char *) {};
}

TEST_F(streams, a_buffer_of_65535_bytes_starts_at_offset_0)
{
    ASSERT_TRUE(stream_init(OUTPUT, 0xFFFF));
    // The data starts one paragraph into the block, at offset 0 of its own segment. Offsets have
    // 16 bits: from 0 the last byte lies at FFFEh, while a start at 4 would put it at 10002h and
    // wrap.
    EXPECT_EQ(OUTPUT.buffer, mem::at(mem::make_far(uint16_t(OUTPUT.block.seg + 1), 0), 0xFFFF));
    OUTPUT.buffer[0xFFFE] = 1; // the last byte is inside the block
    stream_free_buffer(OUTPUT);
    EXPECT_EQ(OUTPUT.buffer, nullptr);
}

TEST_F(streams, open_in_directory_joins_the_path_and_the_archive_name)
{
    c.put("SUB/ARC.ZIP", "PK");
    // The path has no closing backslash, so the join has to supply it.
    char path[260] = "C:\\SUB", archive[260] = "ARC.ZIP";
    file_list list{};
    list.path = path;
    list.archive = archive;
    const int h = open_in_directory(list);
    ASSERT_GT(h, 0);
    file_close(h);
    static std::string shown;
    reports.error_box = [](const char *title, const char *text) { shown = std::string(title) + "|" + text; };
    EXPECT_EQ(open_in_directory("C:\\SUB", "NONE.ZIP"), -1);
    // The message must name the joined path, not just the archive.
    EXPECT_NE(shown.find("C:\\SUB\\NONE.ZIP"), std::string::npos);
}

} // namespace
