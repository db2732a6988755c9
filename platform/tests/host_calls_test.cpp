// Fault injection through the host-call table: the n-th call of a kind fails
// with the chosen errno, once or from then on, and the DOS services report it.
#include <cerrno>

#include "host_calls.h"
#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

struct host_faults : ::testing::Test {
    scratch_drive c;
    void TearDown() override { host::fault_set(host::call_write, 0, 0); }
};

// Writes "abc" three times through one handle; the bytes each write took.
std::string three_writes(uint16_t &h)
{
    std::string took;
    for (int i = 0; i < 3; i++) {
        uint16_t n = 99;
        dos::err e = dos::write(h, "abc", 3, n);
        took += e ? "E" + std::to_string(e) : std::to_string(n);
        took += ' ';
    }
    return took;
}

TEST_F(host_faults, nth_write_fails_once_or_persistently)
{
    struct {
        int error;
        bool persist;
        const char *took; // what each of the three writes reported
        const char *file;
    } cases[] = {
        {ENOSPC, false, "3 0 3 ", "abcabc"}, // disk full: a short write, no error
        {ENOSPC, true, "3 0 0 ", "abc"},
        {EIO, false, "3 E5 3 ", "abcabc"}, // the write's own list ends in 05h
        {EACCES, true, "3 E5 E5 ", "abc"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.error);
        uint16_t h;
        ASSERT_EQ(dos::create("C:\\OUT.BIN", 0, h), 0);
        host::fault_set(host::call_write, 2, k.error, k.persist);
        EXPECT_EQ(three_writes(h), k.took);
        EXPECT_EQ(host::call_count(host::call_write), 3);
        host::fault_set(host::call_write, 0, 0);
        EXPECT_EQ(dos::close(h), 0);
        EXPECT_EQ(c.get("OUT.BIN"), k.file);
    }
}

TEST_F(host_faults, each_kind_of_call_reports_its_fault)
{
    c.put("OLD.TXT", "old");
    uint16_t h;
    host::fault_set(host::call_open, 1, EACCES, true);
    EXPECT_EQ(dos::create("C:\\NEW.TXT", 0, h), dos::error_access_denied);
    EXPECT_FALSE(c.exists("NEW.TXT"));
    host::fault_set(host::call_open, 0, 0);
    EXPECT_EQ(dos::create("C:\\NEW.TXT", 0, h), 0);
    EXPECT_EQ(dos::close(h), 0);

    host::fault_set(host::call_read, 1, EIO);
    ASSERT_EQ(dos::open("C:\\OLD.TXT", 0, h), 0);
    char buf[8];
    uint16_t got;
    EXPECT_NE(dos::read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(dos::read(h, buf, sizeof buf, got), 0);
    EXPECT_EQ(got, 3);
    EXPECT_EQ(dos::close(h), 0);

    host::fault_set(host::call_close, 1, EIO);
    ASSERT_EQ(dos::open("C:\\OLD.TXT", 2, h), 0);
    EXPECT_EQ(dos::close(h), dos::error_gen_failure);
    EXPECT_EQ(dos::close(h), dos::error_invalid_handle); // the handle is released all the same

    host::fault_set(host::call_rename, 1, ENOSPC);
    EXPECT_NE(dos::rename("C:\\OLD.TXT", "C:\\MOVED.TXT"), 0);
    EXPECT_TRUE(c.exists("OLD.TXT"));
    host::fault_set(host::call_unlink, 1, EACCES);
    EXPECT_EQ(dos::delete_file("C:\\OLD.TXT"), dos::error_access_denied);
    EXPECT_TRUE(c.exists("OLD.TXT"));
    host::fault_set(host::call_mkdir, 1, ENOSPC);
    EXPECT_NE(dos::mkdir("C:\\SUB"), 0);
    EXPECT_FALSE(c.exists("SUB"));
    host::fault_set(host::call_rmdir, 1, EIO);
    c.mkdirs("GONE");
    EXPECT_NE(dos::rmdir("C:\\GONE"), 0);
    EXPECT_TRUE(c.exists("GONE"));
    EXPECT_EQ(dos::rmdir("C:\\GONE"), 0);
}

// The handle calls beyond read and write: each host failure reaches the
// program as the service's error and leaves the file alone.
TEST_F(host_faults, handle_calls_report_their_faults)
{
    struct {
        const char *what;
        host::call_kind kind;
        dos::err (*call)(uint16_t h);
        dos::err expected;
    } cases[] = {
        {"68h commit, fsync fails", host::call_fsync, [](uint16_t h) { return dos::commit(h); },
         dos::error_gen_failure},
        {"40h truncate, ftruncate fails", host::call_ftruncate,
         [](uint16_t h) {
             uint32_t pos;
             uint16_t n;
             dos::seek(h, 0, 3, pos);
             return dos::write(h, "", 0, n);
         },
         dos::error_access_denied},
        {"40h truncate, fstat fails", host::call_fstat,
         [](uint16_t h) {
             uint16_t n;
             return dos::write(h, "", 0, n);
         },
         dos::error_access_denied},
        {"42h seek, lseek fails", host::call_lseek,
         [](uint16_t h) {
             uint32_t pos;
             return dos::seek(h, 0, 3, pos);
         },
         dos::error_invalid_function},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        c.put("F.TXT", "abcdef");
        uint16_t h;
        ASSERT_EQ(dos::open("C:\\F.TXT", 2, h), 0);
        host::fault_set(k.kind, 1, EIO);
        EXPECT_EQ(k.call(h), k.expected);
        EXPECT_EQ(host::call_count(k.kind), 1);
        EXPECT_EQ(c.get("F.TXT"), "abcdef");
        host::fault_set(k.kind, 0, 0);
        EXPECT_EQ(k.call(h), 0) << "the next call goes through";
        EXPECT_EQ(dos::close(h), 0);
    }
}

// A listing that breaks off is no listing: taken as complete, it would let
// a name in another case be created a second time.
TEST_F(host_faults, directory_read_failure_is_no_shorter_directory)
{
    c.mkdirs("DIR");
    c.put("DIR/new.txt", "kept");
    uint16_t h;
    host::fault_set(host::call_readdir, 1, EIO);
    EXPECT_EQ(dos::create("C:\\DIR\\NEW.TXT", 0, h), dos::error_access_denied);
    EXPECT_EQ(host::call_count(host::call_readdir), 1);
    EXPECT_EQ(c.list("DIR"), "new.txt");
    EXPECT_EQ(c.get("DIR/new.txt"), "kept");
    host::fault_set(host::call_readdir, 0, 0);
    ASSERT_EQ(dos::create("C:\\DIR\\NEW.TXT", 0, h), 0);
    EXPECT_EQ(dos::close(h), 0);
    EXPECT_EQ(c.list("DIR"), "new.txt");
}

// When the directory cannot be read, a name not found by its exact spelling
// may be there in another case: creating it would make a second entry.
TEST_F(host_faults, unreadable_directory_is_no_licence_to_create)
{
    c.mkdirs("DIR");
    c.put("DIR/new.txt", "kept");
    uint16_t h;
    host::fault_set(host::call_open, 1, EACCES); // the directory listing
    EXPECT_EQ(dos::create("C:\\DIR\\NEW.TXT", 0, h), dos::error_access_denied);
    EXPECT_EQ(c.list("DIR"), "new.txt");
    EXPECT_EQ(c.get("DIR/new.txt"), "kept");
    host::fault_set(host::call_open, 0, 0);
    ASSERT_EQ(dos::create("C:\\DIR\\NEW.TXT", 0, h), 0);
    EXPECT_EQ(dos::close(h), 0);
    EXPECT_EQ(c.list("DIR"), "new.txt");
}

TEST(host_fault_parse, test_only_variable_forms)
{
    struct {
        const char *text;
        bool ok;
    } cases[] = {
        {"write:3:ENOSPC", true}, {"open:1:EACCES:persist", true}, {"rmdir:0:EIO", true},
        {"write:3", false},       {"seek:1:EIO", false},           {"write:x:EIO", false},
        {"write:-1:EIO", false},  {"write:1:EBOGUS", false},       {"write:1:EIO:always", false},
    };
    for (const auto &k : cases) EXPECT_EQ(host::fault_parse(k.text), k.ok) << k.text;
    host::fault_set(host::call_write, 0, 0);
}

} // namespace
