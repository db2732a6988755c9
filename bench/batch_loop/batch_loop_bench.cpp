// 10,000 passes of a GOTO loop with a SET and an IF in each, as a batch file
// run by bin/command and as the same loop in the host's POSIX shell (/bin/sh):
// four unary digits counted up, the first one on every pass. The batch
// interpreter re-opens its file for every line and GOTO scans from the top,
// so the figure is the cost of that per line against a shell that holds its
// script in memory. Compare the two times: the ratio is the interpreter's.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fsys = std::filesystem;

namespace {

fsys::path root; // drive C:

const char *const batch_loop = "@ECHO OFF\r\n"
                               "SET A=\r\n"
                               ":loop\r\n"
                               "SET A=%A%x\r\n"
                               "IF NOT %A%==xxxxxxxxxx GOTO loop\r\n"
                               "SET A=\r\n"
                               "SET B=%B%x\r\n"
                               "IF NOT %B%==xxxxxxxxxx GOTO loop\r\n"
                               "SET B=\r\n"
                               "SET C=%C%x\r\n"
                               "IF NOT %C%==xxxxxxxxxx GOTO loop\r\n"
                               "SET C=\r\n"
                               "SET D=%D%x\r\n"
                               "IF NOT %D%==xxxxxxxxxx GOTO loop\r\n"
                               "ECHO done %D%\r\n";

const char *const shell_loop = "a=; b=; c=; d=\n"
                               "while :; do\n"
                               "  a=\"${a}x\"; if [ \"$a\" != xxxxxxxxxx ]; then continue; fi\n"
                               "  a=; b=\"${b}x\"; if [ \"$b\" != xxxxxxxxxx ]; then continue; fi\n"
                               "  b=; c=\"${c}x\"; if [ \"$c\" != xxxxxxxxxx ]; then continue; fi\n"
                               "  c=; d=\"${d}x\"; if [ \"$d\" != xxxxxxxxxx ]; then continue; fi\n"
                               "  break\n"
                               "done\n"
                               "echo done $d\n";

// Runs the program with its arguments and environment, output to out.txt;
// aborts unless it printed the loop's last line.
void run(const std::vector<std::string> &args, const std::vector<std::string> &env, const std::string &expected)
{
    std::string out = (root / "out.txt").string();
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        if (!freopen(out.c_str(), "wb", stdout) || !freopen("/dev/null", "rb", stdin)) _exit(127);
        std::vector<char *> argv, envp;
        for (const auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto &e : env) envp.push_back(const_cast<char *>(e.c_str()));
        envp.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.find(expected) == std::string::npos) std::abort();
}

void BM_batch_goto_loop(benchmark::State &state)
{
    std::vector<std::string> args{TALMORA_BIN_DIR "/command", "/C", "LOOP"};
    std::vector<std::string> env{"TALMORA_DRIVES=C=" + root.string()};
    for (auto _ : state) run(args, env, "done xxxxxxxxxx\r\n");
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_batch_goto_loop)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_posix_shell_loop(benchmark::State &state)
{
    std::vector<std::string> args{"/bin/sh", (root / "loop.sh").string()};
    for (auto _ : state) run(args, {}, "done xxxxxxxxxx\n");
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_posix_shell_loop)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    root = fsys::temp_directory_path() / ("batch-loop-bench-" + std::to_string(getpid()));
    fsys::create_directories(root);
    std::ofstream(root / "LOOP.BAT", std::ios::binary) << batch_loop;
    std::ofstream(root / "loop.sh", std::ios::binary) << shell_loop;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fsys::remove_all(root);
    return 0;
}
