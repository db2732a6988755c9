// A package installed by bin/tarven run from the shell, then its batch
// launcher run by name along PATH with more than nine arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "launcher_package.h"
#include "shell_run.h"

namespace {

TEST(launchers, an_installed_launcher_runs_its_target_with_nine_parameters)
{
    shell_drive drive;
    ASSERT_TRUE(put_launcher_package(drive, "hello", "hi"));

    shell_result r =
        run_shell(drive, {"/Z"},
                  "TARVEN install C:\\PKGS\\HELLO.ZIP\nC:\\TALM\\bin\\hello.exe a b c d e f g h i\n"
                  "HI a b c d e f g h i j\n",
                  {{"DOSDIR", "C:\\TALM"}, {"TEMP", "C:\\TEMP"}, {"TALMORA_PATH", "C:\\TALM\\BIN;C:\\TALM\\LINKS"}});
    // the package manager ran through EXEC with its arguments
    EXPECT_NE(r.out.find("Package hello installed: 3 files extracted, 0 errors."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Exit code (ERRORLEVEL): 0, reason: 0 (terminated normally)"), std::string::npos);
    ASSERT_TRUE(std::filesystem::exists(drive.root + "/TALM/links/hi.bat"));
    // the launcher's own command line, run as it stands
    size_t direct = r.out.find("hello:9:a b c d e f g h i\n");
    EXPECT_NE(direct, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("hello:9:a b c d e f g h i\n", direct + 1), std::string::npos) << r.out << r.err;
}

} // namespace
