// A package installed by bin/tarven run from the shell, then its batch
// launcher run by name along PATH with more than nine arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell_run.h"

namespace {

TEST(launchers, an_installed_launcher_runs_its_target_with_nine_parameters)
{
    shell_drive drive;
    std::string src = drive.base + "/src";
    drive.write("TALM/BIN/TARVEN.CFG", "# no repository: local zips only\r\n");
    std::filesystem::create_directories(drive.root + "/TEMP");
    std::filesystem::create_directories(drive.root + "/PKGS");
    std::filesystem::create_symlink(std::string(TALMORA_BIN_DIR) + "/tarven", drive.root + "/TALM/BIN/TARVEN.EXE");
    std::filesystem::create_directories(src + "/appinfo");
    std::filesystem::create_directories(src + "/bin");
    std::filesystem::create_directories(src + "/links");
    auto put = [&](const std::string &rel, const std::string &text) {
        FILE *f = std::fopen((src + "/" + rel).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    put("appinfo/hello.lsm", "Begin3\r\nTitle: hello\r\nVersion: 1.0\r\nEnd\r\n");
    put("bin/hello.exe", "#!/bin/sh\necho \"hello:$#:$*\"\n");
    put("links/hi.bat", "bin\\hello.exe\r\n");
    std::string zip = "cd '" + src + "' && zip -q -r '" + drive.root + "/PKGS/HELLO.ZIP' appinfo bin links";
    ASSERT_EQ(std::system(zip.c_str()), 0);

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
