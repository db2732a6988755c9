// Repositories on a scratch drive, for the install and update runs.
#include "repo_drive.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

// Return to the line start, overwrite 39 columns with blanks, and return again.
const std::string line_clear = "\r" + std::string(39, ' ') + "\r";

std::string loaded(const std::string &repo) { return "Loading " + repo + "...\n"; }

bool repo_drive::serve()
{
    // Both repositories start with an empty index.
    for (const std::string &dir : {http_dir, local_dir}) {
        fsys::create_directories(dir);
        // operator[] creates the empty entry that write_index then looks up with at(), which
        // throws for a folder it does not know.
        index_lines[dir];
        write_index(dir);
    }
    return real_peers::start_http_server(server, www, "HTTP/1.0", base + "/http.out");
}

// The port is chosen while the server starts, so this address, and a config holding it, is right
// only after serve().
std::string repo_drive::http_repo() const { return "http://127.0.0.1:" + std::to_string(server.port) + "/repo/"; }

void repo_drive::config(const std::string &extra) const
{
    write("TALM/BIN/TARVEN.CFG", "REPO " + http_repo() + "\r\nREPO " + local_repo() + "\r\n" + extra);
}

std::string repo_drive::program(const std::string &name, const std::string &version)
{
    std::string s = name + " " + version + "\r\n";
    // The filler is the same on each call, so tests can compare an installed file with
    // program(name, version). The shift comes after the product: i = 1 gives 7919 >> 3 = 989, of
    // which char keeps the low byte, 221. The result is 20000 bytes long unless the first line is
    // already longer.
    for (int i = 0; s.size() < 20000; i++) s += char(i * 7919 >> 3);
    return s;
}

void repo_drive::publish(const std::string &repo_dir, const std::string &name, const std::string &version,
                         bool launcher, const std::string &crc)
{
    fsys::path src = base + "/src/" + name + "-" + version;
    // Leftovers of an earlier build of the same name and version would otherwise be zipped too.
    fsys::remove_all(src);
    fsys::create_directories(src / "appinfo");
    fsys::create_directories(src / "bin");
    std::ofstream(src / "appinfo" / (name + ".lsm"), std::ios::binary)
        << "Begin3\r\nTitle: " << name << "\r\nVersion: " << version << "\r\nEnd\r\n";
    std::ofstream(src / "bin" / (name + ".exe"), std::ios::binary) << program(name, version);
    std::string members = "appinfo bin";
    if (launcher) {
        fsys::create_directories(src / "links");
        std::ofstream(src / "links" / (name + ".bat"), std::ios::binary) << "bin\\" << name << ".exe\r\n";
        members += " links";
    }
    fsys::create_directories(repo_dir);
    std::string zip = repo_dir + "/" + name + ".zip";
    // zip adds to an archive that already exists, so without this a links folder from an older
    // version would stay in the new one.
    fsys::remove(zip);
    std::string cmd = "cd '" + src.string() + "' && zip -q -r '" + zip + "' " + members;
    if (std::system(cmd.c_str()) != 0) std::abort();

    std::ifstream in(zip, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Eight hex digits and the closing zero; the CRC-32 is of the whole zip file, not of a member.
    char own[9];
    std::snprintf(own, sizeof own, "%08lX",
                  ::crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
    // The line is keyed by folder and name, so publishing "foo" 2.0 after 1.0 leaves one line for
    // foo. The fields are name, version, description and checksum, with tabs between.
    index_lines[repo_dir][name] = name + "\t" + version + "\tThe " + name + " tool\t" + (crc.empty() ? own : crc);
    write_index(repo_dir);
}

void repo_drive::write_index(const std::string &repo_dir) const
{
    std::string text = "QZ-REPOv1\n";
    // The map yields the lines sorted by package name, whatever the order of publishing.
    for (const auto &[name, line] : index_lines.at(repo_dir)) text += line + "\n";
    std::ofstream(repo_dir + "/index", std::ios::binary) << text;
    // gzip replaces index with index.gz; -f overwrites the one from the last publish, and -n
    // leaves out name and time, so equal indexes give equal bytes.
    std::string cmd = "gzip -n -f '" + repo_dir + "/index'";
    if (std::system(cmd.c_str()) != 0) std::abort();
}

std::vector<std::string> repo_drive::tree(const std::string &rel) const
{
    std::vector<std::string> paths;
    // The lock file a run holds in the package directory is no part of a package.
    for (const auto &e : fsys::recursive_directory_iterator(root + "/" + rel))
        if (e.path().filename() != "tarven.lck") paths.push_back(fsys::relative(e.path(), root + "/" + rel).string());
    // Directory iteration has no fixed order, so sorting is what makes two listings comparable.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string repo_drive::read(const std::string &rel) const
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(root + "/" + rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
