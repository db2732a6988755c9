// The C runtime's output meets its input: what a program wrote for the user
// goes out before it waits on standard input, however both are redirected.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "probe_run.h"

namespace {

using crt_input = probe::drive;

// Reads what the pipe holds until text appears, it ends, or nothing comes
// for the wait (then the run fails rather than hangs).
bool read_until(int fd, std::string &got, const std::string &text)
{
    while (got.find(text) == std::string::npos) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) return false;
        char buf[256];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, size_t(n));
    }
    return true;
}

TEST_F(crt_input, a_prompt_without_line_end_shows_before_a_piped_read)
{
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0) _exit(127);
        std::string drives = "TALMORA_DRIVES=C=" + root, exe = root + "/EXEC.EXE";
        const char *argv[] = {exe.c_str(), "prompt", nullptr};
        const char *envp[] = {drives.c_str(), nullptr};
        execve(exe.c_str(), const_cast<char **>(argv), const_cast<char **>(envp));
        _exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    std::string got;
    bool prompted = read_until(out[0], got, "Your choice: ");
    EXPECT_TRUE(prompted) << got;
    EXPECT_EQ(::write(in[1], "2\n", 2), 2); // only once the prompt is out
    ::close(in[1]);
    read_until(out[0], got, "\n");
    ::close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got, "Your choice: CHOICE [2]\r\n");
}

} // namespace
