// Scratch drives and tarven runs for the install tests.
#include "install_drive.h"

#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

// Both drive folders lie side by side under the scratch folder, so paths given to the other
// methods start with "c/" or "d/".
install_drive::install_drive() : scratch_dir("tarven-install")
{
    c = base + "/c";
    d = base + "/d";
    fsys::create_directories(c + "/TEMP");
    fsys::create_directories(d);
    write("c/TALM/BIN/TARVEN.CFG", "# no repository: local zips only\r\n");
}

bool install_drive::shell(const std::string &rel, const std::string &command) const
{
    fsys::create_directories(host(rel));
    std::string cmd = "cd '" + host(rel) + "' && " + command;
    // std::system returns a wait status, which is 0 only when the shell exits with 0; a failed cd
    // also gives false, because && then skips the command.
    return std::system(cmd.c_str()) == 0;
}

tarven_result run_tarven(const install_drive &drive, const std::vector<std::string> &args,
                         const std::vector<std::string> &extra_env)
{
    program_run run;
    run.program = built_program("tarven");
    run.args = args;
    // d_words follows the host folder of D: with nothing between, so it must bring its own comma:
    // ",full" gives "D=<folder>,full".
    run.env = {"TALMORA_DRIVES=C=" + drive.c + ";D=" + drive.d + drive.d_words, "DOSDIR=C:\\TALM", "TEMP=C:\\TEMP"};
    // Extra settings go last because run_program lets a later NAME=value replace an earlier one,
    // so a test can override TEMP or the drives.
    run.env.insert(run.env.end(), extra_env.begin(), extra_env.end());
    run.dir = drive.c;
    run.stdin_from = stdin_kind::nul;
    run.merge_output = true;
    program_result got = run_program(run);
    tarven_result r;
    r.code = got.code;
    // Every CR is dropped here, also one without an LF after it, unlike lf_only.
    for (char ch : got.out)
        if (ch != '\r') r.out += ch;
    return r;
}

std::string seven_zip()
{
    for (const char *name : {"7zz", "7z"})
        if (std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0) return name;
    return "";
}

std::vector<std::string> install_drive::tree(const std::string &rel) const
{
    std::vector<std::string> paths = scratch_dir::tree(rel);
    // The slash in the second test keeps a file such as "xtarven.lck" in the list; the first test
    // catches a lock file at the top of rel.
    std::erase_if(paths, [](const std::string &p) { return p == "tarven.lck" || p.ends_with("/tarven.lck"); });
    return paths;
}
