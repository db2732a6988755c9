// Helpers of the expansion tests.
#include "expand_fixture.h"

#include <algorithm>
#include <filesystem>

namespace fsys = std::filesystem;

void write_script(const shell_drive &drive, const std::string &path, const std::string &body)
{
    drive.write(path, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body + "\n"); // the DOS PATH is no host path
    fsys::permissions(drive.root + "/" + path, fsys::perms::owner_all, fsys::perm_options::add);
}

void write_stage_programs(const shell_drive &drive)
{
    write_script(drive, "UPCASE.COM", "tr a-z A-Z");
    write_script(drive, "MARK.COM", "sed 's/^/>/'");
    write_script(drive, "WHERE.COM", "readlink /proc/self/fd/0; cat");
    write_script(drive, "FAIL3.COM", "exit 3");
    write_script(drive, "TWOLINES.COM", "printf 'first line\\r\\nsecond\\r\\n'");
}

std::vector<std::string> tree_of(const std::string &dir)
{
    std::vector<std::string> out;
    for (const auto &e : fsys::recursive_directory_iterator(dir)) out.push_back(fsys::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string resolved(const std::string &dir) { return fsys::canonical(dir).string(); }
