// Scratch drive, machine, blocks and output capture for the environment tests.
#include "env_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "environment.h"
#include "memory_blocks.h"
#include "strings_resource.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "talmora/memory.h"
#include "scratch_dir.h"

// Starts one machine per test process, on first use, and builds and reads raw memory blocks in it.
// Both block_with and capture_output go through env_root, so a test using them need not start the
// machine itself.
const std::string &env_root()
{
    static std::string root = [] {
        std::string dir = start_machine_on_scratch("shell-env", "env_tests");
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

uint16_t block_with(const std::string &bytes, uint32_t size)
{
    env_root();
    uint16_t seg = 0, largest = 0;
    // DOS allocates in paragraphs, so the size is rounded up; a failed allocation gives segment 0.
    if (dos::alloc(uint16_t((size + 15) / 16), seg, largest)) return 0;
    uint8_t *p = mem::at(mem::make_far(seg, 0), block_bytes(seg));
    std::memset(p, 0, block_bytes(seg));
    // The bytes must fit the block, as their length is not compared with its size.
    std::memcpy(p, bytes.data(), bytes.size());
    return seg;
}

std::string block_bytes_of(uint16_t segment, uint32_t n)
{
    const uint8_t *p = mem::at(mem::make_far(segment, 0), n);
    // A null pointer gives an empty string.
    return p ? std::string(reinterpret_cast<const char *>(p), n) : std::string();
}

captured_output capture_output(const std::function<void()> &fn)
{
    return capture_dos_output(env_root(), "ENVOUT.TXT", "ENVERR.TXT", fn);
}
