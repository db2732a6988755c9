// One 1 GiB file copied by `command /C COPY` (60 KB DOS blocks through the
// machine) and by cp(1), side by side on the same scratch directory; the
// ratio of the two times is COPY's cost over the host's own copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "scratch_dir.h"

namespace fsys = std::filesystem;

namespace {

// Drive C: for the shell and the working directory of both programs.
fsys::path root;
// 1,073,741,824 bytes, a whole number of the 1 MiB blocks make_source writes (1,024 of them). The
// size check in BM_command_copy relies on an exact fit.
constexpr size_t file_size = size_t(1) << 30;

void make_source()
{
    std::ofstream out(root / "BIG.BIN", std::ios::binary);
    std::vector<char> block(1 << 20);
    // The first term repeats every 256 bytes; the second shifts it by one every 4,093, so the
    // block is not one short repeating pattern. Byte 256 is 0 like byte 0, but byte 4,096 is 1.
    for (size_t i = 0; i < block.size(); ++i) block[i] = char(i * 31 + i / 4093);
    for (size_t done = 0; done < file_size; done += block.size())
        out.write(block.data(), std::streamsize(block.size()));
}

int run(const std::vector<std::string> &args, const std::vector<std::string> &env)
{
    pid_t pid = fork();
    if (pid == 0) {
        // Both command lines name their files relative to this directory.
        if (chdir(root.c_str()) != 0) _exit(126);
        std::vector<char *> argv, envp;
        for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string &e : env) envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        // execve returns only on failure, so 127 means the program did not start, while 126 marks
        // a failed chdir. The pointers stay valid because args and env outlive the call.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A missing file is not an error for fsys::remove, so the first pass needs no special case.
void remove_copy() { fsys::remove(root / "OUT.BIN"); }

void BM_command_copy(benchmark::State &state)
{
    const std::vector<std::string> args = {std::string(TALMORA_BIN_DIR) + "/command", "/C", "COPY", "BIG.BIN",
                                           "OUT.BIN"};
    const std::vector<std::string> env = {"TALMORA_DRIVES=C=" + root.string()};
    for (auto _ : state) {
        // Deleting a 1 GiB file takes time of its own, so it is kept off the clock. Every pass
        // then creates its target instead of overwriting one.
        state.PauseTiming();
        remove_copy();
        state.ResumeTiming();
        if (run(args, env) != 0) state.SkipWithError("COPY failed");
    }
    // Runs after the loop and therefore checks the copy left by the last pass.
    if (fsys::file_size(root / "OUT.BIN") != file_size) state.SkipWithError("copy has the wrong size");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file_size));
}

void BM_host_cp(benchmark::State &state)
{
    const std::vector<std::string> args = {"/bin/cp", "BIG.BIN", "OUT.BIN"};
    for (auto _ : state) {
        state.PauseTiming();
        remove_copy();
        state.ResumeTiming();
        if (run(args, {}) != 0) state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file_size));
}

// Real time is needed because the copying happens in a child process, which the parent's CPU time
// does not include.
BENCHMARK(BM_command_copy)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_host_cp)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = make_scratch_dir("copy-bench");
    make_source();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fsys::remove_all(root);
    return 0;
}
