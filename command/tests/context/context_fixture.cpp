// Scratch drive, machine and output capture for the context store's tests.
#include "context_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "environment.h"
#include "context_store.h"
#include "memory_blocks.h"
#include "shell.h"
#include "strings_resource.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

const std::string &scratch_root()
{
    static std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/context-unit-XXXXXX";
        std::string dir = mkdtemp(tmpl.data());
        static std::string remove_at_exit = dir;
        std::atexit([] { std::filesystem::remove_all(remove_at_exit); });
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", dir + "/COMMAND.COM");
        std::filesystem::create_directory(dir + "/SUB");
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        static char arg0[] = "context_tests";
        static char *argv[] = {arg0, nullptr};
        if (machine::start(1, argv) != 0) ADD_FAILURE() << "machine::start failed";
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

void drop_store()
{
    if (context_segment) block_free(context_segment);
    context_segment = 0;
}

} // namespace

void context_test::SetUp()
{
    scratch_root();
    drop_store();
    context_init();
}

void context_test::TearDown() { drop_store(); }

void context_test::store_of(uint32_t bytes)
{
    drop_store();
    for (uint8_t tag = first_tag; tag <= last_tag; tag++)
        context_counters[tag].used = context_counters[tag].highest = context_counters[tag].last_removed = 0;
    context_segment = env_alloc(bytes);
    ASSERT_NE(context_segment, 0);
    for (uint8_t tag : {tag_batch, tag_alias, tag_history, tag_dir_stack}) ASSERT_EQ(context_put_header(tag), 0);
}

std::string text_of(size_t n, char c) { return std::string(n, c); }

captured_output capture_output(const std::function<void()> &fn)
{
    const std::string &root = scratch_root();
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    uint16_t saved[2], files[2];
    const char *names[2] = {"C:\\CTXOUT.TXT", "C:\\CTXERR.TXT"};
    for (int k = 0; k < 2; k++) {
        dos::dup(uint16_t(1 + k), saved[k]);
        dos::create(names[k], 0, files[k]);
        dos::force_dup(files[k], uint16_t(1 + k));
        dos::close(files[k]);
    }
    fn();
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    captured_output c;
    for (int k = 0; k < 2; k++) {
        dos::force_dup(saved[k], uint16_t(1 + k));
        dos::close(saved[k]);
        std::ifstream in(root + (k ? "/CTXERR.TXT" : "/CTXOUT.TXT"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        (k ? c.err : c.out) = ss.str();
    }
    return c;
}
