// Scratch drives mapped through TALMORA_DRIVES for the file-service tests.
#include "scratch_drives.h"

#include "shell.h"
#include "strings_resource.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "scratch_dir.h"

namespace {

scratch_drives made;
// Empty until drives() has run, which is how that function tells its first call from later ones.
std::string base;

// Runs from atexit. The error_code overload keeps a failed delete from throwing, since an
// exception leaving an exit handler would end the process through std::terminate.
void remove_base()
{
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
}

} // namespace

const scratch_drives &drives()
{
    if (base.empty()) {
        base = make_scratch_dir("shell-lib");
        made.c = base + "/c";
        made.d = base + "/d";
        std::filesystem::create_directories(made.c);
        std::filesystem::create_directories(made.d);
        // With base "/tmp/x" this gives "C=/tmp/x/c;D=/tmp/x/d,nolfn"; the suffix belongs to the D
        // entry alone.
        std::string map = "C=" + made.c + ";D=" + made.d + ",nolfn";
        setenv("TALMORA_DRIVES", map.c_str(), 1);
        // The test programs carry no strings resource: a report falls back
        // to "String #<id>" at once instead of asking the console for the
        // shell's file.
        strings_hooks.read_line = [](std::string &, unsigned) { return -1; };
        atexit(remove_base);
    }
    return made;
}

void host_write(const std::string &root, const std::string &rel, const std::string &text)
{
    std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on disk when the
    // function returns.
    std::ofstream(p, std::ios::binary) << text;
}

std::string host_read(const std::string &root, const std::string &rel)
{
    // A file that can't be opened reads as an empty string, just like an empty file; host_exists
    // tells the two apart.
    std::ifstream in(std::filesystem::path(root) / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool host_exists(const std::string &root, const std::string &rel)
{
    return std::filesystem::exists(std::filesystem::path(root) / rel);
}

std::string fresh_dir(const char *stem)
{
    // Shared by all stems: "T" followed by "REP" gives T1 and REP2.
    static int counter = 0;
    std::string name = std::string(stem) + std::to_string(++counter);
    std::filesystem::create_directories(std::filesystem::path(drives().c) / name);
    std::filesystem::create_directories(std::filesystem::path(drives().d) / name);
    return name;
}

std::string lfn_mode_name(const ::testing::TestParamInfo<lfn_mode> &info)
{
    // {'D', 0} becomes "D_lfn_off"; GoogleTest accepts only letters, digits and underscores here,
    // and each mode needs its own name.
    return std::string(1, info.param.drive) + (info.param.lfn ? "_lfn_on" : "_lfn_off");
}

void on_scratch_drive::SetUp()
{
    root = GetParam().drive == 'C' ? drives().c : drives().d;
    lfn_enabled = GetParam().lfn;
    dir = fresh_dir("T");
    dos_dir = std::string(1, GetParam().drive) + ":\\" + dir;
}

// lfn_enabled outlives the test, so it goes back to 1 for tests that don't use this fixture.
void on_scratch_drive::TearDown() { lfn_enabled = 1; }
