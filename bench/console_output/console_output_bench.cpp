// Whole `tarven search` runs from the cache of a 20,000-package repository
// (about 1 MB of text), with standard output on NUL (/dev/null), a file, a
// pipe and a terminal (a pty whose other end the benchmark drains): where
// the C runtime's text streams meet the DOS write service and the console.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fsys = std::filesystem;

namespace {

fsys::path root; // drive C:

void write_index()
{
    fsys::create_directories(root / "PKGSBIG");
    gzFile gz = gzopen((root / "PKGSBIG" / "index.gz").c_str(), "wb9");
    gzputs(gz, "QZ-REPOv1\n");
    for (int i = 0; i < 20000; i++) {
        char line[160];
        snprintf(line, sizeof line, "p%06d\t1.%d.%d\tPackage number %d, a tool for some task\t%08X\n", i, i % 7, i % 13,
                 i, static_cast<unsigned>(i * 2654435761u));
        gzputs(gz, line);
    }
    gzclose(gz);
}

enum sink { to_nul, to_file, to_pipe, to_terminal };

// Drains a descriptor until its writer has gone; the byte count.
size_t drain(int fd)
{
    size_t total = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return total; // 0 for a pipe, EIO for a pty whose slave closed
        total += size_t(n);
    }
}

// One run of `tarven search` with standard output on the sink; the bytes
// that reached a pipe or terminal.
size_t run_search(sink s)
{
    std::string drives = "TALMORA_DRIVES=C=" + root.string();
    std::string out_file = (root / "out.txt").string();
    int read_end = -1, write_end = -1;
    if (s == to_pipe) {
        int p[2];
        if (pipe2(p, O_CLOEXEC) != 0) std::abort();
        read_end = p[0];
        write_end = p[1];
    } else if (s == to_terminal) {
        if (openpty(&read_end, &write_end, nullptr, nullptr, nullptr) != 0) std::abort();
        fcntl(read_end, F_SETFD, FD_CLOEXEC);
        fcntl(write_end, F_SETFD, FD_CLOEXEC);
    }
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        int fd = s == to_nul ? open("/dev/null", O_WRONLY)
            : s == to_file   ? open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                             : write_end;
        if (fd < 0 || dup2(fd, 1) < 0) _exit(127);
        std::string bin = TALMORA_BIN_DIR "/tarven";
        const char *argv[] = {bin.c_str(), "search", nullptr};
        const char *envp[] = {drives.c_str(), "DOSDIR=C:\\TALM", "TEMP=C:\\TEMP", "TARVEN.CFG=C:\\TALM\\TARVEN.CFG",
                              nullptr};
        execve(bin.c_str(), const_cast<char **>(argv), const_cast<char **>(envp));
        _exit(127);
    }
    size_t got = 0;
    if (write_end >= 0) {
        close(write_end);
        got = drain(read_end);
        close(read_end);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return got;
}

void BM_tarven_search_cache_hit(benchmark::State &state)
{
    sink s = sink(state.range(0));
    run_search(to_nul); // writes the cache
    size_t bytes = 0;
    for (auto _ : state) bytes = run_search(s);
    if (s == to_file) bytes = size_t(fsys::file_size(root / "out.txt"));
    static const char *const names[] = {"NUL", "file", "pipe", "terminal"};
    state.SetLabel(std::string(names[s]) + (s == to_nul ? "" : ", " + std::to_string(bytes) + " bytes"));
}
BENCHMARK(BM_tarven_search_cache_hit)
    ->Arg(to_nul)
    ->Arg(to_file)
    ->Arg(to_pipe)
    ->Arg(to_terminal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = fsys::temp_directory_path() / ("console-bench-" + std::to_string(getpid()));
    fsys::create_directories(root / "TEMP");
    fsys::create_directories(root / "TALM");
    write_index();
    std::ofstream(root / "TALM" / "TARVEN.CFG") << "REPO C:\\PKGSBIG\n";

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fsys::remove_all(root);
    return 0;
}
