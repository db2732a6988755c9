// The codecs on INPUT and OUTPUT as the zip code sets them up: the member's
// sizes bound what is read and written, the encryption header is not the
// member's data, write failures give their codes, and deflate writes behind
// what OUTPUT already holds and leaves its last bytes there.
#include <gtest/gtest.h>

#include "../dos/dos_fixture.h"
#include "codec.h"
#include "imploder.h"
#include "stream.h"
#include "zlib_judge.h"

namespace {

struct codec_streams : testing::Test {
    scratch_dir c{"kr-codec"};
    void start(uint16_t conventional_kb = 640)
    {
        start_program(conventional_kb);
        setenv("TALMORA_DRIVES", ("C=" + c.root).c_str(), 1);
        ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
        init_handle_flags();
        codec_member = codec_member_record{};
    }
    void SetUp() override { start(); }
    // INPUT over a file holding bytes, read from `at`; OUTPUT over C:\OUT.BIN.
    void open(const std::string &bytes, unsigned at = 0, uint16_t input_size = 64000)
    {
        c.put("in.bin", bytes);
        INPUT.size = input_size;
        ASSERT_GT(stream_open("C:\\IN.BIN", 0), 0);
        if (at) { // the zip code has read the encryption header
            ASSERT_GT(stream_fill(), at);
            INPUT.index = uint16_t(at);
        }
        OUTPUT.size = codec_window_size;
        ASSERT_GT(stream_open("C:\\OUT.BIN", 1), 0);
    }
    std::string close()
    {
        stream_close(OUTPUT);
        stream_close(INPUT);
        return judge::file_bytes(c.host("OUT.BIN"));
    }
    void member(uint32_t compressed, uint32_t size, uint16_t flags = 0)
    {
        codec_member.compressed_size = compressed;
        codec_member.uncompressed_size = size;
        codec_member.flags = flags;
    }
};

const std::string next_header("PK\3\4 the next member's local header", 36);

TEST_F(codec_streams, input_ends_at_the_compressed_size)
{
    const std::string in = judge::text(150000, 41), z = judge::zlib_deflate(in, 6);
    struct {
        const char *name;
        uint32_t compressed;
        uint16_t flags;
        unsigned header;
        int result;
    } cases[] = {
        {"the member's size", uint32_t(z.size()), 0, 0, 0},
        {"half of it", uint32_t(z.size() / 2), 0, 0, 1},
        {"an encrypted member: its size holds the header", uint32_t(z.size() + 12), member_encrypted, 12, 0},
        {"an encrypted member whose size forgot the header", uint32_t(z.size()), member_encrypted, 12, 1},
    };
    for (auto &k : cases) {
        open(std::string(k.header, 'h') + z + next_header, k.header);
        member(k.compressed, uint32_t(in.size()), k.flags);
        EXPECT_EQ(zip_inflate(), k.result) << k.name;
        const std::string out = close();
        if (k.result == 0)
            EXPECT_TRUE(out == in) << k.name;
        else
            EXPECT_LT(out.size(), in.size()) << k.name;
    }
}

TEST_F(codec_streams, write_failures)
{
    const std::string big = judge::text(100000, 42), small = judge::text(1000, 43);
    struct {
        const char *name;
        bool explode;
        const std::string &data;
        int result;
    } cases[] = {
        {"inflate, a flush inside the stream", false, big, codec_write_failed},
        {"inflate, the final flush", false, small, codec_write_failed},
        {"explode, a flush inside the member", true, big, codec_write_failed},
        {"explode, the final flush", true, small, codec_explode_final_flush_failed},
    };
    for (auto &k : cases) {
        const implode_options o{false, true, false};
        const std::string m = k.explode ? implode(k.data, o) : judge::zlib_deflate(k.data, 6);
        open(m);
        member(uint32_t(m.size()), uint32_t(k.data.size()), k.explode ? implode_flags(o) : 0);
        file_close(OUTPUT.handle);
        OUTPUT.handle = -1; // every write fails from here on
        EXPECT_EQ(k.explode ? zip_explode() : zip_inflate(), k.result) << k.name;
        EXPECT_TRUE(OUTPUT.flags & stream_error) << k.name;
        close();
    }
}

TEST_F(codec_streams, deflate_writes_behind_the_local_header_and_keeps_its_tail)
{
    const std::string in = judge::text(100000, 44) + judge::random_bytes(50000, 45);
    open(in, 0, deflate_input_size);
    INPUT.flags |= stream_crc | stream_count;
    ASSERT_TRUE(stream_write("LOCALHDR", 8));
    ASSERT_EQ(zip_deflate(6), 1);
    EXPECT_EQ(codec_member.method, 8);
    EXPECT_GT(OUTPUT.index, 0); // still in the buffer, where the header may be patched
    EXPECT_EQ(INPUT.total, in.size());
    EXPECT_EQ(~INPUT.crc, crc32(0, reinterpret_cast<const Bytef *>(in.data()), uInt(in.size())));
    ASSERT_TRUE(stream_flush());
    const std::string out = close();
    ASSERT_EQ(out.substr(0, 8), "LOCALHDR");
    std::string back;
    ASSERT_TRUE(judge::zlib_inflate(out.substr(8), back));
    EXPECT_TRUE(back == in);
}

TEST_F(codec_streams, deflate_stores_what_does_not_compress)
{
    const std::string in = judge::random_bytes(10000, 46); // under one block of 16,383 symbols
    open(in, 0, deflate_input_size);
    ASSERT_EQ(zip_deflate(9), 1);
    EXPECT_EQ(codec_member.method, 0);
    ASSERT_TRUE(stream_flush());
    EXPECT_TRUE(close() == in);
}

TEST_F(codec_streams, deflate_fails_when_a_write_fails)
{
    open(judge::text(300000, 47), 0, deflate_input_size);
    file_close(OUTPUT.handle);
    OUTPUT.handle = -1;
    EXPECT_EQ(zip_deflate(6), 0);
    close();
}

TEST_F(codec_streams, deflate_fails_without_memory_for_its_tables)
{
    start(192); // the two stream buffers fit, the window and chains do not
    open(judge::text(1000, 48), 0, deflate_input_size);
    EXPECT_EQ(zip_deflate(6), 0);
    close();
}

} // namespace
