// Searches through the DTA and the long-name find handles.
#include <algorithm>
#include <cstring>
#include <set>

#include "scratch_drive.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

namespace {

// The names a classic search returns, sorted.
std::string classic(const char *spec, uint16_t attr, dos::err *error = nullptr)
{
    std::vector<std::string> names;
    dos::err e = dos::find_first(spec, attr);
    // Only the result of the first call is handed back; the code that later ends the loop is not.
    if (error) *error = e;
    while (!e) {
        // The record is read before find_next, which puts the next match in the same place; the
        // name is copied into the list first.
        auto *rec = reinterpret_cast<dos::dta_record *>(mem::at(dos::get_dta(), sizeof(dos::dta_record)));
        names.push_back(rec->name);
        e = dos::find_next();
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

// "long/short" pairs from a long-name search, sorted.
std::string long_search(const char *spec, uint8_t allowed, uint8_t required, dos::err *error = nullptr)
{
    std::vector<std::string> names;
    dos::lfn_find_data fd;
    uint16_t h = 0;
    dos::err e = dos::lfn_find_first(spec, allowed, required, 1, fd, h);
    if (error) *error = e;
    if (e) return "";
    // The first match came with the handle, so it is recorded before asking for the next.
    do names.push_back(std::string(fd.long_name) + "/" + fd.short_name);
    while (dos::lfn_find_next(h, 1, fd) == 0);
    EXPECT_EQ(dos::lfn_find_close(h), 0);
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

using searches = drive_test;

// Both modes must give the same answers, so long names are found under their short forms even with
// long names off. In these patterns "*" without a dot finds only names with no extension,
// characters after a star are ignored (M*X.* finds MAKEFILE), and the directory bit adds
// directories to the files instead of selecting them.
TEST_P(searches, classic_patterns_match_8_3_names)
{
    scratch_drive c(words());
    for (const char *n : {"MAKEFILE", "a.txt", "Long Name.txt", "b.c", "x.y.z"}) c.put(n, "");
    c.mkdirs("SUB");
    struct {
        const char *spec;
        uint16_t attr;
        const char *want;
    } cases[] = {
        {"C:\\*.*", 0, "A.TXT|B.C|LONGNA~1.TXT|MAKEFILE|XY~1.Z"},
        {"C:\\*", 0, "MAKEFILE"},
        {"C:\\*.", 0, "MAKEFILE"},
        {"C:\\*.TXT", 0, "A.TXT|LONGNA~1.TXT"},
        {"c:\\?.txt", 0, "A.TXT"},
        {"C:\\A?.TXT", 0, "A.TXT"},
        {"C:\\M*X.*", 0, "MAKEFILE"},
        {"C:\\*.*", dos::attr_directory, "A.TXT|B.C|LONGNA~1.TXT|MAKEFILE|SUB|XY~1.Z"},
        {"C:\\SUB\\*.*", dos::attr_directory, ".|.."},
        {"C:\\longna~1.txt", 0, "LONGNA~1.TXT"},
        {"C:\\Long Name.txt", 0, "LONGNA~1.TXT"},
        {"C:\\SUB", 0, ""},
        {"C:\\SUB", dos::attr_directory, "SUB"},
    };
    for (auto &k : cases) EXPECT_EQ(classic(k.spec, k.attr), k.want) << k.spec;
    dos::err e;
    EXPECT_EQ(classic("C:\\*.NONE", 0, &e), "");
    // A directory without a match gives 12h, no more files, while a missing directory gives 3,
    // path not found.
    EXPECT_EQ(e, 0x12);
    EXPECT_EQ(classic("C:\\NODIR\\*.*", 0, &e), "");
    EXPECT_EQ(e, 3);
}

TEST_P(searches, hidden_system_and_directories_only_when_asked)
{
    scratch_drive c(words());
    c.put("PLAIN.TXT", "");
    c.put("HID.TXT", "");
    c.put("SYS.TXT", "");
    c.put("RO.TXT", "");
    ASSERT_EQ(dos::set_attributes("C:\\HID.TXT", dos::attr_hidden), 0);
    ASSERT_EQ(dos::set_attributes("C:\\SYS.TXT", dos::attr_system), 0);
    ASSERT_EQ(dos::set_attributes("C:\\RO.TXT", dos::attr_readonly), 0);
    c.mkdirs("D");
    // Read-only files need no bit in the search attribute; hidden and system files and directories
    // each need their own.
    EXPECT_EQ(classic("C:\\*.*", 0), "PLAIN.TXT|RO.TXT");
    EXPECT_EQ(classic("C:\\*.*", dos::attr_hidden), "HID.TXT|PLAIN.TXT|RO.TXT");
    EXPECT_EQ(classic("C:\\*.*", dos::attr_system | dos::attr_directory), "D|PLAIN.TXT|RO.TXT|SYS.TXT");
    // 37h is read-only, hidden, system, directory and archive together: 01 + 02 + 04 + 10 + 20.
    EXPECT_EQ(classic("C:\\*.*", 0x37), "D|HID.TXT|PLAIN.TXT|RO.TXT|SYS.TXT");
}

TEST_P(searches, the_volume_label_is_found_with_attribute_08h_alone)
{
    // scratch_drive puts a comma before the words itself, so one is added here only when nolfn
    // comes first.
    scratch_drive c(words() + (words().empty() ? "" : ",") + "label=TALMORA_SYS");
    c.put("F.TXT", "");
    c.mkdirs("SUB");
    // The 11 characters of the label are returned like a file name, split after the eighth; a
    // search in a subdirectory finds it too.
    EXPECT_EQ(classic("C:\\*.*", dos::attr_volume), "TALMORA_.SYS");
    EXPECT_EQ(classic("C:\\SUB\\*.*", dos::attr_volume), "TALMORA_.SYS");
    EXPECT_EQ(classic("C:\\*.*", 0), "F.TXT");
    // Making a second drive rebuilds the drive table, so C: now means this directory without a
    // label, although the first still exists.
    scratch_drive none(words());
    dos::err e;
    classic("C:\\*.*", dos::attr_volume, &e);
    EXPECT_EQ(e, 0x12);
}

TEST_P(searches, devices_are_found_in_every_existing_directory)
{
    scratch_drive c(words());
    c.mkdirs("DIR");
    ASSERT_EQ(dos::find_first("C:\\DIR\\NUL", 0), 0);
    auto *rec = reinterpret_cast<dos::dta_record *>(mem::at(dos::get_dta(), sizeof(dos::dta_record)));
    EXPECT_STREQ(rec->name, "NUL");
    EXPECT_EQ(rec->attr, 0x40);
    // The directory is checked before the device name counts, so NUL in a missing directory is an
    // error.
    EXPECT_EQ(dos::find_first("C:\\NODIR\\NUL", 0), dos::error_path_not_found);
}

TEST_P(searches, renaming_during_a_search_visits_each_file_once)
{
    scratch_drive c(words());
    for (int i = 0; i < 30; ++i) c.put("F" + std::to_string(i) + ".OLD", "");
    // A multiset keeps repeats, so a file visited twice would raise the count above 30.
    std::multiset<std::string> seen;
    dos::err e = dos::find_first("C:\\*.*", 0);
    while (!e) {
        auto *rec = reinterpret_cast<dos::dta_record *>(mem::at(dos::get_dta(), sizeof(dos::dta_record)));
        std::string name = rec->name;
        seen.insert(name);
        // The new name still matches *.* in the directory being searched, so a search that picked
        // up new entries would return it as well; the check on the first letter catches that.
        std::string renamed = "C:\\Z" + name;
        ASSERT_EQ(dos::rename(("C:\\" + name).c_str(), renamed.c_str()), 0);
        e = dos::find_next();
    }
    EXPECT_EQ(e, 0x12);
    EXPECT_EQ(seen.size(), 30u);
    for (auto &n : seen) EXPECT_EQ(n[0], 'F');
}

TEST_P(searches, long_name_searches_show_long_and_short_names)
{
    scratch_drive c(words());
    c.put("Long Name.txt", "");
    c.put("README", "");
    c.put("mixed.Txt", "");
    dos::err e;
    std::string all = long_search("C:\\*.*", 0x37, 0, &e);
    // With long names off the call must fail with its own code, and there is nothing further to
    // search.
    if (!lfn()) {
        EXPECT_EQ(e, dos::lfn_unsupported);
        return;
    }
    // The short name is empty when the long one is already a valid 8.3 name; mixed.Txt differs in
    // case, so it gets one.
    EXPECT_EQ(all, "Long Name.txt/LONGNA~1.TXT|README/|mixed.Txt/MIXED.TXT");
    // Here "*" also finds names with an extension, unlike in the classic search.
    EXPECT_EQ(long_search("C:\\*", 0x37, 0), all);
    EXPECT_EQ(long_search("C:\\*name*", 0x37, 0), "Long Name.txt/LONGNA~1.TXT");
    // Patterns are tried against the short name too, which is how this one finds the file.
    EXPECT_EQ(long_search("C:\\LONGNA~1.*", 0x37, 0), "Long Name.txt/LONGNA~1.TXT");
    c.mkdirs("Sub Dir");
    // The required mask narrows the result: plain files are allowed by 37h but lack the directory
    // bit.
    EXPECT_EQ(long_search("C:\\*", 0x37, dos::attr_directory), "Sub Dir/SUBDIR~1");
    EXPECT_EQ(long_search("C:\\Sub Dir\\*", 0x37, 0), "../|./");
    dos::lfn_find_data fd;
    uint16_t h;
    ASSERT_EQ(dos::lfn_find_first("C:\\README", 0x37, 0, 1, fd, h), 0);
    EXPECT_EQ(fd.size_low, 0u);
    EXPECT_NE(fd.write_time >> 16, 0u); // a DOS date in the high word
    EXPECT_EQ(dos::lfn_find_next(h, 1, fd), dos::error_no_more_files);
    EXPECT_EQ(dos::lfn_find_close(h), 0);
    // The first close frees the handle, so a second must be refused.
    EXPECT_EQ(dos::lfn_find_close(h), dos::error_invalid_handle);
}

INSTANTIATE_TEST_SUITE_P(drive, searches, ::testing::Bool(), lfn_name);

} // namespace
