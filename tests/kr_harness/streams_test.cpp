// The streams and the INI reader from outside: the harness's crc32 and ini
// scenarios on a scratch C:, against the system's zlib.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <random>
#include <string>

#include "program_run.h"
#include "scratch_dir.h"

namespace {

// The harness is looked for beside the running test binary, so the current directory doesn't
// matter. If readlink fails, self is empty, find_last_of gives npos, and npos + 1 wraps to 0,
// leaving the bare name "kr_harness".
std::string harness()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink writes no terminating zero, so the length has to come from its return value.
    const std::string self(buf, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1) + "kr_harness";
}

// The scratch root serves both as drive C: and as the working directory. TALMORA_FAULT is set only
// for a non-empty fault, so ordinary runs don't carry the variable at all.
program_result run(const scratch_dir &c, std::vector<std::string> args, const std::string &fault = "")
{
    program_run r;
    r.program = harness();
    r.args = std::move(args);
    r.env = {"TALMORA_DRIVES=C=" + c.root, "TALMORA_CONSOLE=headless"};
    if (!fault.empty()) r.env.push_back("TALMORA_FAULT=" + fault);
    r.dir = c.root;
    r.stdin_from = stdin_kind::nul;
    r.hang_guard_seconds = 60;
    return run_program(r);
}

std::string hex_crc(const std::string &data)
{
    char text[16];
    // Padded to eight upper-case digits, the form the harness prints: a CRC of 0 is "00000000".
    std::snprintf(text, sizeof text, "%08X",
                  unsigned(::crc32(0, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size()))));
    return text;
}

TEST(kr_streams, crc32_of_files_through_input)
{
    scratch_dir c{"kr-streams"};
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string big(300000, 0);
    for (char &b : big) b = char(random());
    c.put("ABC.TXT", "abc");
    c.put("DIGITS.TXT", "123456789");
    c.put("EMPTY.TXT", "");
    c.put("BIG.BIN", big);
    // big.bin is asked for in lower case though stored as BIG.BIN, so this row also checks that
    // names match without regard to case.
    for (const auto &[name, want] : {std::pair<std::string, std::string>{"ABC.TXT", "352441C2"},
                                     {"DIGITS.TXT", "CBF43926"},
                                     {"EMPTY.TXT", "00000000"},
                                     {"big.bin", hex_crc(big)}}) {
        const program_result r = run(c, {"crc32", "C:\\" + name});
        EXPECT_EQ(r.code, 0) << name << r.err;
        EXPECT_EQ(r.out, want + "\r\n") << name;
    }
    const program_result missing = run(c, {"crc32", "C:\\NONE.BIN"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "OPEN 2 No such file or directory\r\n");
}

TEST(kr_streams, a_failed_read_is_never_a_crc)
{
    scratch_dir c{"kr-streams"};
    c.put("BIG.BIN", std::string(200000, 'x'));
    // Let the start-up's reads through; the fault falls on one of the file's.
    program_result r;
    // Each round moves the fault one read later, until a run exits with 1 and prints "READ ". If
    // no round does, r keeps the run for n = 39 and the checks below fail.
    for (int n = 1; n < 40; ++n) {
        r = run(c, {"crc32", "C:\\BIG.BIN"}, "read:" + std::to_string(n) + ":EIO:persist");
        if (r.code == 1 && r.out.rfind("READ ", 0) == 0) break;
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.substr(0, 5), "READ ") << r.out;
}

TEST(kr_streams, ini_entries)
{
    scratch_dir c{"kr-streams"};
    // Line ends are mixed on purpose: CR LF, a bare CR, and none after the last entry.
    c.put("KR.INI", "[Editor]\r\n00 = \"a;b\" ; c\r\n01=;x\r\n[Load]\rexe=run.bat\rlast=no line end");
    struct lookup {
        const char *section, *key, *out;
        int code;
    };
    // A semicolon inside quotes stays while one outside starts a comment, and the blank before it
    // is kept. Entry 01 is empty once its comment is gone, and gives code 1 just like a missing
    // section.
    for (const lookup &l : {lookup{"editor", "00", "\"a;b\" \r\n", 0}, lookup{"Editor", "01", "", 1},
                            lookup{"LOAD", "EXE", "run.bat\r\n", 0}, lookup{"Load", "last", "no line end\r\n", 0},
                            lookup{"Nowhere", "00", "", 1}}) {
        const program_result r = run(c, {"ini", "C:\\KR.INI", l.section, l.key});
        EXPECT_EQ(r.code, l.code) << l.section << "/" << l.key;
        EXPECT_EQ(r.out, l.out) << l.section << "/" << l.key;
    }
}

} // namespace
