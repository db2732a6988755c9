// Scratch drive, machine and output capture for the tests of LOADHIGH and LOADFIX.
#include "loadhigh_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "strings_resource.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

// Sets up one scratch directory as drive C: and starts the machine on it at the first call, then
// hands out the same path for the rest of the process. The other helpers go through this function,
// so whichever runs first brings the machine up.
const std::string &loadhigh_root()
{
    static std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/shell-lh-XXXXXX";
        std::string dir = mkdtemp(tmpl.data());
        // Static because a handler given to atexit takes no captures and runs after this lambda
        // has returned.
        static std::string remove_at_exit = dir;
        std::atexit([] { std::filesystem::remove_all(remove_at_exit); });
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", dir + "/COMMAND.COM");
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        static char arg0[] = "loadhigh_tests";
        static char *argv[] = {arg0, nullptr};
        if (machine::start(1, argv) != 0) ADD_FAILURE() << "machine::start failed";
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

void put_file(const std::string &path, const std::string &content)
{
    std::filesystem::path p = loadhigh_root() + "/" + path;
    // An output stream makes no directories, so without this a nested path would silently write
    // nothing.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

bool file_exists(const std::string &path) { return std::filesystem::exists(loadhigh_root() + "/" + path); }

captured_output capture_output(const std::function<void()> &fn)
{
    return capture_dos_output(loadhigh_root(), "LHOUT.TXT", "LHERR.TXT", fn);
}
