// Extraction against the peers: the bytes unzip gives, DOS date, time and
// attributes; data descriptors with zero local sizes; traditional
// encryption with the stored password and the question; methods this code
// does not read; a CRC mismatch answered either way; hostile names.
#include <gtest/gtest.h>

#include "imploder.h"
#include "zip_drive.h"

namespace {

// Each test has a fresh drive with the sources in src and an empty target in out. The sources
// cover an empty file, a single byte, a long text that compresses well, random bytes that do not,
// and a directory with nothing in it.
struct extraction : ::testing::Test {
    zip_drive d;
    void SetUp() override
    {
        d.put("src/empty.txt", "");
        d.put("src/one.txt", "1");
        d.put("src/a/lines.txt", d.sh_out("seq 1 30000"));
        // The first redirection fails while src/a/b does not exist; the part behind || then makes
        // the directory and writes the file.
        d.sh("head -c 200000 /dev/urandom > src/a/b/random.bin || (mkdir -p src/a/b && head -c 200000 /dev/urandom > "
             "src/a/b/random.bin)");
        d.mkdirs("src/a/empty");
        d.mkdirs("out");
    }
    // Extracts everything into C:\out and judges it with the checker.
    std::string extract_and_check(const std::string &archive, const std::vector<std::string> &more = {},
                                  const std::string &password = "")
    {
        // Passwords and answers for the program travel in more; the password parameter goes to the
        // checker alone.
        std::vector<std::string> args = {"zip-extract", "C:\\" + archive, "C:\\out"};
        args.insert(args.end(), more.begin(), more.end());
        harness_run r = d.harness(args);
        EXPECT_EQ(r.status, 0) << archive << r.out << r.err;
        // Returns the checker's words rather than a bool, so a failed comparison with "OK\n"
        // prints what differed.
        return d.sh_out("python3 " + zip_helper("check_extracted.py") + " " + archive + " out " + password);
    }
};

TEST_F(extraction, stored_members_equal_the_peers_with_their_dates)
{
    ASSERT_EQ(d.sh("cd src && zip -qr0 ../s.zip ."), 0);
    EXPECT_EQ(extract_and_check("s.zip"), "OK\n");
    // No file lies below this directory, so only its own record in the archive can bring it about.
    EXPECT_TRUE(d.exists("out/a/empty"));
}

TEST_F(extraction, deflated_members_at_every_level_equal_the_peers)
{
    for (int level = 0; level <= 9; level++) {
        SCOPED_TRACE(level);
        const std::string archive = "l" + std::to_string(level) + ".zip";
        ASSERT_EQ(d.sh("cd src && zip -qr -" + std::to_string(level) + " ../" + archive + " ."), 0);
        // Files left by the level before could otherwise stand in for ones this level failed to
        // write.
        d.sh("rm -rf out && mkdir out");
        EXPECT_EQ(extract_and_check(archive), "OK\n");
    }
}

TEST_F(extraction, imploded_members_with_either_window_and_tree)
{
    // The run of z gives long matches. The repeated 7000 bytes lie 173,894 bytes behind their
    // first copy, far beyond either window, so they cannot be coded as a reference to it.
    const std::string data =
        d.get("src/a/lines.txt") + std::string(5000, 'z') + d.get("src/a/lines.txt").substr(0, 7000);
    for (bool window_8k : {false, true})
        for (bool literal_tree : {false, true}) {
            implode_options o;
            o.window_8k = window_8k;
            o.literal_tree = literal_tree;
            SCOPED_TRACE(std::to_string(window_8k) + std::to_string(literal_tree));
            // 6 is the ZIP method number of imploding. A reader learns the window and the number
            // of trees only from the flags, so they must come from the same options as the data.
            d.put("imploded.zip", zip_of_one("m.txt", implode(data, o), data, 6, implode_flags(o)));
            d.sh("rm -rf out && mkdir out");
            EXPECT_EQ(extract_and_check("imploded.zip"), "OK\n");
            // Compares with the bytes that went into the imploder, independently of what the
            // checker makes of the archive.
            EXPECT_EQ(d.get("out/m.txt"), data);
        }
}

TEST_F(extraction, dos_attributes_are_set)
{
    // create_system 0 means MS-DOS, where the low byte of external_attr holds the DOS attributes:
    // 20h is archive, with 1 for read-only, 2 for hidden and 4 for system. The seconds are even
    // because DOS times count in steps of two.
    ASSERT_EQ(d.python(R"(
import zipfile
with zipfile.ZipFile('attrs.zip', 'w') as z:
    for name, attr in (('ro.txt', 0x21), ('hidden.txt', 0x22), ('system.txt', 0x24), ('plain.txt', 0x00)):
        i = zipfile.ZipInfo(name, (2001, 2, 3, 4, 5, 6))
        i.create_system = 0
        i.external_attr = attr
        z.writestr(i, name)
)"),
              0);
    EXPECT_EQ(extract_and_check("attrs.zip"), "OK\n");
}

TEST_F(extraction, a_data_descriptor_with_zero_local_sizes_takes_the_central_ones)
{
    // Written to a pipe, the writer cannot go back: CRC and sizes are 0 in
    // the local headers and follow the data.
    ASSERT_EQ(d.python(R"(
import subprocess, sys, zipfile
p = subprocess.Popen(['sh', '-c', 'cat > piped.zip'], stdin=subprocess.PIPE)
with zipfile.ZipFile(p.stdin, 'w', zipfile.ZIP_STORED) as z:
    z.writestr('a.txt', 'first member\n' * 100)
    z.write('src/a/b/random.bin', 'b/random.bin')
    z.writestr('c.txt', 'last\n', zipfile.ZIP_DEFLATED)
    z.write('src/a/lines.txt', 'd/lines.txt', zipfile.ZIP_DEFLATED)
p.stdin.close()
p.wait()
)"),
              0);
    // Makes sure the archive is of the kind the test needs. From byte 6 of the first local header
    // come the flags, then six skipped bytes of method, time and date, then CRC and both sizes.
    // The flag value 8 is bit 3, which announces a data descriptor.
    EXPECT_EQ(
        d.sh_out(
            "python3 -c \"import struct;d=open('piped.zip','rb').read();print(struct.unpack_from('<H6xIII',d,6))\""),
        "(8, 0, 0, 0)\n");
    EXPECT_EQ(extract_and_check("piped.zip"), "OK\n");
}

TEST_F(extraction, encrypted_members_try_the_kept_password_then_ask_once)
{
    // Traditional encryption lets a reader test a password early against one byte at the end of
    // the 12-byte encryption header. With a data descriptor that byte comes from the member's
    // time, otherwise from its CRC, so both kinds of archive are needed, each stored and deflated.
    ASSERT_EQ(d.sh("cd src && zip -qr0 -P pw ../peer.zip ."), 0); // with data descriptors: the time checks
    ASSERT_EQ(d.sh("cd src && zip -qr -P pw ../peer8.zip ."), 0);
    ASSERT_EQ(d.sh("python3 " + zip_helper("make_encrypted.py")
                   + " own.zip pw one.txt=src/one.txt lines.txt=src/a/lines.txt random.bin=src/a/b/random.bin"),
              0); // without: the CRC checks
    ASSERT_EQ(
        d.sh("python3 " + zip_helper("make_encrypted.py")
             + " own8.zip pw lines.txt=src/a/lines.txt random.bin=src/a/b/random.bin one.txt=src/one.txt --deflate"),
        0);
    // asked is the number of password questions the run must raise, status its exit status. A
    // password given as --stored is the kept one and costs no question; each --password answers
    // one.
    struct password_case {
        const char *archive;
        std::vector<std::string> answers;
        int asked, status;
    } cases[] = {
        {"peer.zip", {"--stored=pw"}, 0, 0},
        {"own.zip", {"--stored=pw"}, 0, 0},
        {"peer8.zip", {"--stored=pw"}, 0, 0},
        {"own8.zip", {"--stored=pw"}, 0, 0},
        {"own.zip", {"--stored=old", "--password=pw"}, 1, 0}, // asked once, kept for the later members
        {"peer.zip", {"--password=pw"}, 1, 0},
        // A wrong kept password and a wrong answer: no second question and
        // no file; each of the three members asks once.
        {"own.zip", {"--stored=old", "--password=bad", "--password=worse", "--password=worst"}, 3, 255},
        {"own.zip", {}, 3, 255}, // Esc
    };
    for (const password_case &c : cases) {
        // The last case has no answers at all, so the first may only be read after the test for
        // empty.
        SCOPED_TRACE(std::string(c.archive) + " " + (c.answers.empty() ? "" : c.answers[0]));
        d.sh("rm -rf out && mkdir out");
        std::vector<std::string> args = {"zip-extract", std::string("C:\\") + c.archive, "C:\\out"};
        args.insert(args.end(), c.answers.begin(), c.answers.end());
        harness_run r = d.harness(args);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.status == 0) {
            // The checker gets the right password in each case, whatever the program was given.
            EXPECT_EQ(d.sh_out("python3 " + zip_helper("check_extracted.py") + " " + c.archive + " out pw"), "OK\n");
            EXPECT_EQ(r.asked("Enter password"), c.asked);
        } else {
            // A wrong password and a question left with Esc end in the same box as damaged data.
            EXPECT_TRUE(r.box("Error in archive: Data error (bad CRC)")) << r.err;
            EXPECT_EQ(d.sh_out("find out -type f"), ""); // no file, not even an empty one
            EXPECT_EQ(r.asked("Enter password"), c.asked);
        }
    }
}

TEST_F(extraction, methods_not_read_here_show_the_warning_and_give_three)
{
    ASSERT_EQ(d.sh("cd src && zip -q -Z bzip2 ../bz.zip a/lines.txt"), 0);
    ASSERT_EQ(d.sh("cd src && 7zz a -tzip -mm=LZMA ../lz.zip a/lines.txt >/dev/null"), 0);
    // The box names the method in hexadecimal: bzip2 is 12, 0C, and LZMA is 14, 0E.
    for (auto [archive, method] : {std::pair{"bz.zip", "0C"}, std::pair{"lz.zip", "0E"}}) {
        harness_run r = d.harness({"zip-extract", std::string("C:\\") + archive, "C:\\out"});
        EXPECT_EQ(r.status, 3) << archive;
        EXPECT_TRUE(r.box(std::string("Warning: Function not implemented|'") + method + "'")) << r.err;
        // Looks for files only; the directory a may have been made before the method was refused.
        EXPECT_EQ(d.sh_out("find out -type f"), "");
    }
}

TEST_F(extraction, a_crc_mismatch_is_kept_on_continue_and_removed_on_exit)
{
    // Stored, so the digits of the text can be found in the archive as they are. Flipping the
    // lowest bit turns 29999 into 39999: the length stays, and the CRC in the headers no longer
    // fits.
    ASSERT_EQ(d.sh("cd src && zip -q0 ../s.zip a/lines.txt"), 0);
    ASSERT_EQ(d.python(R"(
data = bytearray(open('s.zip', 'rb').read())
at = data.find(b'29999')
data[at] ^= 1
open('bad.zip', 'wb').write(data)
)"),
              0);
    // Without a --crc option the question is answered with continue: the run succeeds and the file
    // stays, whereas --crc=exit below ends with 5 and removes it.
    harness_run r = d.harness({"zip-extract", "C:\\bad.zip", "C:\\out"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.asked("UNZIP: CRC Error"), 1);
    // The bytes as the archive holds them, with the member's date.
    EXPECT_NE(d.get("out/a/lines.txt"), d.get("src/a/lines.txt"));
    EXPECT_EQ(d.sh_out("python3 " + zip_helper("check_extracted.py") + " bad.zip out"), "OK\n");
    d.sh("rm -rf out && mkdir out");
    r = d.harness({"zip-extract", "C:\\bad.zip", "C:\\out", "--crc=exit"});
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.box("Error in archive: Data error (bad CRC)")) << r.err;
    EXPECT_FALSE(d.exists("out/a/lines.txt"));
}

TEST_F(extraction, hostile_names_are_shown_but_never_extracted)
{
    ASSERT_EQ(d.python(R"(
import zipfile
with zipfile.ZipFile('hostile.zip', 'w') as z:
    for name in ('../up.txt', '/abs.txt', 'a\\..\\..\\bs.txt', 'con', 'a/../../y.txt', 'dir/aux.c', 'c:x.txt',
                 'tab\there.txt', 'l' * 300, 'ok.txt', 'dir/fine.txt'):
        z.writestr(name, 'x')
)"),
              0);
    // The target lies one level down, so a name that climbs out of it, like ../up.txt, would land
    // in deep, where tree() still sees it. The snapshot is taken once the archive and the target
    // exist, so neither counts as added.
    d.mkdirs("deep/out");
    const std::vector<std::string> before = d.tree();
    harness_run l = d.harness({"zip-list", "C:\\hostile.zip"});
    // ../up.txt and /abs.txt are not listed, and of a/../../y.txt only the directory a/ remains.
    // The name of 300 letters is cut to 259.
    EXPECT_EQ(split_lines(l.out),
              (std::set<std::string>{"a\\..\\..\\bs.txt", "con", "a/", "dir/", "dir/aux.c", "c:x.txt", "tab\there.txt",
                                     std::string(259, 'l'), "ok.txt", "dir/fine.txt"}));
    harness_run r = d.harness({"zip-extract", "C:\\hostile.zip", "C:\\deep\\out"});
    EXPECT_NE(r.status, 0);
    // The box gives the name without its directory, so dir/aux.c appears as aux.c. It is refused
    // like con because DOS reserves device names even with an extension.
    const std::vector<std::string> refused = {"a\\..\\..\\bs.txt", "con",           "aux.c",
                                              "c:x.txt",           "tab\there.txt", std::string(259, 'l')};
    for (const std::string &named : refused)
        EXPECT_TRUE(r.box("Error in archive: This name cannot be extracted:|" + named)) << named << r.err;
    // Only the plain members landed, and only inside the target.
    std::vector<std::string> after = d.tree();
    std::vector<std::string> added;
    for (const std::string &p : after)
        if (std::find(before.begin(), before.end(), p) == before.end()) added.push_back(p);
    // A refusal does not end the run: the plain members behind the refused ones are still
    // extracted, although the status is not 0. Directories count too, so the empty a is expected
    // here.
    EXPECT_EQ(added,
              (std::vector<std::string>{"deep/out/a", "deep/out/dir", "deep/out/dir/fine.txt", "deep/out/ok.txt"}));
}

} // namespace
