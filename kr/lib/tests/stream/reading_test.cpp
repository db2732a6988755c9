// INPUT: refills, reading backwards, seeking, the memory source, read errors.
#include <unistd.h>

#include <string>

#include "host_calls.h"
#include "stream_fixture.h"

namespace {

// Reads INPUT forwards and backwards from its three kinds of source: a file, the machine's memory
// and the editor's lines. The buffer holds count bytes, index is the reading place in it, and
// source_position is the place in the source. A reader returns -1 at either end as well as on
// failure, so the tests look at stream_error to tell these apart. The hooks and the limits of the
// memory source are global and are set before the reading starts.
std::string pattern(size_t n)
{
    std::string s(n, 0);
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 13 + i / 256) & 0xFF);
    return s;
}

TEST_F(streams, reading_backwards_across_buffer_edges_is_the_file_reversed)
{
    // The sizes surround the 100-byte buffer, and 4097 leaves one byte over from the 4096-byte
    // one; a buffer of 7 forces many steps back.
    for (size_t file_size : {size_t(1), size_t(99), size_t(100), size_t(101), size_t(1000), size_t(4097)}) {
        for (uint16_t size : {uint16_t(7), uint16_t(100), uint16_t(4096)}) {
            SCOPED_TRACE("file " + std::to_string(file_size) + " buffer " + std::to_string(size));
            const std::string data = pattern(file_size);
            c.put("B.BIN", data);
            open_input("C:\\B.BIN", size);
            ASSERT_TRUE(stream_seek(0, 2));
            std::string back;
            // Each byte goes to the front of the string, so a correct backward reading gives the
            // file in its normal order.
            for (int ch; (ch = stream_getc_back()) >= 0;) back.insert(back.begin(), char(ch));
            EXPECT_EQ(back, data);
            EXPECT_FALSE(INPUT.flags & stream_error);
            // At the first byte there is nothing before; reading on forwards
            // gives the file again.
            EXPECT_EQ(stream_getc_back(), -1);
            EXPECT_FALSE(INPUT.flags & stream_error);
            std::string forward;
            for (int ch; (ch = stream_getc()) >= 0;) forward += char(ch);
            EXPECT_EQ(forward, data);
            stream_close(INPUT);
        }
    }
}

TEST_F(streams, back_and_forth_in_the_middle_keeps_the_position)
{
    const std::string data = pattern(500);
    c.put("M.BIN", data);
    open_input("C:\\M.BIN", 64);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(stream_getc(), uint8_t(data[size_t(i)]));
    // After 300 reads the first step back gives byte 299. The last gives byte 150, which the next
    // forward read must return again. On the way the reading crosses the buffer edges at 256 and
    // 192.
    for (int i = 299; i >= 150; --i) ASSERT_EQ(stream_getc_back(), uint8_t(data[size_t(i)])) << i;
    for (int i = 150; i < 500; ++i) ASSERT_EQ(stream_getc(), uint8_t(data[size_t(i)])) << i;
    EXPECT_EQ(stream_getc(), -1);
    stream_close(INPUT);
}

TEST_F(streams, a_file_shortened_under_the_stream_sets_the_error_flag)
{
    c.put("S.BIN", pattern(1000));
    open_input("C:\\S.BIN", 100);
    while (stream_getc() >= 0) {}
    // Bytes still in the buffer can be handed out, but earlier ones have to be read again and
    // those past 250 are gone. That must count as an error, not as the start of the file.
    ASSERT_EQ(truncate(c.host("S.BIN").c_str(), 250), 0);
    int got = 0;
    while (stream_getc_back() >= 0) ++got;
    EXPECT_TRUE(INPUT.flags & stream_error);
    EXPECT_LT(got, 1000);
    stream_close(INPUT);
}

TEST_F(streams, a_relative_seek_counts_from_the_reading_position)
{
    const std::string data = pattern(3000);
    c.put("R.BIN", data);
    open_input("C:\\R.BIN", 256);
    for (int i = 0; i < 10; ++i) stream_getc();
    // The file itself has already been read to 256, so counting from there would land on 356. From
    // the reading position it is 10 + 100 = 110; the read makes that 111, then 1111, and from 1112
    // back 500 gives 612.
    ASSERT_TRUE(stream_seek(100, 1)); // inside the buffer
    EXPECT_EQ(stream_getc(), uint8_t(data[110]));
    ASSERT_TRUE(stream_seek(1000, 1)); // beyond it
    EXPECT_EQ(stream_getc(), uint8_t(data[1111]));
    ASSERT_TRUE(stream_seek(-500, 1));
    EXPECT_EQ(stream_getc(), uint8_t(data[612]));
    ASSERT_TRUE(stream_seek(-1, 2));
    EXPECT_EQ(stream_getc(), uint8_t(data[2999]));
    ASSERT_TRUE(input_seek(5, 0));
    EXPECT_EQ(INPUT.source_position, 5u);
    // input_seek only moves the source and empties the buffer; the next read refills it.
    EXPECT_EQ(INPUT.count, 0);
    EXPECT_EQ(stream_getc(), uint8_t(data[5]));
    stream_close(INPUT);
}

TEST_F(streams, need_keeps_the_unread_bytes_and_fails_short_of_the_end)
{
    const std::string data = pattern(300);
    c.put("N.BIN", data);
    open_input("C:\\N.BIN", 100);
    const uint8_t *p = nullptr;
    // The result is the number of bytes at hand, 100, not the 4 asked for.
    ASSERT_EQ(stream_need(4, &p), 100u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p), 4), data.substr(0, 4));
    INPUT.index = 97;
    ASSERT_GE(stream_need(10, &p), 10u); // 3 unread bytes move to the front
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p), 10), data.substr(97, 10));
    EXPECT_EQ(stream_need(101), 0u); // more than the buffer
    // Each round leaves one unread byte, so needing two forces a refill. It ends with 0 when only
    // the file's last byte is left, and that is no error.
    INPUT.index = uint16_t(INPUT.count - 2);
    while (stream_need(2)) INPUT.index = uint16_t(INPUT.count - 1);
    EXPECT_FALSE(INPUT.flags & stream_error);
    stream_close(INPUT);
}

TEST_F(streams, refill_counts_runs_the_crc_decrypts_and_asks_the_progress_hook)
{
    static int calls;
    calls = 0;
    progress_hook = [](int which) {
        // The hook is asked with 0 for a refill; its 0 on the third call stops that one, and later
        // calls go on.
        EXPECT_EQ(which, 0);
        return ++calls == 3 ? 0 : 1;
    };
    decrypt_hook = [](uint8_t *bytes, unsigned n) {
        // Works in place: A (41h) becomes a (61h), and the digit 4 (34h) becomes 14h.
        for (unsigned i = 0; i < n; ++i) bytes[i] ^= 0x20;
    };
    c.put("D.TXT", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    open_input("C:\\D.TXT", 10);
    INPUT.flags |= stream_decrypt | stream_count | stream_crc | stream_progress;
    std::string seen;
    for (int ch; (ch = stream_getc()) >= 0;) seen += char(ch);
    EXPECT_EQ(seen, "abcdefghijklmnopqrst"); // the third refill was stopped
    EXPECT_TRUE(INPUT.flags & stream_error);
    EXPECT_EQ(kr_errno, 4);
    // Its bytes are not handed out afterwards.
    EXPECT_EQ(stream_getc(), 0x14);
    // The stopped refill still counts: 10 + 10 + 10 + 6 = 36. The CRC likewise covers its bytes,
    // and is taken after decryption.
    EXPECT_EQ(INPUT.total, 36u);
    const char *plain = "abcdefghijklmnopqrstuvwxyz\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19";
    EXPECT_EQ(INPUT.crc, crc32_update(0xFFFFFFFFu, reinterpret_cast<const uint8_t *>(plain), 36));
    stream_close(INPUT);
}

TEST_F(streams, a_failed_read_is_an_error_not_the_end)
{
    c.put("E.BIN", pattern(100));
    open_input("C:\\E.BIN", 32);
    host::fault_set(host::call_read, 1, EIO);
    // A plain end of file would return -1 too; the flag and kr_errno make the difference.
    EXPECT_EQ(stream_getc(), -1);
    EXPECT_TRUE(INPUT.flags & stream_error);
    EXPECT_NE(kr_errno, 0);
    host::fault_set(host::call_read, 0, 0);
    stream_close(INPUT);
}

TEST_F(streams, the_memory_source_reads_the_machine_memory_by_linear_address)
{
    std::string image(64, 0);
    for (size_t i = 0; i < image.size(); ++i) image[i] = char(0x40 + i);
    ASSERT_TRUE(mem::write_bytes(mem::make_far(0x9000, 0x0010), image.data(), image.size())); // linear 90010h
    ASSERT_TRUE(stream_init(INPUT, 16));
    INPUT.flags |= stream_memory_source;
    memory_source_start = 0x90010;
    // The end is exclusive and lies inside the image, so bytes 40 to 63 are there but must not be
    // read.
    memory_source_end = 0x90010 + 40;
    ASSERT_TRUE(input_seek(int32_t(memory_source_start), 0));
    std::string seen;
    for (int ch; (ch = stream_getc()) >= 0;) seen += char(ch);
    EXPECT_EQ(seen, image.substr(0, 40));
    EXPECT_EQ(INPUT.source_position, memory_source_end);
    EXPECT_EQ(stream_getc_back(), uint8_t(image[39]));
    // In the memory source input_seek refuses a relative move; the seeks that succeed here give
    // linear addresses.
    EXPECT_FALSE(input_seek(1, 1));
    // Wanting more than the buffer holds keeps the bytes not yet read.
    ASSERT_TRUE(stream_seek(int32_t(memory_source_start), 0));
    for (int i = 0; i < 12; ++i) stream_getc();
    const uint8_t *p = nullptr;
    // 12 of 16 bytes are read, so 4 move to the front and 12 more follow: image bytes 12 to 27.
    ASSERT_EQ(stream_need(10, &p), 16u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p), 16), image.substr(12, 16));
    // Reading place 12 + 14 = 26, with the end at 40, leaves 14 bytes: enough for 12, too few for
    // 15.
    INPUT.index = 14;
    EXPECT_EQ(stream_need(12), 14u); // the source ends 14 bytes on
    EXPECT_EQ(INPUT.buffer[0], uint8_t(image[26]));
    EXPECT_EQ(stream_need(15), 0u);
    // FFFFFh is as far as it goes.
    memory_source_end = 0xFFFFF;
    ASSERT_TRUE(stream_seek(0xFFFF0, 0));
    EXPECT_EQ(INPUT.count, 15);
    // An end beyond the limit is cut to FFFFFh, itself excluded: from FFFF8h that leaves 7 bytes.
    // A seek beyond it succeeds with an empty buffer.
    memory_source_end = 0x200000;
    ASSERT_TRUE(stream_seek(0xFFFF8, 0));
    EXPECT_EQ(INPUT.count, 7);
    ASSERT_TRUE(stream_seek(0x150000, 0));
    EXPECT_EQ(INPUT.count, 0);
    // No file is open behind this source, so only the buffer is released.
    stream_free_buffer(INPUT);
    INPUT.flags = 0;
}

TEST_F(streams, the_edit_source_refills_and_reads_back_through_the_editor)
{
    static const char *lines[] = {"one\r\n", "two\r\n", "three"};
    edit_source.fill = [] {
        INPUT.index = INPUT.count = 0;
        // line_size serves as the number of the next line; 0 with an empty buffer means there are
        // no more.
        if (INPUT.line_size >= 3) return 0u;
        const size_t n = std::strlen(lines[INPUT.line_size++]);
        std::memcpy(INPUT.buffer, lines[INPUT.line_size - 1], n);
        INPUT.count = uint16_t(n);
        return unsigned(n);
    };
    ASSERT_TRUE(stream_init(INPUT, 64));
    INPUT.flags |= stream_edit_source;
    std::string seen;
    for (int ch; (ch = stream_getc()) >= 0;) seen += char(ch);
    EXPECT_EQ(seen, "one\r\ntwo\r\nthree");
    // Backwards from the end of "three": line 3, then 2, then 1.
    std::string back;
    // The empty buffer stands before "three", so reading back begins with the end of "two". The
    // fill function only counts line_size up, so the backward read has to lower it first: to 1 for
    // "two", then to 0 for "one".
    INPUT.line_size = 3;
    INPUT.index = INPUT.count = 0;
    for (int ch; (ch = stream_getc_back()) >= 0;) back.insert(back.begin(), char(ch));
    EXPECT_EQ(back, "one\r\ntwo\r\n");
    edit_source = {};
    stream_free_buffer(INPUT);
    INPUT.flags = 0;
}

} // namespace
