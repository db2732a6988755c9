// The codecs from outside, through the harness's inflate, explode and
// deflate scenarios on a scratch drive: zlib and unzip are the judges.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deflate_trace.h"
#include "imploder.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "zlib_judge.h"

namespace {

// A program in its bare environment with the scratch drive as C:, both outputs together.
program_result run(const std::string &program, std::vector<std::string> args, const std::string &drive)
{
    program_run r;
    r.program = program;
    r.args = std::move(args);
    r.env = {"TALMORA_DRIVES=C=" + drive};
    r.merge_output = true;
    r.stdin_from = stdin_kind::nul;
    r.hang_guard_seconds = 120;
    return run_program(r);
}

const std::string harness_program = std::string(TALMORA_BIN_DIR) + "/../test-bin/kr_harness";

// GoogleTest builds a new fixture for each test, so the drive is not shared between tests, but
// files stay from one loop round to the next. Both harness and unzip_p overwrite status: check it
// before the next run.
struct codec_drive : testing::Test {
    scratch_dir c{"kr-codec"};
    int status = 0;
    // The scenario's report; status its exit code.
    std::string harness(std::vector<std::string> args)
    {
        program_result r = run(harness_program, std::move(args), c.root);
        status = r.code;
        return r.out;
    }
    // unzip -p writes the member's bytes to standard output; run merges the outputs, so a message
    // from unzip would end up among them and break the comparison.
    std::string unzip_p(const std::string &zip)
    {
        program_result r = run("/usr/bin/unzip", {"-p", c.host(zip)}, c.root);
        status = r.code;
        return r.out;
    }
    std::string file(const std::string &name) { return judge::file_bytes(c.host(name)); }
    std::string crc_line(const std::string &data)
    {
        // At most 41 bytes: 4 + 8 + 6 + 20 digits + 2 and the NUL. Empty data gives CRC 00000000
        // SIZE 0.
        char text[64];
        std::snprintf(text, sizeof text, "CRC %08lX SIZE %zu\r\n",
                      crc32(0, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size())), data.size());
        return text;
    }
};

// Text, an executable and zeros: more than 64 KB, so the window is flushed and reused.
std::string mixed_input()
{
    std::string exe = judge::file_bytes("/proc/self/exe").substr(0, 150000);
    return judge::text(120000, 21) + exe + std::string(40000, '\0') + judge::periodic(60000, 700, 22);
}

TEST_F(codec_drive, inflate_decodes_zlib_streams_byte_for_byte)
{
    const std::string in = mixed_input();
    // Level 0 gives stored blocks, Z_FIXED fixed Huffman codes and the higher levels mostly
    // dynamic ones, so the valid block types are covered. Z_HUFFMAN_ONLY makes no matches, Z_RLE
    // only those at distance 1.
    struct {
        int level, strategy;
    } cases[] = {{0, Z_DEFAULT_STRATEGY},
                 {1, Z_DEFAULT_STRATEGY},
                 {2, Z_DEFAULT_STRATEGY},
                 {3, Z_DEFAULT_STRATEGY},
                 {4, Z_DEFAULT_STRATEGY},
                 {5, Z_DEFAULT_STRATEGY},
                 {6, Z_DEFAULT_STRATEGY},
                 {7, Z_DEFAULT_STRATEGY},
                 {8, Z_DEFAULT_STRATEGY},
                 {9, Z_DEFAULT_STRATEGY},
                 {6, Z_FIXED},
                 {6, Z_HUFFMAN_ONLY},
                 {6, Z_RLE},
                 {6, Z_FILTERED}};
    for (auto k : cases) {
        c.put("in.z", judge::zlib_deflate(in, k.level, k.strategy));
        const std::string out = harness({"inflate", "C:\\IN.Z", "C:\\OUT.BIN"});
        EXPECT_EQ(status, 0) << k.level << "/" << k.strategy << out;
        EXPECT_EQ(out, "RESULT 0\r\n" + crc_line(in));
        EXPECT_TRUE(file("OUT.BIN") == in) << k.level << "/" << k.strategy;
        // The cases all decode to the same bytes, so a file left behind would let a later case
        // pass without writing anything.
        std::remove(c.host("OUT.BIN").c_str());
    }
}

TEST_F(codec_drive, inflate_result_codes_of_small_streams)
{
    // Lengths are given because a NUL byte would end a C string. 01 opens a final stored block;
    // LEN 0005 needs NLEN FFFA, but FEFA follows. "abcde" is a separate literal, or \xFE would
    // take its letters as hex digits. 07 is binary 111: final bit set, type 3.
    struct {
        const char *name;
        std::string stream;
        int code;
    } cases[] = {
        {"an empty stored block", std::string("\x01\x00\x00\xFF\xFF", 5), 0},
        {"NLEN not the complement of LEN",
         std::string("\x01\x05\x00\xFA\xFE"
                     "abcde",
                     10),
         1},
        {"block type 3", std::string("\x07\x00", 2), 2},
        {"a stream cut short", judge::zlib_deflate(judge::text(50000, 23), 6).substr(0, 3000), 1},
    };
    for (auto &k : cases) {
        c.put("in.z", k.stream);
        harness({"inflate", "C:\\IN.Z", "C:\\OUT.BIN"});
        EXPECT_EQ(status, k.code) << k.name;
        if (k.code == 0) {
            EXPECT_EQ(file("OUT.BIN"), "") << k.name;
        }
        std::remove(c.host("OUT.BIN").c_str());
    }
}

TEST_F(codec_drive, explode_decodes_what_unzip_decodes)
{
    const std::string in = mixed_input().substr(0, 200000);
    for (int kind = 0; kind < 8; kind++) {
        implode_options o;
        o.window_8k = kind & 1;
        o.literal_tree = kind & 2;
        o.zeros_before_start = kind & 4; // the first bytes reach before the member's start
        const std::string data = o.zeros_before_start ? std::string(900, '\0') + in : in;
        const std::string member = implode(data, o);
        c.put("m.zip", zip_of_one("m.bin", member, data, 6, implode_flags(o)));
        const std::string unzipped = unzip_p("m.zip");
        ASSERT_EQ(status, 0) << kind;
        c.put("m.imp", member);
        // A bare member carries neither its unpacked size nor its flags, so both go on the command
        // line; the flags are the ones given to zip_of_one for unzip.
        const std::string out = harness(
            {"explode", "C:\\M.IMP", "C:\\OUT.BIN", std::to_string(data.size()), std::to_string(implode_flags(o))});
        EXPECT_EQ(status, 0) << kind << out;
        EXPECT_TRUE(file("OUT.BIN") == unzipped) << kind;
        // Checks the test's own imploder: if this fails while the comparison above holds, the
        // member is wrong, not the harness's decoding.
        EXPECT_TRUE(unzipped == data) << kind;
        std::remove(c.host("OUT.BIN").c_str());
    }
}

TEST_F(codec_drive, explode_refuses_a_tree_longer_than_its_size)
{
    // The length tree (64 codes) described as 5 runs of 16 codes.
    c.put("m.imp", std::string("\x04\xF5\xF5\xF5\xF5\xF5", 6) + std::string(40, '\0'));
    // The leading 04 means five descriptor bytes, one less than the count. Each F5 stands for 15 +
    // 1 codes of 5 + 1 bits, so 5 * 16 = 80 codes overrun the 64. With flags 0 there is no literal
    // tree, and the length tree comes first.
    harness({"explode", "C:\\M.IMP", "C:\\OUT.BIN", "100", "0"});
    EXPECT_EQ(status, 4);
}

TEST_F(codec_drive, deflate_writes_what_zlib_reads_back)
{
    // Inputs that do not compress and fit one block are stored as they are.
    const struct {
        std::string in;
        bool stored;
    } inputs[] = {{"", true},
                  {"x", true},
                  {"xy", true},
                  {judge::text(262, 24), false},
                  {judge::random_bytes(10000, 25), true},
                  {judge::text(200000, 26), false},
                  {judge::file_bytes("/proc/self/exe").substr(0, 300000), false},
                  {std::string(1 << 20, '\0'), false},
                  {judge::periodic(200000, 32506, 27), false}};
    for (const auto &[in, stored] : inputs) {
        c.put("in.bin", in);
        for (int level = 1; level <= 9; level++) {
            const std::string out = harness({"deflate", std::to_string(level), "C:\\IN.BIN", "C:\\OUT.Z"});
            ASSERT_EQ(status, 0) << out;
            const std::string z = file("OUT.Z");
            // Removed before the checks and the continue below, so each level has to write its own
            // file.
            std::remove(c.host("OUT.Z").c_str());
            EXPECT_NE(out.find(crc_line(in)), std::string::npos) << out;
            ASSERT_EQ(out.find(stored ? "METHOD 0\r\n" : "METHOD 8\r\n"), 0u) << out << in.size();
            if (stored) {
                EXPECT_TRUE(z == in) << "level " << level << " size " << in.size();
                continue;
            }
            std::string back;
            ASSERT_TRUE(judge::zlib_inflate(z, back)) << "level " << level << " size " << in.size();
            ASSERT_TRUE(back == in) << "level " << level << " size " << in.size();
            std::vector<deflate_match> matches;
            // Inflating proves only that the stream is valid; the list of matches shows how it was
            // built, which the distance limits below need.
            ASSERT_TRUE(trace_deflate(z, matches, back));
            for (const deflate_match &m : matches) {
                // 32506 is 32768 - 262: the window less the lookahead zlib keeps, 258 + 3 + 1. The
                // last input is built with the same figure.
                ASSERT_LE(m.distance, 32506u) << "level " << level;
                // zlib's lazy matching, used from level 4 up, drops three-byte matches farther
                // back than 4096, as they tend to cost more than three literals. Levels 1 to 3
                // have no such rule, so they are exempt.
                if (level >= 4 && m.length == 3) {
                    ASSERT_LE(m.distance, 4096u) << "level " << level;
                }
            }
        }
    }
}

} // namespace
