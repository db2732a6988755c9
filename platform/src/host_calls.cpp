// The host-call table of the file services and its fault injection.
#include "host_calls.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace host {

namespace {

// One fault slot per call kind, matched against that kind's running count in injected().
struct fault {
    long at = 0; // the failing call's number; 0 = none
    int error = 0;
    bool persist = false;
};

// Indexed by call_kind, so the order must follow the enum. fault_parse() accepts these spellings
// and write_counts() prints them.
const char *const kind_names[call_kinds] = {"open",  "read",    "write",    "close",  "rename",    "unlink",
                                            "mkdir", "rmdir",   "setxattr", "fsync",  "ftruncate", "lseek",
                                            "fstat", "readdir", "fork",     "execve", "xmsmove"};

// Both tables are per process: a forked child continues with its own copy of the counts.
fault faults[call_kinds];
long counts[call_kinds];
bool env_read = false;

std::string counts_file;

// Writes "open N" ... lines, one per kind, to the TALMORA_FAULT_COUNTS file.
void write_counts()
{
    // Plain stdio instead of the wrappers below, so writing the report does not change the counts
    // it prints.
    FILE *f = std::fopen(counts_file.c_str(), "w");
    if (!f) return;
    for (int k = 0; k < call_kinds; k++) std::fprintf(f, "%s %ld\n", kind_names[k], counts[k]);
    std::fclose(f);
}

// Counts the call; true (errno set) when it is to fail.
bool injected(call_kind kind)
{
    // The environment is read before this call is counted, because fault_parse() ends in
    // fault_set(), which zeroes every count; later, the first call would be lost.
    if (!env_read) {
        env_read = true;
        const char *text = std::getenv("TALMORA_FAULT");
        if (text && *text && !fault_parse(text)) {
            // A malformed value ends the program, so a mistyped fault cannot pass for a run in
            // which nothing failed.
            std::fprintf(stderr, "TALMORA_FAULT: not a fault: %s\n", text);
            std::exit(255);
        }
        const char *report = std::getenv("TALMORA_FAULT_COUNTS");
        if (report && *report) {
            counts_file = report;
            // Runs on a normal exit() only; a process that leaves through _Exit, as
            // machine::halt() does, writes no report.
            std::atexit(write_counts);
        }
    }
    const fault &f = faults[kind];
    long n = ++counts[kind];
    // With at = 3, calls 1 and 2 go through and call 3 fails; call 4 goes through again unless
    // persist is set. The count rises in every case.
    if (f.at == 0 || n < f.at || (n > f.at && !f.persist)) return false;
    errno = f.error;
    return true;
}

} // namespace

int open(const char *path, int flags, mode_t mode) { return injected(call_open) ? -1 : ::open(path, flags, mode); }

ssize_t read(int fd, void *buf, size_t count) { return injected(call_read) ? -1 : ::read(fd, buf, count); }

ssize_t write(int fd, const void *buf, size_t count) { return injected(call_write) ? -1 : ::write(fd, buf, count); }

int close(int fd)
{
    if (!injected(call_close)) return ::close(fd);
    // The real close may overwrite errno, so the injected code is kept across it.
    int e = errno;
    ::close(fd); // a failed close still releases the descriptor, as on Linux
    errno = e;
    return -1;
}

int rename(const char *from, const char *to, bool no_replace)
{
    if (injected(call_rename)) return -1;
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST in one step, leaving
    // no gap between a check and the rename.
    return no_replace ? ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) : ::rename(from, to);
}

int unlink(const char *path) { return injected(call_unlink) ? -1 : ::unlink(path); }

int mkdir(const char *path, mode_t mode) { return injected(call_mkdir) ? -1 : ::mkdir(path, mode); }

int rmdir(const char *path) { return injected(call_rmdir) ? -1 : ::rmdir(path); }

int setxattr(const char *path, const char *name, const void *value, size_t size)
{
    return injected(call_setxattr) ? -1 : ::setxattr(path, name, value, size, 0);
}

int fsync(int fd) { return injected(call_fsync) ? -1 : ::fsync(fd); }

int ftruncate(int fd, off_t length) { return injected(call_ftruncate) ? -1 : ::ftruncate(fd, length); }

off_t lseek(int fd, off_t offset, int whence) { return injected(call_lseek) ? -1 : ::lseek(fd, offset, whence); }

int fstat(int fd, struct stat *st) { return injected(call_fstat) ? -1 : ::fstat(fd, st); }

dirent *readdir(DIR *dir)
{
    if (injected(call_readdir)) return nullptr;
    // The C library leaves errno alone at the end of a directory, so a stale value would look like
    // a read error.
    errno = 0;
    return ::readdir(dir);
}

pid_t fork() { return injected(call_fork) ? -1 : ::fork(); }

int execve(const char *path, char *const argv[], char *const envp[])
{
    return injected(call_execve) ? -1 : ::execve(path, argv, envp);
}

int spawn(pid_t &pid, const char *path, const char *dir, char *const argv[], char *const envp[])
{
    if (injected(call_fork)) return spawn_no_process;
    // The execve belongs to the child, so this process's count is only tried and then put back.
    // With a fault at 3 and a count of 2, the trial is number 3 and is refused; the count returns
    // to 2, so the next spawn is refused too, even without persist.
    long parent_count = counts[call_execve];
    bool refused = injected(call_execve);
    counts[call_execve] = parent_count;
    if (refused) return errno;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes directory in the child only, before the image is started, so a relative path is
    // looked up from dir.
    if (dir) posix_spawn_file_actions_addchdir_np(&actions, dir);
    int e = posix_spawn(&pid, path, &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    return e;
}

bool xms_copy(void *dst, const void *src, size_t count)
{
    if (injected(call_xmsmove)) return false;
    std::memmove(dst, src, count);
    return true;
}

void fault_set(call_kind kind, long n, int error, bool persist)
{
    env_read = true; // a test's own fault replaces the variable's
    // Clears every kind, so at most one fault is armed at a time.
    for (fault &f : faults) f = fault{};
    for (long &c : counts) c = 0;
    faults[kind] = fault{n, error, persist};
}

long call_count(call_kind kind) { return counts[kind]; }

bool fault_parse(const char *text)
{
    static const struct {
        const char *name;
        int value;
    } errors[] = {
        {"ENOSPC", ENOSPC}, {"EIO", EIO},     {"EACCES", EACCES}, {"EDQUOT", EDQUOT},
        {"EROFS", EROFS},   {"EPERM", EPERM}, {"ENOENT", ENOENT}, {"ENOTSUP", ENOTSUP},
    };
    std::string s = text;
    size_t a = s.find(':'), b = a == std::string::npos ? a : s.find(':', a + 1);
    if (b == std::string::npos) return false;
    // "open:1:EACCES:persist" has a = 4 and b = 6, giving "open", "1" and "EACCES:persist"; the
    // last is split again at its own colon.
    std::string kind = s.substr(0, a), count = s.substr(a + 1, b - a - 1), rest = s.substr(b + 1);
    size_t c = rest.find(':');
    std::string error = rest.substr(0, c), flag = c == std::string::npos ? "" : rest.substr(c + 1);
    int k = 0;
    while (k < call_kinds && kind != kind_names[k]) k++;
    char *end;
    long n = std::strtol(count.c_str(), &end, 10);
    // An empty count needs its own test, since strtol reads it as 0 with nothing left over. "3x"
    // is refused through *end.
    if (k == call_kinds || count.empty() || *end || n < 0 || (!flag.empty() && flag != "persist")) return false;
    for (const auto &e : errors)
        if (error == e.name) {
            fault_set(call_kind(k), n, e.value, !flag.empty());
            return true;
        }
    // An unknown error name gets here before fault_set() is called, so the earlier fault and
    // counts stay as they were.
    return false;
}

} // namespace host
