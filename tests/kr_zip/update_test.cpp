// Adding and deleting, judged by the peers: unzip -t and 7zz t find no
// error, python's testzip none, the members hold their sources' bytes and
// are written as this program writes them; the comment stays; offsets
// behind a replaced or deleted member are right; an encrypted archive
// stays decryptable; a write failing at any step leaves the archive as it
// was and no scratch file; names the rewrite would clash with are refused;
// 32-bit limits are kept.
#include <gtest/gtest.h>

#include "zip_drive.h"

namespace {

struct update : ::testing::Test {
    zip_drive d;
    std::string kept_comment; // as the peer wrote it
    void SetUp() override
    {
        d.put("src/top.txt", "top\n");
        d.put("src/a/x.txt", d.sh_out("seq 1 4000"));
        d.put("src/a/b/y.txt", "y\n");
        d.put("src/a/b/c/deep.txt", d.sh_out("seq 5 900"));
        d.put("src/z.txt", d.sh_out("seq 7 3000"));
        d.put("new/empty.txt", "");
        d.put("new/one.txt", "1");
        d.put("new/lines.txt", d.sh_out("seq 1 50000"));
        d.put("new/x.txt", "the new x\n");
        d.sh("head -c 150000 /dev/urandom > new/random.bin");
        d.sh("head -c 8000 /dev/urandom > new/noise.bin"); // less than one block
        d.sh("cd src && printf 'kept\\r\\ncomment\\r\\n' | zip -qrz ../r.zip .");
        kept_comment = comment("r.zip");
        ASSERT_NE(kept_comment.find("comment"), std::string::npos);
    }
    // Every peer judges the archive.
    void judged(const std::string &archive, const std::string &members)
    {
        const std::string a = "'" + archive + "'";
        EXPECT_EQ(d.sh("unzip -tq " + a), 0) << d.sh_out("unzip -t " + a);
        EXPECT_EQ(d.sh("7zz t -tzip " + a + " >/dev/null"), 0) << d.sh_out("7zz t -tzip " + a);
        EXPECT_EQ(d.sh_out("python3 " + zip_helper("judge_written.py") + " " + a + " " + members), "OK\n");
    }
    std::string comment(const std::string &archive)
    {
        return d.sh_out("python3 -c \"import zipfile,sys;sys.stdout.buffer.write(zipfile.ZipFile('" + archive
                        + "').comment)\"");
    }
    // The bytes of every old member as unzip gives them.
    void others_unchanged(const std::string &archive, std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            EXPECT_EQ(d.sh_out("unzip -p " + archive + " " + n), d.get(std::string("src/") + n)) << n;
    }
};

TEST_F(update, a_batch_adds_every_file_once)
{
    harness_run r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\empty.txt", "C:\\new\\one.txt", "C:\\new\\lines.txt",
                               "C:\\new\\random.bin", "--batch", "--into=a\\b", "--dir=made"});
    ASSERT_EQ(r.status, 0) << r.err;
    judged("r.zip",
           "a/b/empty.txt=new/empty.txt a/b/one.txt=new/one.txt a/b/lines.txt=new/lines.txt "
           "a/b/random.bin=new/random.bin a/b/made/=");
    others_unchanged("r.zip", {"top.txt", "a/x.txt", "a/b/y.txt", "a/b/c/deep.txt", "z.txt"});
    EXPECT_EQ(comment("r.zip"), kept_comment);
    EXPECT_EQ(d.list(), "new|r.zip|src"); // no scratch file left
}

TEST_F(update, the_deflate_level_chooses_the_method)
{
    // Level 0 stores; any other deflates, but for a one-block source that
    // does not shrink.
    struct level_case {
        int level;
        const char *lines_method, *random_method;
    } cases[] = {{0, "0", "0"}, {1, "8", "0"}, {6, "8", "0"}, {9, "8", "0"}};
    const std::string original = d.get("r.zip");
    for (const level_case &c : cases) {
        SCOPED_TRACE(c.level);
        d.put("r.zip", original);
        harness_run r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\lines.txt", "C:\\new\\noise.bin",
                                   "C:\\new\\one.txt", "--batch", "--level=" + std::to_string(c.level)});
        ASSERT_EQ(r.status, 0) << r.err;
        judged("r.zip", "lines.txt=new/lines.txt noise.bin=new/noise.bin one.txt=new/one.txt");
        EXPECT_EQ(d.sh_out("python3 -c \"import zipfile;z=zipfile.ZipFile('r.zip');"
                           "print(*(z.getinfo(n).compress_type for n in ('lines.txt','noise.bin','one.txt')))\""),
                  std::string(c.lines_method) + " " + c.random_method + " 0\n");
    }
}

TEST_F(update, a_single_addition_replaces_its_namesake)
{
    // a/x.txt lies between other members: everything behind it moves.
    harness_run r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\x.txt", "--into=A"});
    ASSERT_EQ(r.status, 0) << r.err;
    judged("r.zip", "A/x.txt=new/x.txt");
    EXPECT_EQ(d.sh_out("unzip -Z -1 r.zip | grep -ci '^a/x.txt$'"), "1\n");
    others_unchanged("r.zip", {"top.txt", "a/b/y.txt", "a/b/c/deep.txt", "z.txt"});
    EXPECT_EQ(comment("r.zip"), kept_comment);
    r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\empty.txt", "C:\\new\\one.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    judged("r.zip", "A/x.txt=new/x.txt empty.txt=new/empty.txt one.txt=new/one.txt");
    EXPECT_EQ(d.list(), "new|r.zip|src");
}

TEST_F(update, deleting_a_file_and_a_directory_with_all_below_it)
{
    harness_run r = d.harness({"zip-delete", "C:\\r.zip", "a/x.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.lines("unzip -Z -1 r.zip"),
              (std::set<std::string>{"top.txt", "z.txt", "a/", "a/b/", "a/b/y.txt", "a/b/c/", "a/b/c/deep.txt"}));
    judged("r.zip", "");
    // Named in other case, and with a member below it that has no directory record.
    d.sh("cd src && mkdir -p q && echo q > q/only.txt && zip -qD ../r.zip q/only.txt");
    r = d.harness({"zip-delete", "C:\\r.zip", "A/", "q/"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.lines("unzip -Z -1 r.zip"), (std::set<std::string>{"top.txt", "z.txt"}));
    judged("r.zip", "");
    others_unchanged("r.zip", {"top.txt", "z.txt"});
    EXPECT_EQ(comment("r.zip"), kept_comment);
    EXPECT_EQ(d.list(), "new|r.zip|src");
}

TEST_F(update, an_encrypted_archive_stays_decryptable)
{
    // Its members carry data descriptors behind their data.
    ASSERT_EQ(d.sh("cd src && zip -qr -P pw ../p.zip ."), 0);
    ASSERT_EQ(d.harness({"zip-add", "C:\\p.zip", "C:\\new\\x.txt", "--into=a"}).status, 0);
    ASSERT_EQ(d.harness({"zip-delete", "C:\\p.zip", "a/b/y.txt"}).status, 0);
    EXPECT_EQ(d.sh("unzip -tq -P pw p.zip"), 0) << d.sh_out("unzip -t -P pw p.zip");
    for (const char *n : {"top.txt", "a/b/c/deep.txt", "z.txt"})
        EXPECT_EQ(d.sh_out(std::string("unzip -p -P pw p.zip ") + n), d.get(std::string("src/") + n)) << n;
    EXPECT_EQ(d.sh_out("unzip -p p.zip a/x.txt"), "the new x\n");
    EXPECT_EQ(d.sh("7zz t -ppw p.zip >/dev/null"), 0);
}

TEST_F(update, a_failing_write_at_any_step_leaves_the_archive_as_it_was)
{
    struct step_case {
        const char *what;
        std::vector<std::string> args;
    } cases[] = {
        {"batch", {"zip-add", "C:\\r.zip", "C:\\new\\lines.txt", "C:\\new\\one.txt", "--batch", "--dir=d"}},
        {"single", {"zip-add", "C:\\r.zip", "C:\\new\\x.txt", "--into=a"}},
        {"delete", {"zip-delete", "C:\\r.zip", "a/b/"}},
    };
    const std::string original = d.get("r.zip");
    for (const step_case &c : cases) {
        d.put("r.zip", original);
        ASSERT_EQ(d.harness(c.args, "TALMORA_FAULT_COUNTS=" + d.scratch.host("counts")).status, 0) << c.what;
        const std::string counts = d.scratch.get("counts");
        const size_t at = counts.find("write ");
        ASSERT_NE(at, std::string::npos) << counts;
        const int writes = std::atoi(counts.c_str() + at + 6);
        ASSERT_GE(writes, 2) << c.what;
        for (int n = 1; n <= writes; n++) {
            d.put("r.zip", original);
            harness_run r = d.harness(c.args, "TALMORA_FAULT=write:" + std::to_string(n) + ":ENOSPC");
            SCOPED_TRACE(std::string(c.what) + " write " + std::to_string(n));
            EXPECT_NE(r.status, 0);
            EXPECT_TRUE(d.get("r.zip") == original);
            EXPECT_EQ(d.list(), "new|r.zip|src");
        }
    }
}

TEST_F(update, a_failed_replacement_keeps_an_archive)
{
    const std::string original = d.get("r.zip");
    // The old archive cannot be deleted: it stays as it was, the copy goes.
    harness_run r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\x.txt"}, "TALMORA_FAULT=unlink:1:EACCES");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.box("Error delete")) << r.err;
    EXPECT_TRUE(d.get("r.zip") == original);
    EXPECT_EQ(d.list(), "new|r.zip|src");
    // The copy cannot take the archive's name once the archive is gone: it
    // stays under its own name, whole, and the box says where.
    r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\x.txt"}, "TALMORA_FAULT=rename:1:EACCES");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.box("Error: The archive was kept under the name|C:\\r.$$$")) << r.err;
    EXPECT_EQ(d.list(), "new|r.$$$|src");
    judged("r.$$$", "x.txt=new/x.txt");
}

TEST_F(update, names_the_rewrite_would_clash_with)
{
    // An archive named like its own copy is refused.
    d.sh("cp r.zip 'own.$$$'");
    const std::string original = d.get("own.$$$");
    harness_run r = d.harness({"zip-add", "C:\\own.$$$", "C:\\new\\x.txt"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.box("Error delete")) << r.err;
    r = d.harness({"zip-delete", "C:\\own.$$$", "top.txt"});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.box("Error delete")) << r.err;
    EXPECT_TRUE(d.get("own.$$$") == original);
    // A file named like the scratch file of the central directory is left alone.
    d.sh("rm 'own.$$$'");
    d.put("centtmp.$$$", "mine");
    r = d.harness({"zip-add", "C:\\r.zip", "C:\\new\\x.txt", "--batch"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(d.get("centtmp.$$$"), "mine");
    EXPECT_EQ(d.list(), "centtmp.$$$|new|r.zip|src");
    judged("r.zip", "x.txt=new/x.txt");
}

TEST_F(update, sources_and_archives_past_32_bits_are_refused)
{
    // Sparse files: nothing is read before the refusal.
    d.sh("truncate -s 4G new/huge.bin && truncate -s 3900M new/large.bin");
    const std::string original = d.get("r.zip");
    for (const char *source : {"C:\\new\\huge.bin", "C:\\new\\large.bin"}) {
        for (const char *mode : {"--batch", "--into=a"}) {
            harness_run r = d.harness({"zip-add", "C:\\r.zip", source, mode});
            SCOPED_TRACE(std::string(source) + " " + mode);
            EXPECT_NE(r.status, 0);
            EXPECT_TRUE(r.box("Error: File too large")) << r.err;
            EXPECT_TRUE(d.get("r.zip") == original);
            EXPECT_EQ(d.list(), "new|r.zip|src");
        }
    }
}

} // namespace
