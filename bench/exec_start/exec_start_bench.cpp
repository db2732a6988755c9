// What starting a program costs. bin/command reads 1,000 command lines
// from a file, each starting one program through EXEC (batch files will run
// the same loop once they exist); a POSIX shell script starts the same
// program 1,000 times. The programs: /bin/true copied to the drive as
// TRUE.COM (the cost of EXEC itself), and the package manager's help
// (TARVEN without arguments), one of our programs on an inherited machine.
// REM lines give the shell's own cost of a line, to take off.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace fsys = std::filesystem;

namespace {

constexpr int programs_per_run = 1000;

struct drive {
    fsys::path base, c;
    drive()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/exec-start-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        base = tmpl;
        c = base / "c";
        fsys::create_directories(c / "TALM" / "BIN");
        fsys::copy_file("/bin/true", c / "TRUE.COM");
        fsys::create_symlink(fsys::path(TALMORA_BIN_DIR) / "tarven", c / "TARVEN.EXE");
        std::ofstream(c / "TALM" / "BIN" / "TARVEN.CFG") << "# no repository\r\n";
        for (const char *program : {"TRUE", "TARVEN", "REM"}) {
            std::ofstream lines(base / (std::string(program) + ".txt"), std::ios::binary);
            for (int i = 0; i < programs_per_run; i++) lines << program << "\n";
        }
    }
    ~drive()
    {
        std::error_code ec;
        fsys::remove_all(base, ec);
    }
};

drive &the_drive()
{
    static drive d;
    return d;
}

// Runs argv in C: with the machine's settings, standard input from a file
// (or /dev/null) and both outputs to /dev/null; the exit status.
int run(const std::vector<std::string> &args, const fsys::path &input)
{
    drive &d = the_drive();
    std::vector<std::string> envs = {"TALMORA_DRIVES=C=" + d.c.string(), "DOSDIR=C:\\TALM", "TEMP=C:\\",
                                     "PATH=/usr/bin:/bin"};
    std::vector<char *> argv, envp;
    std::vector<std::string> a = args;
    for (std::string &s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string &s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        dup2(in, 0);
        dup2(null, 1);
        dup2(null, 2);
        if (chdir(d.c.c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void per_program(benchmark::State &state)
{
    state.counters["per_program"] = benchmark::Counter(
        programs_per_run, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 1,000 command lines fed to bin/command.
void BM_command_lines(benchmark::State &state, const char *program)
{
    fsys::path lines = the_drive().base / (std::string(program) + ".txt");
    for (auto _ : state)
        if (run({std::string(TALMORA_BIN_DIR) + "/command"}, lines) != 0) state.SkipWithError("the shell failed");
    per_program(state);
}

// A POSIX shell script starting the same program 1,000 times.
void BM_posix_script(benchmark::State &state, const char *program)
{
    std::string script = std::string("i=0; while [ $i -lt ") + std::to_string(programs_per_run) + " ]; do ./" + program
        + " >/dev/null; i=$((i+1)); done";
    for (auto _ : state)
        if (run({"/bin/sh", "-c", script}, "") != 0) state.SkipWithError("the script failed");
    per_program(state);
}

// The shell's own cost of a line, no program started.
BENCHMARK_CAPTURE(BM_command_lines, rem, "REM")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_command_lines, true, "TRUE")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_posix_script, true, "TRUE.COM")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_command_lines, tarven_help, "TARVEN")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_posix_script, tarven_help, "TARVEN.EXE")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
