// Reading the console device: the terminal's lines come as DOS gives them,
// ended by CR LF, and the terminal's end of input is DOS's.
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "scratch_drive.h"
#include "talmora/dos.h"

namespace {

// In a child with the pseudo terminal as its controlling terminal: reads
// CON and checks what came. The exit code says which check failed.
int read_console(int slave, int master, int ready)
{
    setsid();
    if (ioctl(slave, TIOCSCTTY, 0) != 0) return 10;
    ::close(master);
    uint16_t h, got;
    if (dos::open("CON", 0, h) != 0) return 11;
    if (::write(ready, "r", 1) != 1) return 16;
    char buf[64] = {};
    if (dos::read(h, buf, sizeof buf, got) != 0 || std::string(buf, got) != "abc\r\n") return 12;
    if (dos::read(h, buf, 3, got) != 0 || std::string(buf, got) != "de\r") return 13;
    if (dos::read(h, buf, 3, got) != 0 || std::string(buf, got) != "\n") return 14;
    if (dos::read(h, buf, sizeof buf, got) != 0 || got != 0) return 15; // the end
    return 0;
}

TEST(console, lines_end_in_cr_lf)
{
    scratch_drive c;
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        _exit(read_console(slave, master, ready[1]));
    }
    ::close(ready[1]);
    char r;
    bool child_ready = ::read(ready[0], &r, 1) == 1; // 0: the child ended before
    const char input[] = "abc\nde\n\x04";            // ^D: the terminal's end of input
    if (child_ready) {
        EXPECT_EQ(::write(master, input, sizeof input - 1), ssize_t(sizeof input - 1));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ::close(master);
    ::close(slave);
    ::close(ready[0]);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
