// In-process machines on scratch drives, and captured DOS output.
#include "machine_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "program_run.h"
#include "scratch_dir.h"
#include "talmora/crt.h"
#include "talmora/dos.h"
#include "talmora/machine.h"

namespace {

// A function given to atexit takes no arguments and the lambda captures nothing, so the folder's
// path is kept here.
std::string remove_at_exit;

} // namespace

std::string start_machine_on_scratch(const std::string &stem, const char *name)
{
    std::string dir = make_scratch_dir(stem);
    remove_at_exit = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(remove_at_exit, ec);
    });
    std::filesystem::copy_file(built_program("command"), dir + "/COMMAND.COM");
    setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
    // The name and argv are static so that pointers to them stay valid after this function
    // returns, for as long as the machine runs.
    static std::string arg0;
    arg0 = name;
    static char *argv[] = {arg0.data(), nullptr};
    if (machine::start(1, argv) != 0) {
        std::fputs("machine::start failed\n", stderr);
        std::abort();
    }
    return dir;
}

captured_output capture_dos_output(const std::string &root, const std::string &out_name, const std::string &err_name,
                                   const std::function<void()> &fn)
{
    // Text still buffered from before the call is flushed to the old outputs first; otherwise it
    // would land in the captured files.
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    const std::string names[2] = {"C:\\" + out_name, "C:\\" + err_name};
    uint16_t saved[2], files[2];
    for (int k = 0; k < 2; k++) {
        // For k = 0 this saves handle 1 and for k = 1 handle 2. The new file is then forced onto
        // that handle and its own handle closed, leaving the standard one as the way to it.
        dos::dup(uint16_t(1 + k), saved[k]);
        dos::create(names[k].c_str(), 0, files[k]);
        dos::force_dup(files[k], uint16_t(1 + k));
        dos::close(files[k]);
    }
    fn();
    // What fn left in the buffers must reach the files before the handles are put back, or it
    // would be missing from the capture and show up on the real outputs.
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
    captured_output c;
    for (int k = 0; k < 2; k++) {
        // Forcing the saved handle back also lets go of the capture file, which is read through
        // the host only after that.
        dos::force_dup(saved[k], uint16_t(1 + k));
        dos::close(saved[k]);
        std::ifstream in(root + "/" + (k ? err_name : out_name), std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        (k ? c.err : c.out) = ss.str();
    }
    return c;
}
