// The C runtime over DOS paths: text and binary mode, directories, the
// file calls.
#include <unistd.h>

#include <cstring>
#include <set>

#include "scratch_drive.h"
#include "talmora/crt.h"

namespace {

using runtime = drive_test;

TEST_P(runtime, text_mode_writes_cr_lf_and_reads_lf)
{
    scratch_drive c(words());
    crt::FILE *f = crt::fopen("C:\\T.TXT", "w");
    ASSERT_NE(f, nullptr);
    crt::fprintf(f, "one\ntwo %d\n", 2);
    crt::fputs("three", f);
    EXPECT_EQ(crt::fclose(f), 0);
    // Each newline went to disk as CR LF, while the last line, written without one, got no ending
    // at close.
    EXPECT_EQ(c.get("T.TXT"), "one\r\ntwo 2\r\nthree");
    f = crt::fopen("c:/t.txt", "r");
    ASSERT_NE(f, nullptr);
    char line[64];
    ASSERT_NE(crt::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "one\n");
    ASSERT_NE(crt::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "two 2\n");
    ASSERT_NE(crt::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "three");
    // The unfinished third line still came back as a line, so only this fourth call, with nothing
    // left to read, returns null.
    EXPECT_EQ(crt::fgets(line, sizeof line, f), nullptr);
    EXPECT_TRUE(crt::feof(f));
    crt::fclose(f);
}

TEST_P(runtime, ctrl_z_ends_text_input_and_binary_keeps_every_byte)
{
    scratch_drive c(words());
    // The length is given because it counts every byte: 7 up to and including 1Ah, then 5 for
    // "after". The literal is split there since the "a" of "after" would otherwise be read as
    // another hex digit of the escape.
    std::string bytes("a\r\nb\rc\x1a"
                      "after",
                      12);
    c.put("Z.TXT", bytes);
    crt::FILE *f = crt::fopen("C:\\Z.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[64] = {};
    // Text input folds CR LF into LF, keeps the lone CR and stops before 1Ah, which leaves a, LF,
    // b, CR and c: 5 characters.
    EXPECT_EQ(crt::fread(buf, 1, sizeof buf, f), 5u);
    EXPECT_EQ(std::string(buf, 5), "a\nb\rc");
    crt::fclose(f);
    f = crt::fopen("C:\\Z.TXT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(crt::fread(buf, 1, sizeof buf, f), bytes.size());
    EXPECT_EQ(std::string(buf, bytes.size()), bytes);
    crt::fclose(f);
    f = crt::fopen("C:\\B.BIN", "wb");
    crt::fwrite("x\ny\n", 1, 4, f);
    crt::fclose(f);
    EXPECT_EQ(c.get("B.BIN"), "x\ny\n");
}

TEST_P(runtime, binary_reads_in_blocks_keep_position_and_bytes)
{
    scratch_drive c(words());
    std::string bytes(100000, '\0');
    // The first term repeats every 256 bytes, so i >> 9 adds one more for each 512-byte stretch.
    // No two aligned stretches of this file are then equal, and a block read from the wrong place
    // shows up in the comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 131 + (i >> 9));
    c.put("R.BIN", bytes);
    crt::FILE *f = crt::fopen("C:\\R.BIN", "rb");
    ASSERT_NE(f, nullptr);
    std::string got(bytes.size(), '\0');
    EXPECT_EQ(crt::fgetc(f), uint8_t(bytes[0]));
    EXPECT_EQ(crt::fread(&got[1], 1, 2, f), 2u);         // from the read-ahead
    EXPECT_EQ(crt::fread(&got[3], 1, 50000, f), 50000u); // buffer, whole blocks, tail
    EXPECT_EQ(crt::ftell(f), 50003);
    // 100000 - 50003 leaves 49997 bytes, fewer than the 60000 asked for.
    EXPECT_EQ(crt::fread(&got[50003], 1, 60000, f), 49997u); // short at the end
    EXPECT_TRUE(crt::feof(f));
    // The byte taken by fgetc was never stored in got, so it is filled in before the whole is
    // compared.
    got[0] = bytes[0];
    EXPECT_TRUE(got == bytes);
    // Two bytes from 4095 lie on either side of the 4096 boundary, and the seek comes after the
    // end of file was met.
    ASSERT_EQ(crt::fseek(f, 4095, SEEK_SET), 0);
    char two[2];
    EXPECT_EQ(crt::fread(two, 1, 2, f), 2u);
    EXPECT_EQ(std::string(two, 2), bytes.substr(4095, 2));
    crt::fclose(f);
}

TEST_P(runtime, seek_tell_append_and_update)
{
    scratch_drive c(words());
    c.put("S.BIN", "0123456789");
    crt::FILE *f = crt::fopen("C:\\S.BIN", "r+b");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(crt::fgetc(f), '0');
    EXPECT_EQ(crt::ftell(f), 1);
    // An update stream needs a positioning call between reading and writing, in both directions;
    // the seek to the end below serves the way back.
    ASSERT_EQ(crt::fseek(f, 5, SEEK_SET), 0);
    crt::fputc('X', f);
    EXPECT_EQ(crt::ftell(f), 6);
    ASSERT_EQ(crt::fseek(f, -1, SEEK_END), 0);
    EXPECT_EQ(crt::fgetc(f), '9');
    EXPECT_EQ(crt::fgetc(f), EOF);
    crt::rewind(f);
    EXPECT_EQ(crt::fgetc(f), '0');
    crt::fclose(f);
    f = crt::fopen("C:\\S.BIN", "ab");
    crt::fputs("end", f);
    crt::fclose(f);
    // The X replaced the 5 in place, and append mode put its text after the 9.
    EXPECT_EQ(c.get("S.BIN"), "01234X6789end");
}

TEST_P(runtime, files_and_directories_by_name)
{
    scratch_drive c(words());
    c.mkdirs("PACKAGES");
    c.put("PACKAGES/foo.lst", "");
    c.put("PACKAGES/BAR.LST", "");
    EXPECT_EQ(crt::fopen("C:\\PACKAGES", "rb"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(crt::fopen("C:\\NONE.TXT", "r"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    crt::DIR *d = crt::opendir("C:\\packages");
    ASSERT_NE(d, nullptr);
    std::set<std::string> seen;
    while (crt::dirent *e = crt::readdir(d)) seen.insert(e->d_name);
    crt::closedir(d);
    // Without long names an all-capitals name is listed in lower case. The set makes the listing
    // order irrelevant, and equality also rules out dot entries.
    EXPECT_EQ(seen, (std::set<std::string>{lfn() ? "BAR.LST" : "bar.lst", "foo.lst"}));
    EXPECT_EQ(crt::mkdir("C:\\packages\\sub"), 0);
    EXPECT_EQ(crt::mkdir("C:\\PACKAGES\\SUB"), -1);
    EXPECT_EQ(crt::rmdir("C:\\PACKAGES\\SUB"), 0);
    // The target exists as BAR.LST, so the rename is refused and FOO.LST stays for the remove that
    // follows.
    EXPECT_EQ(crt::rename("C:\\PACKAGES\\FOO.LST", "C:\\PACKAGES\\bar.lst"), -1);
    EXPECT_EQ(crt::remove("C:\\packages\\FOO.LST"), 0);
    EXPECT_EQ(crt::remove("C:\\packages\\FOO.LST"), -1);
    EXPECT_EQ(crt::rmdir("C:\\"), -1);
    EXPECT_EQ(c.list("PACKAGES"), "BAR.LST");
    crt::utimbuf times{0, 946684800 + 3600}; // 2000-01-01 01:00 UTC
    EXPECT_EQ(crt::utime("C:\\PACKAGES\\BAR.LST", &times), 0);
    struct stat st;
    ASSERT_EQ(stat(c.host("PACKAGES/BAR.LST").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, 946684800 + 3600);
}

TEST(runtime_exit, buffered_output_goes_out_at_exit)
{
    scratch_drive c;
    // The block runs in a child process that never closes the file, so the text can reach the disk
    // only through the exit itself, CR LF included.
    EXPECT_EXIT(
        {
            crt::FILE *f = crt::fopen("C:\\LEFT.TXT", "w");
            crt::fputs("left open\n", f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(c.get("LEFT.TXT"), "left open\r\n");
}

TEST(runtime_env, getenv_never_shows_machine_settings)
{
    setenv("TALMORA_SECRET_SETTING", "x", 1);
    setenv("DOSDIR", "C:\\TALM", 1);
    // The variable really is in the host environment, so null means that crt::getenv hides it.
    EXPECT_EQ(crt::getenv("TALMORA_SECRET_SETTING"), nullptr);
    ASSERT_NE(crt::getenv("DOSDIR"), nullptr);
    EXPECT_STREQ(crt::getenv("DOSDIR"), "C:\\TALM");
}

// Runs each TEST_P above twice, with false and with true; the plain TESTs run once.
INSTANTIATE_TEST_SUITE_P(drive, runtime, ::testing::Bool(), lfn_name);

} // namespace
