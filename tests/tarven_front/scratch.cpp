// Scratch drives and runs of bin/tarven for the end-to-end tests.
#include "scratch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

// Creates a throwaway host directory whose c subdirectory serves as drive C:, and runs tarven in
// it with captured output. The constructor makes the tree and the destructor deletes it, so a run
// needs a scratch_drive that is still alive. Both run functions end in run_tarven_input, which
// keeps its stdin and stderr files in base, beside root, so that they do not show up on the drive.
scratch_drive::scratch_drive()
{
    const char *tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the six X in place, hence the mutable
    // string.
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarven-front-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    base = tmpl;
    root = base + "/c";
    fsys::create_directories(root + "/TALM/BIN");
    fsys::create_directories(root + "/TEMP");
}

scratch_drive::~scratch_drive()
{
    // With the error_code overload a failed delete is ignored instead of throwing out of the
    // destructor.
    std::error_code ec;
    fsys::remove_all(base, ec);
}

void scratch_drive::write(const std::string &path, const std::string &content) const
{
    fsys::path p = root + "/" + path;
    fsys::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

bool scratch_drive::exists(const std::string &path) const { return fsys::exists(root + "/" + path); }

namespace {

std::string read_all(int fd)
{
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    return out;
}

std::string lf_only(const std::string &s)
{
    std::string out;
    // Drops a CR only when an LF follows: "a\r\nb\rc" becomes "a\nb\rc".
    for (size_t i = 0; i < s.size(); i++)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

} // namespace

run_result run_tarven(const scratch_drive &drive, const std::vector<std::string> &args,
                      const std::map<std::string, std::string> &env)
{
    return run_tarven_input(drive, args, "", env);
}

run_result run_tarven_input(const scratch_drive &drive, const std::vector<std::string> &args, const std::string &input,
                            const std::map<std::string, std::string> &env)
{
    std::map<std::string, std::string> vars = {
        {"TALMORA_DRIVES", "C=" + drive.root},
        {"DOSDIR", "C:\\TALM"},
        {"TEMP", "C:\\TEMP"},
    };
    // Callers override the defaults by name. An empty value removes the variable, so {"TEMP", ""}
    // runs tarven without TEMP.
    for (const auto &[name, value] : env)
        if (value.empty())
            vars.erase(name);
        else
            vars[name] = value;
    std::vector<std::string> envs;
    for (const auto &[name, value] : vars) envs.push_back(name + "=" + value);

    std::string program = std::string(TALMORA_BIN_DIR) + "/tarven";
    std::vector<char *> argv{program.data()};
    // argv and envp hold bare pointers into these strings, so the strings must stay unchanged
    // until execve.
    std::vector<std::string> arg_copy = args;
    for (std::string &a : arg_copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string err_path = drive.base + "/stderr.txt";
    std::string in_path = drive.base + "/stdin.txt";
    std::ofstream(in_path, std::ios::binary) << input;
    int out_pipe[2];
    if (pipe(out_pipe) != 0) return {-1, "", "pipe failed"};
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out_pipe[1], 1);
        dup2(err, 2);
        close(out_pipe[0]);
        // Failures before tarven starts show up as exit codes: 126 for chdir, 127 for execve.
        // _exit skips the stdio buffers copied from the test process.
        if (chdir(drive.root.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // While the parent keeps its write end open, read_all would not see end of file.
    close(out_pipe[1]);
    // Drain the pipe before waitpid: a child blocked on a full pipe would not exit. Stderr goes to
    // a file, so it cannot block this way.
    run_result r{-1, lf_only(read_all(out_pipe[0])), ""};
    close(out_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal leaves the code at -1.
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    std::ifstream e(err_path);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
}
