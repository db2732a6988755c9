// gunzip_file on files from the real gzip and on crafted members, with every
// result code; inflate_to_file's output limit.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <string>

#include "db_scratch.h"
#include "gunzip.h"
#include "inflate.h"

namespace {

// The payload of the small members below. The wrong sizes and the output limits are taken from its
// length, so the text can change without touching them.
const std::string index_text = "QZ-REPOv1\nfoo\t1.0\tFoo tool\t89ABCDEF\n";

// Lowest byte first, as gzip stores its trailer. The last shift leaves just eight bits, so it
// needs no mask.
std::string le32(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24)}; }

std::string raw_deflate(const std::string &data)
{
    // Negative window bits make zlib write bare deflate data, without its own header and checksum,
    // which is what a gzip member holds.
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so one deflate call with Z_FINISH completes the
    // stream; total_out then trims the string.
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = (Bytef *)data.data();
    z.avail_in = data.size();
    z.next_out = (Bytef *)out.data();
    z.avail_out = out.size();
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

uint32_t crc_of(const std::string &data) { return crc32(0, (const Bytef *)data.data(), data.size()); }

// A gzip member: header with the given method and flags, extra header bytes,
// body, then CRC and ISIZE (taken from data unless given).
std::string member(int method, int flags, const std::string &extra, const std::string &body, const std::string &data)
{
    // The fixed header is 10 bytes: magic, method, flags and six zero bytes for time, extra flags
    // and system. The trailer is 8, so the CRC starts at size - 8 and ISIZE at size - 4; the tests
    // below patch bytes by these offsets. The extra bytes go in as given, so a caller that sets a
    // flag must supply the matching field, length or NUL included.
    return std::string("\x1f\x8b", 2) + char(method) + char(flags) + std::string(6, '\0') + extra + body
        + le32(crc_of(data)) + le32(data.size());
}

struct gunzip : testing::Test {
    db_scratch dir;

    // Each call overwrites in.gz and aims at the same out file, so a test must read the output
    // before its next run.
    int run(const std::string &bytes)
    {
        std::string in = dir.put("in.gz", bytes);
        std::string out = dir.dos("out");
        return gunzip_file(in.c_str(), out.c_str());
    }
};

TEST_F(gunzip, files_from_gzip_with_and_without_a_name)
{
    dir.put("index", index_text);
    // Given a file, gzip stores its name in the header; reading standard input with -n it has none
    // to store. The two flag checks below make sure both header forms are really tried.
    std::string cmd = "cd '" + dir.host.string() + "' && gzip -c index > named.gz && gzip -n -c < index > plain.gz";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(dir.get("named.gz")[3], 0x08); // FNAME
    EXPECT_EQ(dir.get("plain.gz")[3], 0x00);
    for (const char *name : {"named.gz", "plain.gz"}) {
        std::string out = dir.dos("out");
        EXPECT_EQ(gunzip_file(dir.dos(name).c_str(), out.c_str()), 0) << name;
        EXPECT_EQ(dir.get("out"), index_text) << name;
    }
}

TEST_F(gunzip, large_member_through_several_blocks)
{
    std::string data;
    // Multiplying by 7919 modulo 100003 gives a different, scattered number on each line, so the
    // text does not shrink to almost nothing. Its size is well over deflate's 32 KB window.
    for (int i = 0; data.size() < 300000; i++)
        data += "pkg" + std::to_string(i * 7919 % 100003) + "\t1.0\tsome text\t00000000\n";
    ASSERT_EQ(run(member(8, 0, "", raw_deflate(data), data)), 0);
    EXPECT_EQ(dir.get("out"), data);
}

TEST_F(gunzip, header_fields_are_skipped)
{
    std::string body = raw_deflate(index_text);
    // The length 2 is passed because the literal holds a NUL. The text is added apart from it,
    // since "a" to "d" are hex digits and would be read as part of the escape.
    std::string extra = std::string("\x04\x00", 2) + "abcd";
    std::string name = std::string(1024, 'n') + '\0'; // 1,025 bytes with its NUL
    // With all three flags set the fields must come in gzip's order: extra field, name, comment.
    // The name is the longest one accepted; one more character gives -15 in result_codes.
    ASSERT_EQ(run(member(8, 0x04 | 0x08 | 0x10, extra + name + "comment" + '\0', body, index_text)), 0);
    EXPECT_EQ(dir.get("out"), index_text);
    EXPECT_EQ(run(member(0, 0, "", index_text, index_text)), 0); // stored, copied by ISIZE
    EXPECT_EQ(dir.get("out"), index_text);
}

TEST_F(gunzip, result_codes)
{
    std::string body = raw_deflate(index_text);
    std::string good = member(8, 0, "", body, index_text);
    std::string bad_crc = good;
    // The first CRC byte, so that data and ISIZE still agree and just the checksum is wrong.
    bad_crc[bad_crc.size() - 8] ^= 1;
    // The CRC stays right in both of these; only the announced size is off by one, below and
    // above.
    std::string wrong_isize = good.substr(0, good.size() - 4) + le32(index_text.size() - 1);
    std::string long_isize = good.substr(0, good.size() - 4) + le32(index_text.size() + 1);
    std::string damaged = good;
    // Offset 10 is the first body byte, as this header has no optional fields. All bits set gives
    // block type 3, which deflate reserves.
    damaged[10] = char(0xFF); // an invalid deflate block type
    struct {
        const char *what;
        std::string bytes;
        int result;
    } cases[] = {
        {"too short for ISIZE", "\x1f\x8b\x08", -1},
        {"bad magic", "\x1f\x8c" + good.substr(2), -7},
        {"method 9", member(9, 0, "", body, index_text), -8},
        {"FHCRC", member(8, 0x02, "\x12\x34", body, index_text), -10},
        {"reserved flag bit 5", member(8, 0x20, "", body, index_text), -11},
        {"cut inside the header", std::string("\x1f\x8b\x08\x00\x00\x00", 6), -12},
        {"extra field runs past the end", member(8, 0x04, "", "", "").substr(0, 10) + "\xff", -13},
        {"extra field longer than the file", member(8, 0x04, "\xff\x7f", body, index_text), -14},
        {"name not ended in 1,025 bytes", member(8, 0x08, std::string(1025, 'n') + '\0', body, index_text), -15},
        {"comment not ended", member(8, 0x10, std::string(2000, 'c'), "", ""), -16},
        {"shorter than header and trailer", std::string("\x1f\x8b\x08\x00", 4) + std::string(8, '\0'), -20},
        {"damaged deflate data", damaged, -20},
        {"output beyond ISIZE", wrong_isize, -20},
        {"output short of ISIZE", long_isize, -20},
        {"stored data not ISIZE long", member(0, 0, "", index_text + "x", index_text), -20},
        {"trailer CRC mismatch", bad_crc, -30},
    };
    // The cases share one scratch folder and are told apart by the result alone.
    for (const auto &c : cases) EXPECT_EQ(run(c.bytes), c.result) << c.what;
}

// A member that fails once its output is made leaves no half-unpacked
// index behind; one that says it unpacks to more than the caller can take
// is refused before anything is written.
TEST_F(gunzip, failed_output_is_removed_and_the_size_bounded)
{
    std::string bytes = member(8, 0, "", raw_deflate(index_text), index_text);
    // The highest CRC byte. The mismatch can be found only when all data has been unpacked, so an
    // output file exists by then and has to be deleted.
    bytes[bytes.size() - 5] ^= 0x40;
    EXPECT_EQ(run(bytes), -30);
    EXPECT_FALSE(std::filesystem::exists(dir.host / "out"));

    std::string good = member(8, 0, "", raw_deflate(index_text), index_text);
    std::string in = dir.put("big.gz", good);
    // The limit is inclusive: one byte less than ISIZE is refused, and a limit equal to ISIZE
    // passes below.
    EXPECT_EQ(gunzip_file(in.c_str(), dir.dos("out").c_str(), uint32_t(index_text.size() - 1)), -31);
    EXPECT_FALSE(std::filesystem::exists(dir.host / "out"));
    EXPECT_EQ(gunzip_file(in.c_str(), dir.dos("out").c_str(), uint32_t(index_text.size())), 0);
    EXPECT_EQ(dir.get("out"), index_text);
}

TEST_F(gunzip, missing_input_and_unwritable_output)
{
    std::string out = dir.dos("out");
    EXPECT_EQ(gunzip_file(dir.dos("none.gz").c_str(), out.c_str()), -3);
    std::string in = dir.put("in.gz", member(8, 0, "", raw_deflate(index_text), index_text));
    // The input is a good member, so the missing folder is the one thing that can fail.
    EXPECT_EQ(gunzip_file(in.c_str(), dir.dos("nodir\\out").c_str()), -17);
}

TEST(inflate_to_file, stops_at_the_compressed_length_and_the_output_limit)
{
    db_scratch dir;
    std::string data(100000, 'a');
    std::string body = raw_deflate(data);
    // Fourteen bytes follow the stream, so the first case offers the whole file and the last
    // claims more than the file has. Both must stop at the stream's own end.
    std::string in_path = dir.put("in", body + "trailing bytes");
    struct {
        long compressed_length;
        unsigned long limit;
        // Zero does not mean that the whole stream was unpacked: half the compressed length also
        // returns 0. A caller has to check the size or CRC itself.
        int result;
        // Compared with the full size to pick the cases whose output is checked; 0 means the
        // output is not looked at.
        size_t written;
    } cases[] = {
        {(long)body.size() + 14, inflate_unlimited, 0, data.size()}, // ends at the stream end
        {(long)body.size(), data.size(), 0, data.size()},
        {(long)body.size(), data.size() - 1, Z_DATA_ERROR, 0},
        {(long)body.size() / 2, inflate_unlimited, 0, 0}, // length used up: not an error
        {(long)body.size() + 100, inflate_unlimited, 0, data.size()},
    };
    for (const auto &c : cases) {
        crt::FILE *in = crt::fopen(in_path.c_str(), "rb");
        crt::FILE *out = crt::fopen(dir.dos("out").c_str(), "wb");
        ASSERT_TRUE(in && out);
        unsigned char work[32768];
        // The running CRC starts with all bits set and comes back without the final inversion,
        // hence the ~ in the check below.
        uint32_t crc = 0xFFFFFFFF;
        EXPECT_EQ(inflate_to_file(in, out, work, &crc, c.compressed_length, c.limit), c.result);
        // Both files are closed before the output is read back, so that buffered bytes have
        // reached the disk.
        crt::fclose(in);
        crt::fclose(out);
        if (c.result == 0 && c.written == data.size()) {
            EXPECT_EQ(dir.get("out"), data);
            EXPECT_EQ(~crc, crc_of(data));
        }
    }
}

} // namespace
