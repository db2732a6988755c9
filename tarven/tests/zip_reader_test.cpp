// The zip reader against archives made by zip, 7z and Python's
// zipfile, and against damaged copies of them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>

#include "talmora/crt.h"
#include "zip_reader.h"
#include "zip_test_util.h"

using namespace ziptest;

// The address sanitizer reserves terabytes of shadow memory up front, so a
// limit on the address space leaves it nothing to run in.
#if defined(__SANITIZE_ADDRESS__)
#define TALMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer by a macro, Clang through __has_feature. The tests are nested
// because a preprocessor without __has_feature could not parse the call.
#define TALMORA_ASAN 1
#endif
#endif

namespace {

// Shared state for the tests: scan opens an archive and fills list and zip, find and extract work
// on these two, and reset releases them. A second scan without a reset would overwrite both
// pointers and leak what they held.
struct ZipReader : ::testing::Test {
    scratch_dir dir;
    zip_entry *list = nullptr;
    crt::FILE *zip = nullptr;

    void TearDown() override { reset(); }

    // Frees the list and closes the archive, for the next case of a table.
    void reset()
    {
        zip_free_list(&list);
        if (zip) crt::fclose(zip);
        // Table tests call reset after each row and TearDown calls it once more, so a pointer left
        // set here would be closed twice.
        zip = nullptr;
    }

    // Opens and scans the archive; returns the list (also kept in `list`).
    zip_entry *scan(const std::string &zip_host)
    {
        zip = crt::fopen(dos_path(zip_host).c_str(), "rb");
        EXPECT_NE(zip, nullptr);
        list = zip ? zip_read_entries(zip) : nullptr;
        // Pushes out buffered messages now, so that a test capturing stdout sees them before it
        // ends the capture.
        crt::fflush(crt::c_stdout);
        return list;
    }

    const zip_entry *find(const std::string &name) const
    {
        for (const zip_entry *e = list; e; e = e->next)
            if (e->name == name) return e;
        return nullptr;
    }

    int extract(const std::string &name, const std::string &out_host)
    {
        const zip_entry *e = find(name);
        EXPECT_NE(e, nullptr) << name;
        // EXPECT_NE only records the failure and goes on, so a missing member must be handled
        // here. No test expects -999, so it cannot pass for a real result.
        return e ? zip_extract_entry(zip, e, dos_path(out_host).c_str()) : -999;
    }

    // A one-member archive made by Python's zipfile with the given method
    // (0 stored, 8 deflate, 14 LZMA).
    std::string python_zip(const std::string &name, const std::string &data, int method)
    {
        // The name is fixed, so each call replaces the archive of the call before.
        std::string zip_host = dir / "p.zip";
        write_file(dir / "member.bin", data);
        // zipfile can seek in a regular file, so the final CRC and sizes end up in the local
        // header, where the tests patch them.
        EXPECT_TRUE(python("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w', int(sys.argv[4])) as z:\n"
                           "    z.write(sys.argv[2], sys.argv[3])\n",
                           {zip_host, dir / "member.bin", name, std::to_string(method)}));
        return zip_host;
    }
};

void patch32(const std::string &host, size_t offset, uint32_t value)
{
    std::string bytes = read_file(host);
    // Zip fields are little-endian: 0xFFFFFFD0 is written as D0 FF FF FF. All four bytes must lie
    // inside the file.
    for (int i = 0; i < 4; i++) bytes[offset + i] = char(value >> (8 * i));
    write_file(host, bytes);
}

uint32_t get32(const std::string &host, size_t offset)
{
    std::string b = read_file(host);
    uint32_t v = 0;
    // Goes from the highest byte down. The cast to uint8_t keeps a byte such as 0x80 from being
    // sign-extended over the bytes already gathered.
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(b[offset + i]);
    return v;
}

// Offsets in the first local header.
constexpr size_t CRC_AT = 14, CSIZE_AT = 18, USIZE_AT = 22;

TEST_F(ZipReader, info_zip_archive_lists_members_in_reverse_order)
{
    std::string big = pattern(150000);
    write_file(dir / "src/bin/foo.exe", big);
    write_file(dir / "src/readme.txt", "read me\r\n");
    write_file(dir / "src/empty.txt", "");
    // DOS times count in steps of two seconds, so the even 08 can survive the round trip and the
    // times can be compared exactly below. The -n .txt option stores the text files, which gives
    // readme.txt method 0.
    ASSERT_TRUE(run("cd '" + (dir / "src")
                    + "' && touch -d '2021-03-04 05:06:08' bin/foo.exe"
                      " && zip -q -r -n .txt ../a.zip bin readme.txt empty.txt"));

    ASSERT_NE(scan(dir / "a.zip"), nullptr);
    std::vector<std::string> names;
    for (const zip_entry *e = list; e; e = e->next) names.push_back(e->name);
    EXPECT_EQ(names, (std::vector<std::string>{"empty.txt", "readme.txt", "bin/foo.exe", "bin/"}));
    EXPECT_EQ(find("bin/")->flags, ZIP_DIRECTORY);
    EXPECT_EQ(find("bin/foo.exe")->method, 8);
    EXPECT_EQ(find("bin/foo.exe")->uncompressed_size, big.size());
    EXPECT_EQ(find("readme.txt")->method, 0);

    // Extraction does not create the parent folder. It fails with -2 until the folder is made by
    // the next step.
    EXPECT_EQ(extract("bin/foo.exe", dir / "out/foo.exe"), -2) << "no such folder yet";
    ASSERT_TRUE(run("mkdir '" + (dir / "out") + "'"));
    EXPECT_EQ(extract("bin/foo.exe", dir / "out/foo.exe"), 0);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing 150,000 bytes.
    EXPECT_TRUE(read_file(dir / "out/foo.exe") == big) << "content differs";
    struct stat a, b;
    ASSERT_EQ(stat((dir / "src/bin/foo.exe").c_str(), &a), 0);
    ASSERT_EQ(stat((dir / "out/foo.exe").c_str(), &b), 0);
    EXPECT_EQ(a.st_mtime, b.st_mtime);

    EXPECT_EQ(extract("readme.txt", dir / "out/readme.txt"), 0);
    EXPECT_EQ(read_file(dir / "out/readme.txt"), "read me\r\n");
    EXPECT_EQ(extract("empty.txt", dir / "out/empty.txt"), 0);
    // An empty file and a missing one both read back as an empty string, so existence needs its
    // own check.
    EXPECT_TRUE(exists(dir / "out/empty.txt"));
    EXPECT_EQ(read_file(dir / "out/empty.txt"), "");
}

TEST_F(ZipReader, encrypted_member_is_flagged)
{
    write_file(dir / "secret.txt", pattern(5000));
    ASSERT_TRUE(run("cd '" + dir.path + "' && zip -q -P pw e.zip secret.txt"));
    ASSERT_NE(scan(dir / "e.zip"), nullptr);
    // Encryption does not stop the scan; the member is listed and carries the flag.
    EXPECT_EQ(list->flags, ZIP_ENCRYPTED);
}

TEST_F(ZipReader, lzma_members_from_7zip_and_python_extract)
{
    std::string seven = seven_zip();
    ASSERT_FALSE(seven.empty()) << "7-Zip is missing";
    std::string big = pattern(300000, 7);
    write_file(dir / "src/big.bin", big);
    write_file(dir / "src/empty.bin", "");
    write_file(dir / "src/small.txt", "x");
    ASSERT_TRUE(
        run("cd '" + (dir / "src") + "' && " + seven + " a -tzip -mm=LZMA -bso0 -bsp0 ../s.zip big.bin small.txt"));
    // The Python archive also holds empty.bin, so an LZMA member without any data is extracted
    // too.
    ASSERT_TRUE(python("import sys, zipfile\n"
                       "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_LZMA) as z:\n"
                       "    for n in ('big.bin', 'empty.bin', 'small.txt'):\n"
                       "        z.write(sys.argv[2] + '/' + n, n)\n",
                       {dir / "p.zip", dir / "src"}));

    for (const char *archive : {"s.zip", "p.zip"}) {
        SCOPED_TRACE(archive);
        ASSERT_NE(scan(dir / archive), nullptr);
        for (const zip_entry *e = list; e; e = e->next) {
            SCOPED_TRACE(e->name);
            // An archiver may store a tiny member uncompressed, so the method is checked only for
            // the big one.
            if (e->uncompressed_size > 100) {
                EXPECT_EQ(e->method, 14);
            }
            std::string out = dir / ("x-" + e->name);
            EXPECT_EQ(zip_extract_entry(zip, e, dos_path(out).c_str()), 0);
            EXPECT_TRUE(read_file(out) == read_file(dir / ("src/" + e->name))) << "content differs";
        }
        reset();
    }
}

// Archives the scan must refuse, each with what it prints.
TEST_F(ZipReader, unusable_archives_are_refused)
{
    // Each row builds its archive through make and gets the path back. The fixture is passed as an
    // argument because only lambdas without captures convert to a function pointer. The printed
    // text is a prefix; an empty one means that nothing may be printed.
    struct refusal {
        const char *what;
        std::string (*make)(ZipReader &);
        const char *printed;
    };
    static const refusal cases[] = {
        {"only an end record",
         [](ZipReader &t) {
             EXPECT_TRUE(python("import sys, zipfile\nzipfile.ZipFile(sys.argv[1], 'w').close()\n", {t.dir / "r.zip"}));
             return t.dir / "r.zip";
         },
         "unknown zip sig: 0x06054b50\n"},
        {"data descriptors from a pipe",
         [](ZipReader &t) {
             // Writing to a pipe, zip cannot go back to fill in the sizes, so they follow the
             // data. The row ends at "0x", so any signature value is accepted.
             write_file(t.dir / "f.txt", pattern(3000));
             EXPECT_TRUE(run("cd '" + t.dir.path + "' && zip -q - f.txt | cat > r.zip"));
             return t.dir / "r.zip";
         },
         "unknown zip sig: 0x"},
        {"member data past the end of the file",
         [](ZipReader &t) {
             std::string z = t.python_zip("a.txt", pattern(4000), 0);
             std::string b = read_file(z);
             // Keeps the 30-byte header, the 5-byte name and 100 of the 4000 data bytes.
             write_file(z, b.substr(0, 30 + 5 + 100));
             return z;
         },
         ""},
        {"a compressed size that wraps backwards",
         [](ZipReader &t) {
             std::string z = t.python_zip("a.txt", pattern(4000), 0);
             // Read as a signed 32-bit number this is -48. Added to the data start at 35 it gives
             // -13, a position before the file begins.
             patch32(z, CSIZE_AT, 0xFFFFFFD0u);
             return z;
         },
         ""},
        {"a zip64 size marker",
         [](ZipReader &t) {
             std::string z = t.python_zip("a.txt", pattern(4000), 8);
             // In zip64 this value says that the real size is in an extra field.
             patch32(z, USIZE_AT, 0xFFFFFFFFu);
             return z;
         },
         ""},
        {"no central directory",
         [](ZipReader &t) {
             std::string z = t.python_zip("a.txt", "abc", 0);
             // The one member is complete with its 3 data bytes, but the file ends where the next
             // signature should be.
             write_file(z, read_file(z).substr(0, 30 + 5 + 3));
             return z;
         },
         ""},
    };
    for (const refusal &c : cases) {
        SCOPED_TRACE(c.what);
        // The archive is built before the capture starts, so output from the archivers cannot mix
        // with that of the reader.
        std::string z = c.make(*this);
        testing::internal::CaptureStdout();
        EXPECT_EQ(scan(z), nullptr);
        std::string printed = console_text(testing::internal::GetCapturedStdout());
        EXPECT_EQ(printed.substr(0, std::string(c.printed).size()), c.printed);
        // An empty prefix matches any output, so silence has to be checked separately.
        if (!*c.printed) {
            EXPECT_EQ(printed, "");
        }
        reset();
    }
}

// Members that must not extract; the output never stays behind.
TEST_F(ZipReader, failing_members_leave_no_output)
{
    struct failure {
        const char *what;
        int method;
        size_t size;
        size_t patch_at;
        int delta; // added to the patched field
        int code;
    };
    // Each row damages one header field of a valid archive. The deflate bomb, for example,
    // declares 200000 - 150000 = 50000 bytes but unpacks to more, and the short stream declares
    // 20010 for 20000.
    static const failure cases[] = {
        {"stored, damaged CRC", 0, 5000, CRC_AT, 1, -9},
        {"deflate, damaged CRC", 8, 50000, CRC_AT, 1, -9},
        {"stored, sizes disagree", 0, 5000, USIZE_AT, -1, -3},
        {"deflate bomb: more data than the header says", 8, 200000, USIZE_AT, -150000, -3},
        {"deflate stream shorter than the header says", 8, 20000, USIZE_AT, 10, -3},
        {"LZMA bomb: writes stop at the size, CRC fails", 14, 200000, USIZE_AT, -150000, -9},
        {"LZMA end mark before the size", 14, 20000, USIZE_AT, 10, -24},
    };
    for (const failure &c : cases) {
        SCOPED_TRACE(c.what);
        std::string z = python_zip("m.bin", pattern(c.size, 3), c.method);
        // The sum is taken modulo 2^32, so a negative delta subtracts. Only the local header
        // changes; the central directory keeps the true values.
        patch32(z, c.patch_at, get32(z, c.patch_at) + c.delta);
        ASSERT_NE(scan(z), nullptr);
        std::string out = dir / "out.bin";
        EXPECT_EQ(extract("m.bin", out), c.code);
        EXPECT_FALSE(exists(out));
        reset();
    }
}

TEST_F(ZipReader, lzma_header_and_method_checks)
{
    std::string z = python_zip("m.bin", pattern(1000), 14);
    std::string bytes = read_file(z);
    // The data starts after the 30-byte header and the 5-byte name. Two version bytes come first,
    // then the properties size, whose low byte is raised here from the usual 5.
    bytes[30 + 5 + 2] = 6; // properties size 6
    write_file(z, bytes);
    ASSERT_NE(scan(z), nullptr);
    EXPECT_EQ(extract("m.bin", dir / "o.bin"), -5);
    EXPECT_FALSE(exists(dir / "o.bin"));
    reset();

    write_file(dir / "t.txt", pattern(20000));
    ASSERT_TRUE(run("cd '" + dir.path + "' && zip -q -Z bzip2 b.zip t.txt"));
    // A method that cannot be unpacked does not spoil the scan. It shows up only as -1 on
    // extraction.
    ASSERT_NE(scan(dir / "b.zip"), nullptr);
    EXPECT_EQ(list->method, 12);
    EXPECT_EQ(extract("t.txt", dir / "o.bin"), -1);
    EXPECT_FALSE(exists(dir / "o.bin"));
}

// A member whose LZMA properties ask for a 4 GiB dictionary extracts with a
// window of its own size: under a 1 GiB address-space limit it still works.
TEST_F(ZipReader, lzma_dictionary_is_bounded_by_the_member)
{
#ifdef TALMORA_ASAN
    GTEST_SKIP() << "an address-space limit cannot hold the address sanitizer's shadow memory";
#endif
    std::string data = pattern(5000);
    std::string z = python_zip("m.bin", data, 14);
    // The version, the properties size and the first properties byte take five bytes, so the
    // dictionary size starts at offset 40.
    patch32(z, 30 + 5 + 5, 0xFFFFFFFF); // dictionary size in the properties
    ASSERT_NE(scan(z), nullptr);
    std::string out = dir / "o.bin";
    // The statement runs in a child process, so neither the memory limit nor the exit touches the
    // other tests. Exit code 0 requires both a successful extraction and equal content.
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 1UL << 30;
            setrlimit(RLIMIT_AS, &limit);
            std::exit(extract("m.bin", out) == 0 && read_file(out) == data ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Hostile input: every single damaged byte of a small archive with stored,
// deflate and LZMA members ends in a result, never a hang or a stray file.
TEST_F(ZipReader, every_damaged_byte_ends_cleanly)
{
    ASSERT_TRUE(python("import sys, zipfile\n"
                       "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                       "    z.writestr('s.txt', 'stored ' * 20, zipfile.ZIP_STORED)\n"
                       "    z.writestr('d.txt', 'deflated ' * 40, zipfile.ZIP_DEFLATED)\n"
                       "    z.writestr('l.txt', 'lzma ' * 60, zipfile.ZIP_LZMA)\n",
                       {dir / "good.zip"}));
    const std::string good = read_file(dir / "good.zip");
    const std::string out = dir / "out.bin";
    for (size_t at = 0; at < good.size(); at++) {
        std::string bad = good;
        // Neither mask is zero, so the byte really changes. Every seventh offset flips only the
        // top bit, the others flip four bits.
        bad[at] = char(bad[at] ^ (at % 7 == 0 ? 0x80 : 0x5A));
        write_file(dir / "bad.zip", bad);
        testing::internal::CaptureStdout();
        // The result is ignored because both outcomes are allowed. After a refusal the list is
        // null and the loop below does nothing.
        scan(dir / "bad.zip");
        for (const zip_entry *e = list; e; e = e->next) {
            int rc = zip_extract_entry(zip, e, dos_path(out).c_str());
            // Success is allowed too, since the damage may lie outside this member. Only a failure
            // must leave no file.
            if (rc != 0) {
                EXPECT_FALSE(exists(out)) << "byte " << at << ", " << e->name << ", code " << rc;
            }
            // Removes the output of a successful extraction, which would otherwise look like a
            // leftover of the next failing one.
            crt::remove(dos_path(out).c_str());
        }
        crt::fflush(crt::c_stdout);
        // The text differs from byte to byte and is dropped; the capture only keeps the test log
        // quiet.
        testing::internal::GetCapturedStdout();
        reset();
    }
}

// A DOS date counts years from 1980 and a DOS time halves the seconds: 41 stands for 2021 and the
// final 4 for 8 seconds. The tm fields count years from 1900 and months from 0.
TEST(zip_dos_time, fields_convert_as_local_time)
{
    // 2021-03-04 05:06:08
    uint16_t date = uint16_t((41 << 9) | (3 << 5) | 4), time = uint16_t((5 << 11) | (6 << 5) | 4);
    std::tm tm{};
    tm.tm_year = 121, tm.tm_mon = 2, tm.tm_mday = 4, tm.tm_hour = 5, tm.tm_min = 6, tm.tm_sec = 8;
    // Lets mktime decide on daylight saving for that date in the local zone.
    tm.tm_isdst = -1;
    EXPECT_EQ(zip_dos_time(date, time), std::mktime(&tm));
}

} // namespace
