// Critical errors: a drive that is not ready and a read-only drive raise
// int 24h through the program's handler, which answers Retry, Fail or Abort.
#include <sys/stat.h>

#include "scratch_drive.h"
#include "talmora/dos.h"
#include "talmora/memory.h"

namespace {

struct seen_call {
    int calls = 0;
    uint16_t ax = 0, di = 0, bp = 0, si = 0;
    uint8_t answer = 3;
    std::string create_on_retry; // host directory to make before answering Retry
};
seen_call seen;

void record_handler(dos::regs &r)
{
    ++seen.calls;
    seen.ax = r.ax;
    seen.di = r.di;
    seen.bp = r.bp;
    seen.si = r.si;
    uint8_t answer = seen.answer;
    if (answer == 1 && !seen.create_on_retry.empty()) {
        ::mkdir(seen.create_on_retry.c_str(), 0755);
        seen.create_on_retry.clear();
    } else if (answer == 1 && seen.calls > 1) {
        answer = 3; // retried once: fail now
    }
    r.ax = uint16_t((r.ax & 0xFF00) | answer);
}

struct critical : ::testing::Test {
    void SetUp() override
    {
        seen = seen_call{};
        dos::set_vector_native(0x24, record_handler);
    }
};

TEST_F(critical, a_not_ready_drive_fails_with_the_calls_own_code_after_fail)
{
    scratch_drive c("", "A=,floppy,notready");
    uint16_t h;
    EXPECT_EQ(dos::open("A:\\FILE.TXT", 0, h), dos::error_access_denied);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.ax & 0xFF, 0);  // drive A:
    EXPECT_EQ(seen.di & 0xFF, 2);  // not ready
    EXPECT_TRUE(seen.ax & 0x0800); // Fail allowed
    EXPECT_EQ(dos::extended_error().code, 0x53);
    EXPECT_EQ(dos::chdir("A:\\"), dos::error_path_not_found);
    EXPECT_EQ(dos::find_first("A:\\*.*", 0), dos::error_no_more_files);
    std::string cwd;
    EXPECT_EQ(dos::get_cwd(1, cwd), dos::error_invalid_drive);
    EXPECT_EQ(seen.calls, 4);
    // The C: drive is unaffected.
    EXPECT_EQ(dos::create("C:\\OK.TXT", 0, h), 0);
    dos::close(h);
}

TEST_F(critical, extended_open_may_ask_for_no_int_24h)
{
    scratch_drive c("", "A=,floppy,notready");
    uint16_t h, taken;
    EXPECT_EQ(dos::ext_open("A:\\X.TXT", 0x2000, 0, 0x01, h, taken), dos::error_access_denied);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(dos::extended_error().code, 0x15); // drive not ready
    EXPECT_EQ(dos::ext_open("A:\\X.TXT", 0, 0, 0x01, h, taken), dos::error_access_denied);
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(critical, retry_repeats_the_operation)
{
    scratch_drive c;
    std::string floppy = c.host("floppy");
    scratch_drive again("", "A=" + floppy + ",floppy");
    setenv("TALMORA_DRIVES", ("C=" + c.root + ";A=" + floppy + ",floppy").c_str(), 1);
    ASSERT_EQ(fs::init_fresh_machine("/nonexistent/probe"), 0);
    seen.answer = 1;
    seen.create_on_retry = floppy;
    EXPECT_EQ(dos::mkdir("A:\\NEW"), 0);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(c.exists("floppy/NEW"));
}

TEST_F(critical, a_read_only_drive_reports_write_protection)
{
    scratch_drive c("ro");
    c.put("KEEP.TXT", "keep");
    uint16_t h;
    EXPECT_EQ(dos::open("C:\\KEEP.TXT", 0, h), 0);
    dos::close(h);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(dos::create("C:\\NEW.TXT", 0, h), dos::error_access_denied);
    EXPECT_EQ(seen.di & 0xFF, 0);  // write-protected
    EXPECT_TRUE(seen.ax & 0x0100); // a write
    EXPECT_EQ(dos::extended_error().code, 0x53);
    EXPECT_EQ(dos::delete_file("C:\\KEEP.TXT"), dos::error_access_denied);
    EXPECT_EQ(dos::mkdir("C:\\D"), dos::error_access_denied);
    EXPECT_EQ(c.list(), "KEEP.TXT");
}

TEST_F(critical, a_printer_out_of_paper_names_its_device)
{
    setenv("TALMORA_PRN", "paperout", 1);
    scratch_drive c;
    unsetenv("TALMORA_PRN");
    uint16_t h, n;
    ASSERT_EQ(dos::open("C:\\LPT1", 1, h), 0);
    seen.answer = 1; // Retry once, then Fail
    EXPECT_EQ(dos::write(h, "page", 4, n), dos::error_access_denied);
    EXPECT_EQ(seen.calls, 2);
    EXPECT_TRUE(seen.ax & 0x8000); // not a disk error
    EXPECT_EQ(seen.di & 0xFF, 9);  // out of paper
    char name[8];
    ASSERT_TRUE(mem::read_bytes(mem::make_far(seen.bp, uint16_t(seen.si + 10)), name, 8));
    EXPECT_EQ(std::string(name, 8), "LPT1    ");
    EXPECT_EQ(mem::peek16(mem::make_far(seen.bp, uint16_t(seen.si + 4))) & 0x8000, 0x8000);
    EXPECT_EQ(dos::extended_error().code, 0x53);
    dos::close(h);
}

// A handler whose own output meets the error again is not called again:
// that write fails at once.
uint16_t printer_handle = 0;
dos::err nested_write = 0;
void writing_handler(dos::regs &r)
{
    ++seen.calls;
    uint16_t n;
    nested_write = dos::write(printer_handle, "?", 1, n);
    r.ax = uint16_t((r.ax & 0xFF00) | 3);
}

TEST_F(critical, an_error_inside_the_handler_fails_without_calling_it_again)
{
    setenv("TALMORA_PRN", "paperout", 1);
    scratch_drive c;
    unsetenv("TALMORA_PRN");
    dos::set_vector_native(0x24, writing_handler);
    uint16_t n;
    ASSERT_EQ(dos::open("C:\\PRN", 1, printer_handle), 0);
    EXPECT_EQ(dos::write(printer_handle, "page", 4, n), dos::error_access_denied);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(nested_write, dos::error_access_denied);
    dos::close(printer_handle);
}

TEST(printer, prn_writes_reach_the_host_file)
{
    scratch_drive place;
    setenv("TALMORA_PRN", place.host("printer.out").c_str(), 1);
    scratch_drive c;
    unsetenv("TALMORA_PRN");
    uint16_t h, n;
    ASSERT_EQ(dos::create("C:\\SUB\\..\\PRN", 0, h), 0);
    ASSERT_EQ(dos::write(h, "line\r\n", 6, n), 0);
    dos::close(h);
    EXPECT_EQ(place.get("printer.out"), "line\r\n");
}

TEST_F(critical, abort_ends_the_program)
{
    // A fresh process, so the handler slot is its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    scratch_drive c("", "A=,floppy,notready");
    // That process runs this test again and ends without removing its own
    // drive: it makes it inside ours.
    const char *tmp = std::getenv("TMPDIR");
    bool had_tmpdir = tmp != nullptr;
    std::string tmpdir = tmp ? tmp : "";
    setenv("TMPDIR", c.root.c_str(), 1);
    seen.answer = 2;
    EXPECT_EXIT(
        {
            uint16_t h;
            dos::open("A:\\X", 0, h);
            std::exit(9);
        },
        ::testing::ExitedWithCode(0), "");
    if (had_tmpdir)
        setenv("TMPDIR", tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

} // namespace
