// Scratch drives and tarven runs for the install tests.
#include "install_drive.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

// Sets up host directories for drives C: and D: and runs tarven on them through the host shell.
// Relative paths start with the directory of the drive, as in c/TALM/BIN, while base also holds
// the captured output outside both drives. Tests fill the drives with write and shell, call
// run_tarven, then inspect the result with read, exists and tree.
install_drive::install_drive()
{
    std::string tmpl = (fsys::temp_directory_path() / "tarven-install-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    base = tmpl;
    c = base + "/c";
    d = base + "/d";
    fsys::create_directories(c + "/TEMP");
    fsys::create_directories(d);
    write("c/TALM/BIN/TARVEN.CFG", "# no repository: local zips only\r\n");
}

install_drive::~install_drive()
{
    std::error_code ec;
    fsys::remove_all(base, ec);
}

void install_drive::write(const std::string &rel, const std::string &bytes) const
{
    fsys::path p = host(rel);
    fsys::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string install_drive::read(const std::string &rel) const
{
    std::ifstream in(host(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool install_drive::exists(const std::string &rel) const { return fsys::exists(host(rel)); }

// Directories are listed too. Sorting is needed because the iterator's order is unspecified and
// callers compare listings.
std::vector<std::string> install_drive::tree(const std::string &rel) const
{
    std::vector<std::string> paths;
    // The lock file a run holds in the package directory is no part of a package.
    for (const auto &e : fsys::recursive_directory_iterator(host(rel)))
        if (e.path().filename() != "tarven.lck") paths.push_back(fsys::relative(e.path(), host(rel)).string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool install_drive::shell(const std::string &rel, const std::string &command) const
{
    fsys::create_directories(host(rel));
    // The command is raw shell text and may hold pipes and quotes; only the directory is quoted
    // here.
    std::string cmd = "cd '" + host(rel) + "' && " + command;
    return std::system(cmd.c_str()) == 0;
}

tarven_result run_tarven(const install_drive &drive, const std::vector<std::string> &args,
                         const std::vector<std::string> &extra_env)
{
    // env -i clears the inherited environment. d_words follows the D: path directly, so ",full"
    // gives "D=<d>,full".
    std::string cmd = "cd '" + drive.c + "' && env -i 'TALMORA_DRIVES=C=" + drive.c + ";D=" + drive.d + drive.d_words
        + "' 'DOSDIR=C:\\TALM' 'TEMP=C:\\TEMP'";
    // These come after the defaults, so a second DOSDIR replaces the first.
    for (const std::string &v : extra_env) cmd += " '" + v + "'";
    cmd += " '" TALMORA_BIN_DIR "/tarven'";
    for (const std::string &a : args) cmd += " '" + a + "'";
    std::string out_file = drive.base + "/stdout";
    // 2>&1 must follow the file redirection for both streams to land in the file in one sequence.
    cmd += " >'" + out_file + "' 2>&1 </dev/null";
    int status = std::system(cmd.c_str());
    tarven_result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out_file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Drops every CR, also one with no LF after it.
    for (char ch : s.str())
        if (ch != '\r') r.out += ch;
    return r;
}

std::string seven_zip()
{
    // Prefers 7zz; the result is empty when neither command is found.
    for (const char *name : {"7zz", "7z"})
        if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0) return name;
    return "";
}
