// `command /C DIR /S /B` and `find -type f` over one tree of 100,000 files
// (100 directories of 10 subdirectories of 100 files), output to /dev/null.
// The ratio of the two times is what to watch.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fsys = std::filesystem;

namespace {

fsys::path root; // drive C:

// 100 × 10 × 100 gives the 100,000 files that the labels state; changing a loop bound means
// changing those too. Paths look like D007/S3/F00042.TXT, with every name within 8.3.
void make_tree()
{
    char name[32];
    for (int a = 0; a < 100; a++) {
        for (int b = 0; b < 10; b++) {
            std::snprintf(name, sizeof name, "D%03d/S%d", a, b);
            // The path is taken from name before the inner loop reuses the buffer for file names.
            fsys::path dir = root / name;
            fsys::create_directories(dir);
            for (int f = 0; f < 100; f++) {
                std::snprintf(name, sizeof name, "F%05d.TXT", f);
                // The temporary stream closes at the end of the statement, so descriptors do not
                // pile up over the tree. Each file holds one byte.
                std::ofstream(dir / name) << 'x';
            }
        }
    }
}

// Runs argv with standard output on /dev/null; aborts unless it exits 0.
void run(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &cwd)
{
    // The argument arrays are built before the fork, leaving the child with nothing but system
    // calls up to execve.
    std::vector<char *> argv, envp;
    for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        // Opened for reading and writing because the one descriptor becomes both standard input
        // and standard output.
        int fd = open("/dev/null", O_RDWR);
        if (fd < 0 || dup2(fd, 0) < 0 || dup2(fd, 1) < 0 || chdir(cwd.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void BM_dir_s_b(benchmark::State &state)
{
    std::string drives = "TALMORA_DRIVES=C=" + root.string();
    // DIR gets no path, so the working directory passed to run decides what is listed.
    for (auto _ : state) run({TALMORA_BIN_DIR "/command", "/C", "DIR", "/S", "/B"}, {drives}, root.string());
    state.SetLabel("100,000 files");
}
BENCHMARK(BM_dir_s_b)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_find_type_f(benchmark::State &state)
{
    // execve does not search PATH, so an absolute path is needed; the second location is the
    // fallback.
    std::string find = "/usr/bin/find";
    if (!fsys::exists(find)) find = "/bin/find";
    for (auto _ : state) run({find, ".", "-type", "f"}, {}, root.string());
    state.SetLabel("100,000 files");
}
BENCHMARK(BM_find_type_f)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The process id keeps simultaneous runs in separate trees.
    root = fsys::temp_directory_path() / ("dir-tree-bench-" + std::to_string(getpid()));
    make_tree();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fsys::remove_all(root);
    return 0;
}
