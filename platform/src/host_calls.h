// The host calls of the file services and of EXEC, made through one table so that tests
// can make a chosen call fail (fault injection). Internal to the platform.
#pragma once
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace host {

enum call_kind {
    call_open,
    call_read,
    call_write,
    call_close,
    call_rename,
    call_unlink,
    call_mkdir,
    call_rmdir,
    call_setxattr,
    call_fsync,
    call_ftruncate,
    call_lseek,
    call_fstat,
    call_readdir,
    call_fork,
    call_execve,
    call_xmsmove,
    call_kinds
};

// The POSIX calls, or -1 with errno set by an injected fault.
int open(const char *path, int flags, mode_t mode = 0);
ssize_t read(int fd, void *buf, size_t count);
ssize_t write(int fd, const void *buf, size_t count);
int close(int fd);
// rename, or with no_replace set renameat2(RENAME_NOREPLACE).
int rename(const char *from, const char *to, bool no_replace = false);
int unlink(const char *path);
int mkdir(const char *path, mode_t mode);
int rmdir(const char *path);
// setxattr (following links), for the attributes DOS stores with a file.
int setxattr(const char *path, const char *name, const void *value, size_t size);
int fsync(int fd);
int ftruncate(int fd, off_t length);
off_t lseek(int fd, off_t offset, int whence);
int fstat(int fd, struct stat *st);
// readdir; a failed read returns nullptr with errno set (0 at the end).
dirent *readdir(DIR *dir);
pid_t fork();
int execve(const char *path, char *const argv[], char *const envp[]);
// Starts path as a child process (posix_spawn, in dir unless it is null):
// 0 with pid, spawn_no_process, or the errno of the refused image. It
// counts as the fork and the execve it stands for; the execve as the child
// of a fork would count it, from this process's counts, which keep it not.
constexpr int spawn_no_process = -1;
int spawn(pid_t &pid, const char *path, const char *dir, char *const argv[], char *const envp[]);
// The copy of the XMS driver's move (0Bh): memmove, or false (nothing copied)
// for an injected fault.
bool xms_copy(void *dst, const void *src, size_t count);

// ---- for tests only ----
// Makes the n-th call of kind from now on (1 = the next one) fail with error,
// and with persist every call after it too; n = 0 clears it. Every kind's
// count restarts. Programs started by end-to-end tests take the same from
// the test-only TALMORA_FAULT, and report their counts at exit into the
// host file TALMORA_FAULT_COUNTS names (see platform/README.md).
void fault_set(call_kind kind, long n, int error, bool persist = false);
// The calls of kind made since the last fault_set (failed ones included).
long call_count(call_kind kind);
// Parses a TALMORA_FAULT value ("write:3:ENOSPC", "open:1:EACCES:persist")
// and sets it; false when it is not one.
bool fault_parse(const char *text);

} // namespace host
