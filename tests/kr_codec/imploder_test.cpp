// The test imploder's members are real ones: unzip tests and decodes them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "imploder.h"
#include "program_run.h"
#include "scratch_dir.h"
#include "zlib_judge.h"

namespace {

program_result unzip(const char *option, const std::string &zip)
{
    program_run r;
    r.program = "/usr/bin/unzip";
    r.args = {option, zip};
    r.stdin_from = stdin_kind::nul;
    r.hang_guard_seconds = 120;
    return run_program(r);
}

TEST(imploder, unzip_accepts_the_four_kinds)
{
    scratch_dir dir{"kr-implode"};
    const std::string in = judge::text(90000, 11) + judge::random_bytes(2000, 12) + std::string(3000, '\0');
    // Window size and literal tree make the four kinds; bit 2 runs each again with leading zeros.
    // Kind 5, for example, is the 8K window, no literal tree, zeros in front.
    for (int kind = 0; kind < 8; kind++) {
        implode_options o;
        o.window_8k = kind & 1;
        o.literal_tree = kind & 2;
        o.zeros_before_start = kind & 4;
        const std::string data = o.zeros_before_start ? std::string(700, '\0') + in : in;
        const std::string zip = dir.root + "/k" + std::to_string(kind) + ".zip";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the zip before unzip opens it.
        std::ofstream(zip, std::ios::binary) << zip_of_one("m.txt", implode(data, o), data, 6, implode_flags(o));
        program_result t = unzip("-t", zip);
        EXPECT_EQ(t.code, 0) << kind << t.out << t.err;
        // -t only checks the member against its stored CRC; -p returns the bytes for comparison
        // with the input.
        program_result p = unzip("-p", zip);
        EXPECT_EQ(p.code, 0) << kind;
        EXPECT_TRUE(p.out == data) << kind;
    }
}

} // namespace
