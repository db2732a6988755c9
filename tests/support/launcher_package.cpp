// A one-program package with a batch launcher, zipped by the real zip.
#include "launcher_package.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "program_run.h"

bool put_launcher_package(const shell_drive &drive, const std::string &name, const std::string &link)
{
    namespace fsys = std::filesystem;
    const std::string src = drive.base + "/src-" + name;
    drive.write("TALM/BIN/TARVEN.CFG", "# no repository: local zips only\r\n");
    fsys::create_directories(drive.root + "/TEMP");
    fsys::create_directories(drive.root + "/PKGS");
    // create_symlink throws when the link already exists, so this can be called only once for a
    // given drive.
    fsys::create_symlink(built_program("tarven"), drive.root + "/TALM/BIN/TARVEN.EXE");
    auto put = [&](const std::string &rel, const std::string &text) {
        fsys::path p = src + "/" + rel;
        fsys::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    };
    put("appinfo/" + name + ".lsm", "Begin3\r\nTitle: " + name + "\r\nVersion: 1.0\r\nEnd\r\n");
    // For name "foo" run with the arguments a and b, the script prints "foo:2:a b".
    put("bin/" + name + ".exe", "#!/bin/sh\necho \"" + name + ":$#:$*\"\n");
    put("links/" + link + ".bat", "bin\\" + name + ".exe\r\n");
    std::string zip_name = name;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char &c : zip_name) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Zipping from inside the source folder stores the members as appinfo/..., bin/... and
    // links/..., without the host path in front.
    const std::string zip =
        "cd '" + src + "' && zip -q -r '" + drive.root + "/PKGS/" + zip_name + ".ZIP' appinfo bin links";
    return std::system(zip.c_str()) == 0;
}
