// Host names with letters of one code page only, as the shell sees them:
// in code page 850 by their own bytes, upper-cased as DOS does and created
// again under the same host name; in 437 only through their 8.3 aliases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell_run.h"

namespace {

std::string names_in(const std::string &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

TEST(code_page_names, follow_the_machines_code_page)
{
    struct {
        const char *country;
        std::vector<std::string> args;
        std::string out, copied;
    } cases[] = {
        // o slash is 9Bh in 850: its capital 9Dh finds the file, and the copy
        // takes the name as typed; a search gives the host name in 850
        {"049,850", {"/C", "COPY", "\x9DL.TXT", "D:\\"}, "\x9DL.TXT => D:\\\x9DL.TXT\r\n", "\xC3\x98L.TXT"},
        {"049,850", {"/C", "COPY", "*.*", "D:\\"}, "\x9Bl.txt => D:\\\x9Bl.txt\r\n", "\xC3\xB8l.txt"},
        // 437 has no o slash: the file is only its alias
        {"001,437", {"/C", "COPY", "*.TXT", "D:\\"}, "_L~1.TXT => D:\\_L~1.TXT\r\n", "_L~1.TXT"},
    };
    for (const auto &c : cases) {
        shell_drive drive;
        std::string other = drive.base + "/d";
        std::filesystem::create_directories(other);
        drive.write("\xC3\xB8l.txt", "x\r\n");
        shell_result r = run_shell(
            drive, c.args, "", {{"TALMORA_COUNTRY", c.country}, {"TALMORA_DRIVES", "C=" + drive.root + ";D=" + other}});
        EXPECT_EQ(r.out, c.out) << c.country << " " << c.args[2];
        EXPECT_EQ(r.err, "") << c.country;
        EXPECT_EQ(names_in(other), c.copied) << c.country << " " << c.args[2];
    }
}

} // namespace
