// Scratch drive and machine for the expansion tests.
#include "expand_unit_fixture.h"

#include "machine_run.h"
#include "strings_resource.h"

const std::string &expand_root()
{
    static std::string root = [] {
        std::string dir = start_machine_on_scratch("shell-expand", "expand_tests");
        strings_location = "C:\\COMMAND.COM";
        return dir;
    }();
    return root;
}
