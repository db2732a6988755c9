// The version choice with its menu on a scripted standard input, and the
// CRC of a package file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <zlib.h>

#include "db_scratch.h"
#include "install_repo.h"
#include "pkgdb.h"

namespace {

// A version list in the given order (the database's list order).
struct version_list {
    // The entries link to each other by address inside this vector, so it must not grow after
    // construction, and a copy of the struct would still point into the original.
    std::vector<pkgdb_version> v;

    explicit version_list(const std::vector<const char *> &texts) : v(texts.size())
    {
        for (size_t i = 0; i < texts.size(); i++) {
            // Alternates between the two entries of repos, so the third version comes from the
            // first repository again.
            v[i].repository = uint8_t(i % 2);
            std::strncpy(v[i].version, texts[i], sizeof v[i].version - 1);
            // strncpy writes no terminator when the text fills the space it is given, so the last
            // byte is set by hand.
            v[i].version[sizeof v[i].version - 1] = 0;
            v[i].crc = 0;
            v[i].next = i + 1 < texts.size() ? &v[i + 1] : nullptr;
        }
    }
    // The pointer must come from this list; null, meaning that no version was chosen, becomes -1.
    int index_of(const pkgdb_version *p) const { return p ? int(p - v.data()) : -1; }
};

const std::vector<std::string> repos = {"http://127.0.0.1:1/repo/", "C:\\PKGS\\"};

int count_of(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

} // namespace

TEST(install_repo, newest_version_is_taken_without_a_question)
{
    // Parts are compared as numbers, so 1.10 beats 1.2. A single letter after the number can be
    // ordered, unlike the words in the tests below.
    static const struct {
        std::vector<const char *> versions;
        int chosen;
    } cases[] = {
        {{"1.0"}, 0},
        {{"1.0", "1.1"}, 1},
        {{"1.1", "1.0"}, 0},
        {{"1.0", "1.2", "1.10"}, 2},
        {{"1.0", "1.0.0"}, 0}, // equal: the first in the list wins
        {{"2.0a", "2.0", "2.0b"}, 2},
    };
    db_scratch dir;
    for (const auto &c : cases) {
        version_list list(c.versions);
        // With empty input, a question asked by mistake would show up as printed text and an
        // abandoned choice.
        crt::FILE *in = crt::fopen(dir.put("empty.txt", "").c_str(), "r");
        // Neither an index nor the -1 for no choice, so a call that never assigned it is noticed.
        int chosen = -2;
        std::string out = console_of([&] { chosen = list.index_of(choose_version("foo", list.v.data(), repos, in)); });
        crt::fclose(in);
        EXPECT_EQ(chosen, c.chosen) << c.versions.back();
        EXPECT_EQ(out, "") << c.versions.back();
    }
}

TEST(install_repo, versions_that_cannot_be_ordered_ask_the_user)
{
    const std::string menu = "\nbar is available from several repositories. Choose which one to use:\n"
                             " 1) bar 1.0 (http://127.0.0.1:1/repo/)\n"
                             " 2) bar 1.0beta (C:\\PKGS\\)\n";
    // Answers are read as numbers with blanks before and other text after allowed, and anything
    // outside 1 to 2 asks again. In "000002" the five characters read are "00000", which is 0 and
    // invalid; the leftover "2" is dropped and the next line's 1 is taken. End of input counts as
    // one invalid answer and stops the asking, so "9" gives two.
    static const struct {
        const char *input;
        int chosen;  // -1: the install is abandoned
        int invalid; // "Invalid choice!" lines
    } cases[] = {
        {"2\n", 1, 0},      {"1", 0, 0}, // a last line without its line end still counts
        {" +2 \r\n", 1, 0}, {"2xyz\n", 1, 0},      {"x\n2\n", 1, 1}, {"0\n3\n-1\n\n1\n", 0, 4},
        {"", -1, 1},                               // end of input: asked once, then abandoned
        {"9\n", -1, 2},     {"000002\n1\n", 0, 1}, // five characters are read; the rest of the line is not the next answer
    };
    db_scratch dir;
    for (const auto &c : cases) {
        version_list list({"1.0", "1.0beta"});
        crt::FILE *in = crt::fopen(dir.put("answers.txt", c.input).c_str(), "r");
        int chosen = -2;
        std::string out = console_of([&] { chosen = list.index_of(choose_version("bar", list.v.data(), repos, in)); });
        crt::fclose(in);
        EXPECT_EQ(chosen, c.chosen) << c.input;
        // The menu is printed once, before the first prompt, and is not repeated after a wrong
        // answer.
        EXPECT_EQ(out.substr(0, menu.size()), menu) << c.input;
        EXPECT_EQ(count_of(out, "Invalid choice!\n"), c.invalid) << c.input;
        // Each prompt ends either in an invalid answer or in the choice, so the prompts are the
        // invalid ones plus one if something was chosen.
        EXPECT_EQ(count_of(out, "Your choice: "), c.invalid + (c.chosen >= 0)) << c.input;
    }
}

TEST(install_repo, menu_lists_every_version_once_the_walk_stops)
{
    // 1.1 beats 1.0, then 1.1 against 1.1rc cannot be ordered: all three are offered.
    version_list list({"1.0", "1.1", "1.1rc"});
    db_scratch dir;
    crt::FILE *in = crt::fopen(dir.put("answers.txt", "3\n").c_str(), "r");
    int chosen = -2;
    std::string out = console_of([&] { chosen = list.index_of(choose_version("baz", list.v.data(), repos, in)); });
    crt::fclose(in);
    EXPECT_EQ(chosen, 2);
    EXPECT_NE(out.find(" 1) baz 1.0 (http://127.0.0.1:1/repo/)\n 2) baz 1.1 (C:\\PKGS\\)\n"
                       " 3) baz 1.1rc (http://127.0.0.1:1/repo/)\nYour choice: "),
              std::string::npos)
        << out;
}

TEST(install_repo, package_file_crc)
{
    db_scratch dir;
    uint32_t crc = 0;
    EXPECT_EQ(package_file_crc(dir.put("p.zip", "123456789").c_str(), &crc), 0);
    // The well-known check value of CRC-32 for the digits 1 to 9, which fixes the polynomial, the
    // start value and the final inversion.
    EXPECT_EQ(crc, 0xCBF43926u);
    std::string big(10000, 'x');
    EXPECT_EQ(package_file_crc(dir.put("big.zip", big).c_str(), &crc), 0);
    // A longer file is checked against zlib's own result over the same bytes in one call.
    EXPECT_EQ(crc, uint32_t(::crc32(0, reinterpret_cast<const Bytef *>(big.data()), uInt(big.size()))));
    int rc = 0;
    // A missing file reports itself on the console as well as by its result.
    std::string out = console_of([&] { rc = package_file_crc(dir.dos("none.zip").c_str(), &crc); });
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(out, "Error: Failed to open the downloaded package. Installation aborted.\n");
}
