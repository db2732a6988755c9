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
#include "scratch_dir.h"

namespace {

const std::string &scratch_root()
{
    // The static's initializer runs on the first call only, so the test cases share one machine
    // and one scratch directory.
    static std::string root = [] {
        std::string dir = start_machine_on_scratch("context-unit", "context_tests");
        std::filesystem::create_directory(dir + "/SUB");
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

void drop_store()
{
    if (context_segment) block_free(context_segment);
    // A zero segment marks the store as gone, which lets SetUp and TearDown both call this without
    // freeing a block twice.
    context_segment = 0;
}

} // namespace

void context_test::SetUp()
{
    // The machine has to be running before a block can be freed or allocated on it.
    scratch_root();
    drop_store();
    context_init();
}

void context_test::TearDown() { drop_store(); }

void context_test::store_of(uint32_t bytes)
{
    drop_store();
    // The counters live outside the block, so a new block alone would leave the old totals; they
    // go to zero before the headers are counted in.
    for (uint8_t tag = first_tag; tag <= last_tag; tag++)
        context_counters[tag].used = context_counters[tag].highest = context_counters[tag].last_removed = 0;
    context_segment = env_alloc(bytes);
    ASSERT_NE(context_segment, 0);
    for (uint8_t tag : {tag_batch, tag_alias, tag_history, tag_dir_stack}) ASSERT_EQ(context_put_header(tag), 0);
}

std::string text_of(size_t n, char c) { return std::string(n, c); }

captured_output capture_output(const std::function<void()> &fn)
{
    return capture_dos_output(scratch_root(), "CTXOUT.TXT", "CTXERR.TXT", fn);
}
