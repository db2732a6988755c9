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

const std::string &env_root()
{
    static std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/shell-env-XXXXXX";
        std::string dir = mkdtemp(tmpl.data());
        static std::string remove_at_exit = dir;
        std::atexit([] { std::filesystem::remove_all(remove_at_exit); });
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", dir + "/COMMAND.COM");
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        static char arg0[] = "env_tests";
        static char *argv[] = {arg0, nullptr};
        if (machine::start(1, argv) != 0) ADD_FAILURE() << "machine::start failed";
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

uint16_t block_with(const std::string &bytes, uint32_t size)
{
    env_root();
    uint16_t seg = 0, largest = 0;
    if (dos::alloc(uint16_t((size + 15) / 16), seg, largest)) return 0;
    uint8_t *p = mem::at(mem::make_far(seg, 0), block_bytes(seg));
    std::memset(p, 0, block_bytes(seg));
    std::memcpy(p, bytes.data(), bytes.size());
    return seg;
}

std::string block_bytes_of(uint16_t segment, uint32_t n)
{
    const uint8_t *p = mem::at(mem::make_far(segment, 0), n);
    return p ? std::string(reinterpret_cast<const char *>(p), n) : std::string();
}

captured_output capture_output(const std::function<void()> &fn)
{
    const std::string &root = env_root();
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    uint16_t saved[2], files[2];
    const char *names[2] = {"C:\\ENVOUT.TXT", "C:\\ENVERR.TXT"};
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
        std::ifstream in(root + (k ? "/ENVERR.TXT" : "/ENVOUT.TXT"), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        (k ? c.err : c.out) = ss.str();
    }
    return c;
}
