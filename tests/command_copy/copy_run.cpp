// Scratch drives and detached runs for COPY's tests.
#include "copy_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fsys = std::filesystem;

copy_drive::copy_drive()
{
    other = base + "/d";
    fsys::create_directories(other);
}

std::string copy_drive::read(const std::string &path) const
{
    std::ifstream in(root + "/" + path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool copy_drive::exists(const std::string &path) const { return fsys::exists(root + "/" + path); }

void copy_drive::set_time(const std::string &path, long long seconds) const
{
    struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, (root + "/" + path).c_str(), t, 0);
}

long long copy_drive::mtime(const std::string &path) const
{
    struct stat st = {};
    stat((root + "/" + path).c_str(), &st);
    return st.st_mtime;
}

std::string copy_drive::listing(const std::string &dir) const
{
    std::vector<std::string> names;
    for (const auto &e : fsys::directory_iterator(dir.empty() ? root : dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const std::string &n : names) out += (out.empty() ? "" : "|") + n;
    return out;
}

namespace {
std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

shell_result run_detached(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                          const std::map<std::string, std::string> &env)
{
    std::vector<std::string> envs = {"TALMORA_DRIVES=C=" + drive.root};
    for (const auto &[name, value] : env) {
        if (name == "TALMORA_DRIVES")
            envs[0] = name + "=" + value;
        else
            envs.push_back(name + "=" + value);
    }
    std::string program = std::string(TALMORA_BIN_DIR) + "/command";
    std::vector<std::string> arg_copy = args;
    std::vector<char *> argv{program.data()};
    for (std::string &a : arg_copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string in_path = drive.base + "/copy-in.txt", out_path = drive.base + "/copy-out.txt",
                err_path = drive.base + "/copy-err.txt";
    std::ofstream(in_path, std::ios::binary) << input;
    pid_t pid = fork();
    if (pid == 0) {
        setsid(); // no controlling terminal: CON is standard input and output
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(drive.root.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // A hang guard only: a run that has not ended in two minutes is killed.
    int status = 0;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    shell_result r;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = slurp(out_path);
    r.err = slurp(err_path);
    return r;
}
