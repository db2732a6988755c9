// Scratch drives and detached runs for COPY's tests.
#include "copy_run.h"

#include "program_run.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

copy_drive::copy_drive()
{
    // This only makes the host directory. The shell sees it as D: when a test names it in
    // TALMORA_DRIVES, since run_detached maps C: alone by default.
    other = base + "/d";
    fsys::create_directories(other);
}

std::string copy_drive::read(const std::string &path) const
{
    std::ifstream in(root + "/" + path, std::ios::binary);
    // The marker keeps an absent file apart from an empty one, which reads as "".
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool copy_drive::exists(const std::string &path) const { return fsys::exists(root + "/" + path); }

void copy_drive::set_time(const std::string &path, long long seconds) const
{
    // The first entry is the access time and the second the modification time; both get the same
    // whole second.
    struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, (root + "/" + path).c_str(), t, 0);
}

long long copy_drive::mtime(const std::string &path) const
{
    // Zeroed first, so a path that stat cannot find yields 0 and not a stray value.
    struct stat st = {};
    stat((root + "/" + path).c_str(), &st);
    return st.st_mtime;
}

std::string copy_drive::listing(const std::string &dir) const
{
    std::vector<std::string> names;
    // A given dir is used as a host path of its own, not below root, which lets a test list the
    // second drive with listing(d.other).
    for (const auto &e : fsys::directory_iterator(dir.empty() ? root : dir)) names.push_back(e.path().filename());
    // The iterator promises no order, so sorting is what makes the joined text comparable, as in
    // "A.TXT|B.TXT".
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

shell_result run_detached(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                          const std::map<std::string, std::string> &env)
{
    program_run run;
    run.program = built_program("command");
    run.args = args;
    run.env = {"TALMORA_DRIVES=C=" + drive.root}; // a TALMORA_DRIVES in env comes later and wins
    for (const auto &[name, value] : env) run.env.push_back(name + "=" + value);
    run.dir = drive.root;
    run.input = input;
    run.new_session = true; // no controlling terminal: CON is standard input and output
    run.hang_guard_seconds = 120;
    program_result got = run_program(run);
    return shell_result{got.code, got.out, got.err};
}
