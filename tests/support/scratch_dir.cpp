// Scratch directories and their host-side helpers.
#include "scratch_dir.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

// Makes a uniquely named host directory, gives access to paths below it, and deletes the whole
// tree when the object goes. mkdtemp turns the chosen base into root, and the file helpers reach
// their targets through host(). They report no errors of their own: a file that cannot be opened
// reads as an empty string, so a test that must tell missing from empty has to ask exists().
std::string scratch_base()
{
    const char *tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) return tmp;
    std::error_code ec;
    fsys::path p = fsys::temp_directory_path(ec);
    return ec ? std::string(P_tmpdir) : p.string();
}

std::string make_scratch_dir(const std::string &stem, const std::string &parent)
{
    std::string templ = (parent.empty() ? scratch_base() : parent) + "/" + stem + "-XXXXXX";
    // mkdtemp replaces the six X's in templ itself, so the same string is then the path to return.
    // It makes the last component only; parent must already exist.
    if (!mkdtemp(templ.data())) {
        std::perror(templ.c_str());
        std::abort();
    }
    return templ;
}

scratch_dir::scratch_dir(const std::string &stem, const std::string &parent) : root(make_scratch_dir(stem, parent)) {}

scratch_dir::~scratch_dir()
{
    // Read-only directories a test left behind must not keep their files.
    std::error_code ec;
    // The permission is added while the iterator stands on a directory, before increment opens it,
    // so a closed directory can still be entered. Links are passed over because changing
    // permissions follows them, possibly out of the tree.
    for (auto it = fsys::recursive_directory_iterator(root, ec); !ec && it != fsys::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fsys::permissions(it->path(), fsys::perms::owner_all, fsys::perm_options::add, ec);
    fsys::remove_all(root, ec);
}

void scratch_dir::mkdirs(const std::string &rel) const
{
    std::error_code ec;
    fsys::create_directories(host(rel), ec);
}

void scratch_dir::put(const std::string &rel, const std::string &bytes) const
{
    fsys::path p = host(rel);
    std::error_code ec;
    fsys::create_directories(p.parent_path(), ec);
    // The temporary stream closes at the end of the statement, so the bytes are in the file when
    // put returns. An existing file is replaced.
    std::ofstream(p, std::ios::binary) << bytes;
}

std::string scratch_dir::get(const std::string &rel) const
{
    std::ifstream in(host(rel), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool scratch_dir::exists(const std::string &rel) const
{
    struct stat st;
    return lstat(host(rel).c_str(), &st) == 0;
}

std::string scratch_dir::list(const std::string &rel) const
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fsys::directory_iterator(host(rel), ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

std::vector<std::string> scratch_dir::tree(const std::string &rel) const
{
    std::vector<std::string> out;
    fsys::path top = host(rel);
    std::error_code ec;
    for (auto it = fsys::recursive_directory_iterator(top, ec); !ec && it != fsys::recursive_directory_iterator();
         it.increment(ec))
        out.push_back(fsys::relative(it->path(), top).string());
    // Directory order is unspecified; sorting lets two snapshots of the same tree compare equal.
    std::sort(out.begin(), out.end());
    return out;
}
