// Listing archives level by level against the peers' own listing: directory
// records, implied directories, an explicit directory record after its
// members, a mask, a comment; files that are no archives; the 64-bit
// extension refused.
#include <gtest/gtest.h>

#include "zip_drive.h"

namespace {

struct listing : ::testing::Test {
    zip_drive d;
    void SetUp() override
    {
        d.put("src/top.txt", "top\n");
        d.put("src/a/x.txt", "x\n");
        d.put("src/a/b/y.TXT", "y\n");
        d.put("src/a/b/c/deep.bin", std::string(300, 'd'));
        d.put("src/e/notes.doc", "doc\n");
        d.mkdirs("src/empty");
    }
    std::set<std::string> listed(const std::string &archive, const char *mask = nullptr)
    {
        std::vector<std::string> args = {"zip-list", "C:\\" + archive};
        if (mask) args.push_back(mask);
        harness_run r = d.harness(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return split_lines(r.out);
    }
};

TEST_F(listing, every_level_shows_what_the_peer_lists)
{
    struct archive_case {
        const char *name, *make;
    } cases[] = {
        {"r.zip", "cd src && zip -qr ../r.zip ."},                     // directory records
        {"d.zip", "cd src && zip -qrD ../d.zip ."},                    // implied directories only
        {"c.zip", "cd src && echo 'a comment' | zip -qrz ../c.zip ."}, // a comment behind the end record
        {"s.zip",
         "cd src && zip -qr0 ../s.zip . && zip -qd ../s.zip a/b/y.TXT"}, // stored, one member deleted by the peer
    };
    for (const archive_case &c : cases) {
        ASSERT_EQ(d.sh(c.make), 0) << c.name;
        EXPECT_EQ(listed(c.name), with_directories(d.lines(std::string("unzip -Z -1 ") + c.name))) << c.name;
    }
}

TEST_F(listing, a_directory_record_after_its_members_shows_once_with_its_date_and_attributes)
{
    ASSERT_EQ(d.python(R"(
import zipfile
with zipfile.ZipFile('late.zip', 'w') as z:
    z.writestr('a/x', 'x')
    z.writestr('A/b/y', 'y')
    i = zipfile.ZipInfo('a/', (1999, 12, 31, 23, 58, 0))
    i.create_system = 0
    i.external_attr = 0x12          # directory, hidden
    z.writestr(i, '')
)"),
              0);
    EXPECT_EQ(listed("late.zip"), (std::set<std::string>{"a/", "a/x", "a/b/", "a/b/y"}));
    // Made on MS-DOS: its attributes (hidden directory) and its date replace the implied ones.
    harness_run r = d.harness({"zip-list", "C:\\late.zip", "*.*", "--long"});
    EXPECT_NE(r.out.find("a/ 8032 BF40 279F 0\n"), std::string::npos) << r.out;
}

TEST_F(listing, a_signature_inside_the_comment_is_passed_over)
{
    // The comment holds what looks like an end record, one whose directory
    // would lie behind it: the search goes on to the real one before it.
    ASSERT_EQ(d.sh("cd src && zip -qr ../r.zip ."), 0);
    const std::set<std::string> names = with_directories(d.lines("unzip -Z -1 r.zip"));
    ASSERT_EQ(d.python(R"(
import zipfile
with zipfile.ZipFile('r.zip', 'a') as z:
    z.comment = b'see PK\x05\x06' + b'\x00' * 4 + b'\x01\x00\x01\x00' + b'\x2e\x00\x00\x00' + b'\xf0\xff\x00\x00' + b'\x00\x00 end'
)"),
              0);
    EXPECT_EQ(listed("r.zip"), names);
}

TEST_F(listing, a_mask_filters_files_and_keeps_directories)
{
    ASSERT_EQ(d.sh("cd src && zip -qr ../r.zip ."), 0);
    EXPECT_EQ(listed("r.zip", "*.txt"),
              (std::set<std::string>{"top.txt", "a/", "a/x.txt", "a/b/", "a/b/y.TXT", "a/b/c/", "e/", "empty/"}));
}

TEST_F(listing, files_that_are_no_archives_give_minus_two)
{
    d.put("short.zip", std::string("PK\x05\x06", 4) + std::string(10, '\0')); // 14 bytes
    d.put("none.zip", std::string(5000, 'x'));
    std::string fake_end = std::string("PK\x05\x06", 4) + std::string(6, '\0');
    fake_end += std::string("\x10\x00\x00\x00\xF0\x00\x00\x00\x00\x00", 10); // a directory behind the record
    d.put("behind.zip", std::string(100, 'x') + fake_end);
    // An end record that lies further back than any comment could reach.
    d.sh("cd src && zip -qr ../far.zip . && head -c 70000 /dev/zero >> ../far.zip");
    for (const char *name : {"short.zip", "none.zip", "behind.zip", "far.zip", "missing.zip"}) {
        harness_run r = d.harness({"zip-list", std::string("C:\\") + name});
        EXPECT_NE(r.status, 0) << name;
        EXPECT_EQ(r.out, "RESULT -2\n") << name;
    }
}

TEST_F(listing, the_64_bit_extension_is_refused_with_a_box)
{
    // Markers in the directory refuse the whole archive; markers only in a
    // local header (a piped member) refuse that member when it is read.
    ASSERT_EQ(d.sh("cd src && zip -qr ../r.zip ."), 0);
    ASSERT_EQ(d.python(R"(
import struct
data = bytearray(open('r.zip', 'rb').read())
end = data.rfind(b'PK\x05\x06')
central = struct.unpack_from('<I', data, end + 16)[0]
wide = bytearray(data)
struct.pack_into('<I', wide, central + 20, 0xFFFFFFFF)   # a compressed size
open('sizes.zip', 'wb').write(wide)
counts = bytearray(data)
struct.pack_into('<HH', counts, end + 8, 0xFFFF, 0xFFFF)
open('counts.zip', 'wb').write(counts)
)"),
              0);
    for (const char *name : {"sizes.zip", "counts.zip"}) {
        harness_run r = d.harness({"zip-list", std::string("C:\\") + name});
        EXPECT_EQ(r.out, "RESULT -2\n") << name;
        EXPECT_TRUE(r.box("Error in archive: Archives with 64-bit sizes are not supported")) << name << r.err;
    }
    ASSERT_EQ(d.sh("printf 'piped\\n' | zip -q piped.zip -"), 0);
    d.mkdirs("out");
    harness_run r = d.harness({"zip-extract", "C:\\piped.zip", "C:\\out"});
    EXPECT_EQ(r.status, 11);
    EXPECT_TRUE(r.box("No such file or directory: -")) << r.err;
    EXPECT_EQ(d.list("out"), "");
}

} // namespace
