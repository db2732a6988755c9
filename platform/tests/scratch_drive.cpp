/*
 * Joins the sorted names in a host directory with bars for comparison in one string; a directory
 * that cannot be opened gives the same empty result as an empty one.
 */
#include "scratch_drive.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <vector>

std::string scratch_drive::list(const std::string &rel) const
{
    std::vector<std::string> names;
    if (DIR *d = opendir(host(rel).c_str())) {
        while (dirent *e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (auto &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}
