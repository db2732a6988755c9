// Scratch drive and machine for the expansion tests.
#include "expand_unit_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "strings_resource.h"
#include "talmora/machine.h"

const std::string &expand_root()
{
    static std::string root = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/shell-expand-XXXXXX";
        std::string dir = mkdtemp(tmpl.data());
        static std::string remove_at_exit = dir;
        std::atexit([] { std::filesystem::remove_all(remove_at_exit); });
        std::filesystem::copy_file(std::string(TALMORA_BIN_DIR) + "/command", dir + "/COMMAND.COM");
        setenv("TALMORA_DRIVES", ("C=" + dir).c_str(), 1);
        static char arg0[] = "expand_tests";
        static char *argv[] = {arg0, nullptr};
        if (machine::start(1, argv) != 0) ADD_FAILURE() << "machine::start failed";
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}
