// Scratch drives and runs of bin/command for the end-to-end tests.
#include "shell_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fsys = std::filesystem;

shell_drive::shell_drive()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/command-loop-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    base = tmpl;
    root = base + "/c";
    fsys::create_directories(root);
}

shell_drive::~shell_drive()
{
    std::error_code ec;
    fsys::remove_all(base, ec);
}

void shell_drive::write(const std::string &path, const std::string &content) const
{
    fsys::path p = root + "/" + path;
    fsys::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

namespace {

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class input_kind { file, pipe, nul };

shell_result run(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                 input_kind kind, const std::map<std::string, std::string> &env, const std::string &cwd)
{
    std::vector<std::string> envs;
    if (!env.count("TALMORA_DRIVES")) envs.push_back("TALMORA_DRIVES=C=" + drive.root);
    for (const auto &[name, value] : env) envs.push_back(name + "=" + value);
    std::string program = std::string(TALMORA_BIN_DIR) + "/command";
    std::vector<std::string> arg_copy = args;
    std::vector<char *> argv{program.data()};
    for (std::string &a : arg_copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (std::string &e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string in_path = kind == input_kind::file ? drive.base + "/stdin.txt" : "/dev/null";
    if (kind == input_kind::file) std::ofstream(in_path, std::ios::binary) << input;
    int pipe_ends[2] = {-1, -1};
    if (kind == input_kind::pipe && pipe(pipe_ends) != 0) std::abort();
    std::string out_path = drive.base + "/stdout.txt", err_path = drive.base + "/stderr.txt";
    std::string dir = drive.root + (cwd.empty() ? "" : "/" + cwd);
    pid_t pid = fork();
    if (pid == 0) {
        int in = kind == input_kind::pipe ? pipe_ends[0] : open(in_path.c_str(), O_RDONLY);
        if (kind == input_kind::pipe) close(pipe_ends[1]);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (kind == input_kind::pipe) {
        // the shell sees the end of its input once the writer is gone
        close(pipe_ends[0]);
        for (size_t at = 0; at < input.size();) {
            ssize_t n = ::write(pipe_ends[1], input.data() + at, input.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        close(pipe_ends[1]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    shell_result r;
    if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = read_file(out_path);
    r.err = read_file(err_path);
    return r;
}

} // namespace

shell_result run_shell(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input,
                       const std::map<std::string, std::string> &env, const std::string &cwd)
{
    return run(drive, args, input, input_kind::file, env, cwd);
}

shell_result run_shell_nul_input(const shell_drive &drive, const std::vector<std::string> &args)
{
    return run(drive, args, "", input_kind::nul, {}, "");
}

shell_result run_shell_piped(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input)
{
    return run(drive, args, input, input_kind::pipe, {}, "");
}

std::string after_banner(const std::string &out)
{
    const std::string head = "\r\nVeskard version 0.84-pre2 XMS_Swap [";
    if (out.compare(0, head.size(), head) != 0) return "<no banner>" + out;
    size_t end = out.find("]\r\n", head.size());
    return end == std::string::npos ? "<no banner end>" + out : out.substr(end + 3);
}
