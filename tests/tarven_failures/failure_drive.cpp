// Scratch drives, local repositories and runs for the failure tests.
#include "failure_drive.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <sstream>
#include <thread>

namespace fsys = std::filesystem;

// Builds a throwaway pair of drives on the host, fills repositories with real zip packages and
// runs tarven against them, in the foreground or as a child process. Host paths are given relative
// to base, while tarven sees them as C: and D: through TALMORA_DRIVES. A test publishes first,
// then calls run, or start followed by finish or finish_within, and checks the result with tree,
// read and has.
failure_drive::failure_drive()
{
    fsys::create_directories(d);
    fsys::create_directories(pkgs);
    write("TALM/BIN/TARVEN.CFG", "REPO C:\\PKGS\\\r\n");
}

std::string member_text(const std::string &member, const std::string &version)
{
    return member + " of version " + version + "\r\n";
}

void failure_drive::publish(const std::string &name, const std::string &version,
                            const std::map<std::string, std::string> &files, const std::string &folder)
{
    std::string repo = folder.empty() ? pkgs : folder;
    fsys::path src = base + "/src/" + name + "-" + version;
    // Members left by an earlier publish of the same name and version would otherwise be zipped
    // again.
    fsys::remove_all(src);
    std::map<std::string, std::string> all = files;
    // Set after the copy, so it replaces an entry of that name in files. It also counts as a
    // member: two files given make a package of three.
    all["appinfo/" + name + ".lsm"] = "Begin3\r\nTitle: " + name + "\r\nVersion: " + version + "\r\nEnd\r\n";
    for (const auto &[member, content] : all) {
        fsys::create_directories((src / member).parent_path());
        std::ofstream(src / member, std::ios::binary) << content;
    }
    fsys::create_directories(repo);
    std::string zip = repo + "/" + name + ".zip";
    // zip adds to an archive that exists, which would keep members of the previous version.
    fsys::remove(zip);
    std::string cmd = "cd '" + src.string() + "' && find . -type f | sed 's|^./||' | zip -q -D '" + zip + "' -@";
    if (std::system(cmd.c_str()) != 0) std::abort();
    std::ifstream in(zip, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08lX",
                  ::crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size())));
    // Keyed by folder and name: publishing a name again replaces its line, and two folders keep
    // separate indexes. The checksum covers the finished zip, so it must come after zip has run.
    index_lines[repo][name] = name + "\t" + version + "\tThe " + name + " tool\t" + crc;
    std::string text = "QZ-REPOv1\n";
    for (const auto &[n, line] : index_lines[repo]) text += line + "\n";
    std::ofstream(repo + "/index", std::ios::binary) << text;
    if (std::system(("gzip -n -f '" + repo + "/index'").c_str()) != 0) std::abort();
}

run_result failure_drive::run(const std::vector<std::string> &args, std::map<std::string, std::string> env) const
{
    // emplace leaves a TALMORA_DRIVES already in env as it is, so a caller can override the
    // drives.
    env.emplace("TALMORA_DRIVES", "C=" + root + c_words + ";D=" + d + d_words);
    return run_tarven(*this, args, env);
}

std::vector<std::string> failure_drive::tree(const std::string &rel) const
{
    std::vector<std::string> paths;
    if (!fsys::exists(base + "/" + rel)) return paths;
    for (const auto &e : fsys::recursive_directory_iterator(base + "/" + rel))
        if (e.path().filename() != "tarven.lck") paths.push_back(fsys::relative(e.path(), base + "/" + rel).string());
    // Directory iteration has no fixed order; sorting lets tests compare against a literal list.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string failure_drive::read(const std::string &rel) const
{
    // A missing file reads as empty, so use has to tell the two apart.
    std::ifstream in(base + "/" + rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool failure_drive::has(const std::string &rel) const { return fsys::exists(base + "/" + rel); }

void background_run::start(const failure_drive &drive, const std::vector<std::string> &args, const std::string &fault)
{
    static int runs = 0;
    out = drive.base + "/background-" + std::to_string(++runs) + ".out";
    // exec replaces the shell with env, and env becomes tarven, so pid stays that of tarven and a
    // signal reaches it directly.
    std::string cmd = "cd '" + drive.root + "' && exec env -i 'TALMORA_DRIVES=C=" + drive.root + drive.c_words
        + ";D=" + drive.d + drive.d_words + "' 'DOSDIR=C:\\TALM' 'TEMP=C:\\TEMP'";
    if (!fault.empty()) cmd += " 'TALMORA_FAULT=" + fault + "'";
    cmd += " '" TALMORA_BIN_DIR "/tarven'";
    for (const std::string &a : args) cmd += " '" + a + "'";
    cmd += " >'" + out + "' 2>&1 </dev/null";
    pid = fork();
    if (pid == 0) {
        // If the shell cannot be started, _exit ends the child without running the test program's
        // exit handlers, and finish returns 127.
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
}

std::string background_run::output() const
{
    std::ifstream in(out, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {}), lf;
    for (char c : s)
        if (c != '\r') lf += c;
    return lf;
}

bool background_run::wait_for(const std::string &text) const
{
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The file is read afresh each round, and counts as empty until the child has created it. Text
    // spanning lines must use LF, as output drops each CR.
    while (output().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int background_run::finish()
{
    int status = 0;
    // This reaps the child, so call it once per start.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int background_run::finish_within(int seconds)
{
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    // WNOHANG yields 0 while the child still runs.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait is short and leaves no zombie.
            waitpid(pid, &status, 0);
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
