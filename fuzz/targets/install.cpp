// A local package zip installed into C:\TALM (with a DIR mapping for games\)
// and removed again: nothing may be written outside the package's
// directories, and remove must take away every file install left.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "install.h"
#include "local_packages.h"

namespace {

namespace stdfs = std::filesystem;

// The regular files of the drive other than the package, relative to its root.
std::vector<std::string> drive_files()
{
    std::vector<std::string> files;
    stdfs::path root = fuzz::drive_root();
    for (auto &e : stdfs::recursive_directory_iterator(root))
        if (!e.is_directory() && e.path().filename() != "package.zip")
            files.push_back(stdfs::relative(e.path(), root).string());
    return files;
}

bool inside(const std::string &file, const char *dir) { return file.rfind(dir, 0) == 0; }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string path = fuzz::put_file("package.zip", data, size);
    const char *dosdir = "C:\\TALM";
    config_settings cfg;
    cfg.dirs = {{"games", "C:\\GAMES\\"}};
    const std::vector<custom_dir> &dirs = cfg.dirs;
    std::string name = "fuzzpkg";
    crt::FILE *zip = nullptr;
    zip_entry *list = install_prepare(nullptr, name, "C:\\TEMP", path.c_str(), 0, cfg, &zip, "", dosdir);
    if (!list) {
        FUZZ_CHECK(drive_files().empty());
        return 0;
    }
    install_extract(name.c_str(), dosdir, dirs, list, zip);
    crt::fclose(zip);
    for (const std::string &f : drive_files()) {
        if (std::getenv("FUZZ_VERBOSE")) std::fprintf(stderr, "installed %s\n", f.c_str());
        FUZZ_CHECK(inside(f, "TALM/") || inside(f, "GAMES/"));
    }
    FUZZ_CHECK(remove_package(name.c_str(), dosdir) == 0);
    FUZZ_CHECK(drive_files().empty());
    stdfs::remove_all(stdfs::path(fuzz::drive_root()) / "TALM");
    stdfs::remove_all(stdfs::path(fuzz::drive_root()) / "GAMES");
    return 0;
}
