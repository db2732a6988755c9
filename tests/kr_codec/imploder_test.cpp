// The test imploder's members are real ones: unzip tests and decodes them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "imploder.h"
#include "scratch_dir.h"
#include "zlib_judge.h"

namespace {

std::string run(const std::string &command, int &status)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(imploder, unzip_accepts_the_four_kinds)
{
    scratch_dir dir{"kr-implode"};
    const std::string in = judge::text(90000, 11) + judge::random_bytes(2000, 12) + std::string(3000, '\0');
    for (int kind = 0; kind < 8; kind++) {
        implode_options o;
        o.window_8k = kind & 1;
        o.literal_tree = kind & 2;
        o.zeros_before_start = kind & 4;
        const std::string data = o.zeros_before_start ? std::string(700, '\0') + in : in;
        const std::string zip = dir.root + "/k" + std::to_string(kind) + ".zip";
        std::ofstream(zip, std::ios::binary) << zip_of_one("m.txt", implode(data, o), data, 6, implode_flags(o));
        int status;
        std::string out = run("unzip -t " + zip + " 2>&1", status);
        EXPECT_EQ(status, 0) << kind << out;
        out = run("unzip -p " + zip, status);
        EXPECT_EQ(status, 0) << kind;
        EXPECT_TRUE(out == data) << kind;
    }
}

} // namespace
