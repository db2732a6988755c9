// Runs programs under a clean environment for the end-to-end tests.
#include "program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <fstream>
#include <sstream>

#include "scratch_dir.h"

namespace {

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pointers lead into the strings of words, which must outlive the result and stay unchanged
// while it is used; the closing null is what execve needs to find the end.
std::vector<char *> c_array(std::vector<std::string> &words)
{
    std::vector<char *> out;
    for (std::string &w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

} // namespace

// The child's outputs go to files in a scratch folder rather than pipes, so a program that prints
// a lot never blocks waiting for a reader. If fork fails, the code stays -1 and both texts are
// empty.
program_result run_program(const program_run &run)
{
    scratch_dir side("talmora-run");
    std::vector<std::string> words{run.program};
    words.insert(words.end(), run.args.begin(), run.args.end());
    // A later NAME=value replaces an earlier one, as env(1) would have it.
    std::vector<std::string> env;
    for (const std::string &v : run.env) {
        if (v.find('=') == std::string::npos) continue;
        // The name is kept with its "=", so "TEMP=" matches "TEMP=C:\TEMP" but not "TEMPDIR=x".
        std::string name = v.substr(0, v.find('=') + 1);
        auto same = std::find_if(env.begin(), env.end(),
                                 [&](const std::string &e) { return e.compare(0, name.size(), name) == 0; });
        if (same != env.end())
            *same = v;
        else
            env.push_back(v);
    }
    // Both arrays are built before the fork, so the child need not allocate them.
    std::vector<char *> argv = c_array(words), envp = c_array(env);

    std::string in_path = run.stdin_from == stdin_kind::file ? side.host("stdin") : "/dev/null";
    if (run.stdin_from == stdin_kind::file) side.put("stdin", run.input);
    int pipe_ends[2] = {-1, -1};
    if (run.stdin_from == stdin_kind::pipe && pipe(pipe_ends) != 0) return {};
    std::string out_path = side.host("stdout"), err_path = side.host("stderr");
    pid_t pid = fork();
    if (pid == 0) {
        if (run.new_session) setsid();
        int in = run.stdin_from == stdin_kind::pipe ? pipe_ends[0] : open(in_path.c_str(), O_RDONLY);
        // The child must drop its own copy of the write end, or it would hold its input open and
        // never see the end of it.
        if (run.stdin_from == stdin_kind::pipe) close(pipe_ends[1]);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = run.merge_output ? out : open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The program gets only the three standard descriptors from us.
        for (int fd : {in, out, err})
            if (fd > 2) close(fd);
        // The usual shell codes: 126 when the working directory cannot be entered, 127 when the
        // program cannot be started. _exit skips the exit handlers and buffers copied from the
        // parent.
        if (chdir(run.dir.c_str()) != 0) _exit(126);
        execve(run.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (run.stdin_from == stdin_kind::pipe) {
        // the program sees the end of its input once the writer is gone
        close(pipe_ends[0]);
        // write may take only part of the input, so the loop goes on from the first byte not yet
        // taken, and gives up on an error.
        for (size_t at = 0; at < run.input.size();) {
            ssize_t n = ::write(pipe_ends[1], run.input.data() + at, run.input.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        close(pipe_ends[1]);
    }
    program_result r;
    int status = 0;
    if (pid > 0) {
        // A hang guard only, never a timing check.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(run.hang_guard_seconds);
        for (;;) {
            // WNOHANG gives 0 while the child still runs, which falls through to the deadline test
            // and a 2 ms sleep. An interrupted call is tried again; any other error ends the wait.
            pid_t got = waitpid(pid, &status, WNOHANG);
            if (got == pid || (got < 0 && errno != EINTR)) break;
            if (std::chrono::steady_clock::now() > until) {
                kill(pid, SIGKILL);
                // After SIGKILL a blocking wait reaps the child. Its status then says killed, not
                // exited, so the code remains -1.
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (pid > 0 && WIFEXITED(status)) r.code = WEXITSTATUS(status);
    r.out = read_file(out_path);
    if (!run.merge_output) r.err = read_file(err_path);
    return r;
}

std::string built_program(const std::string &name) { return std::string(TALMORA_BIN_DIR) + "/" + name; }

std::string lf_only(const std::string &s)
{
    std::string out;
    // Only a CR directly before an LF goes: "a\r\nb\rc" becomes "a\nb\rc", and a CR at the very
    // end stays.
    for (size_t i = 0; i < s.size(); i++)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

bool sh_succeeds(const std::string &command)
{
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // The shell inherits this process's environment, working directory and descriptors; if it
        // cannot be started, 127 makes the result false.
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
