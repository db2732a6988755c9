// Scratch drive, machine and output capture for the tests of program execution.
#include "exec_fixture.h"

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
#include "scratch_dir.h"

// Starts one machine on a scratch drive, on first use, and gives tests host-side access to its
// files. Paths are relative to that drive's root and use forward slashes.
const std::string &exec_root()
{
    static std::string root = [] {
        std::string dir = start_machine_on_scratch("shell-exec", "exec_tests");
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

void put_file(const std::string &path, const std::string &content)
{
    std::filesystem::path p = exec_root() + "/" + path;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when
    // put_file returns; an existing file is overwritten.
    std::ofstream(p, std::ios::binary) << content;
}

// A directory of that name counts as well.
bool file_exists(const std::string &path) { return std::filesystem::exists(exec_root() + "/" + path); }

captured_output capture_output(const std::function<void()> &fn)
{
    return capture_dos_output(exec_root(), "EXECOUT.TXT", "EXECERR.TXT", fn);
}
