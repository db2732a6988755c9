// Scratch drive, machine and output capture for the loop's unit tests.
#include "loop_fixture.h"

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

// Starts the machine once, on the first call, and hands out the host directory of its C: from then
// on. capture_output asks for that directory itself, so a test may begin with a capture.
const std::string &loop_root()
{
    static std::string root = [] {
        std::string dir = start_machine_on_scratch("shell-loop", "loop_tests");
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}

captured_output capture_output(const std::function<void()> &fn)
{
    return capture_dos_output(loop_root(), "LOOPOUT.TXT", "LOOPERR.TXT", fn);
}
