// The shell's command lines and batch files: the first line of the input is
// run as a typed line, the rest is C:\FUZZ.BAT, whose lines then run as the
// input loop runs them (FOR taken before expansion, expansion, aliases,
// redirections and pipes, IF, FOR, GOTO, CALL, SHIFT). The scratch drive C:
// is the only drive, standard input is NUL (and there is no terminal: CON is
// NUL too), files made by DOS are never executable, and a line budget ends endless
// GOTO loops and CALL recursion. Checks: no batch level or FOR search is
// left behind, the standard handles come back, no pipe file stays.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "arguments.h"
#include "batch.h"
#include "context_store.h"
#include "environment.h"
#include "fuzz_check.h"
#include "fuzz_drive.h"
#include "line_execution.h"
#include "loop_state.h"
#include "program_exec.h"
#include "talmora/dos.h"
#include "talmora/machine.h"
#include "variable_expansion.h"

namespace {

constexpr int line_budget = 400;
uint16_t saved_handles[3];

// The files every run starts with: plain, hidden, a long name, a directory.
void fresh_drive()
{
    namespace fs = std::filesystem;
    const std::string &root = fuzz::drive_root();
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(root, ec)) fs::remove_all(entry.path(), ec);
    fs::create_directories(root + "/SUB/DEEP", ec);
    for (const char *name : {"A.TXT", "B.DOC", ".hidden", "Long file name.txt", "SUB/C.TXT"})
        fuzz::put_file(name, reinterpret_cast<const uint8_t *>("text\r\n"), 6);
}

int collect_name(void *arg, uint16_t segment, uint32_t offset)
{
    std::string text = env_string_at(segment, offset);
    static_cast<std::vector<std::string> *>(arg)->push_back(text.substr(0, text.find('=')));
    return 0;
}

int collect_alias(void *arg, uint16_t, const char *text)
{
    std::string s = text;
    static_cast<std::vector<std::string> *>(arg)->push_back(s.substr(0, s.find('=')));
    return 0;
}

// The environment, the aliases and the shell's state as at the start.
void fresh_shell()
{
    std::vector<std::string> names;
    env_for_each(env_current(), collect_name, &names);
    for (const auto &name : names) env_set(0, name.c_str(), nullptr);
    env_set(0, "PATH", "C:\\");
    names.clear();
    context_for_each_alias(collect_alias, &names);
    for (const auto &name : names) context_store(tag_alias, name.c_str(), nullptr);
    dos::set_drive(2);
    dos::chdir("C:\\");
    echo_on = 1;
    trace_mode = 0;
    exit_requested = 0;
    ctrl_c_count = 0;
    batch_cancel_all = 0;
    errorlevel = 0;
    lfnfor_flag = 0;
}

// One line as the input loop runs it.
void run_line(const std::string &line)
{
    const char *p = skip_delimiters(line.c_str());
    if (for_intercept(p)) return;
    std::string expanded;
    if (expand_line(p, expanded) || expanded.empty()) return;
    execute_line(expanded.c_str(), true);
}

// Whether DOS handle a (the host descriptor of the same number) and b are one file.
bool same_file(int a, int b)
{
    struct stat x, y;
    return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

bool contains_nocase(const std::string &text, const char *word)
{
    std::string upper = text;
    for (char &c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return upper.find(word) != std::string::npos;
}

bool pipe_file_left()
{
    for (const auto &entry : std::filesystem::directory_iterator(fuzz::drive_root())) {
        std::string name = entry.path().filename().string();
        if (name.size() > 3 && name.compare(0, 3, "CMD") == 0
            && name.find_first_not_of("0123456789abcdef", 3) == std::string::npos)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::make_drive();
    fuzz::quiet_stdout();
    // no controlling terminal: CON falls back to the standard handles and never waits for keys
    if (setsid() < 0) {}
    int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0) std::abort();
    close(null);
    static char arg0[] = "fuzz_shell_batch";
    static char *argv[] = {arg0, nullptr};
    if (machine::start(1, argv) != 0) std::abort();
    may_terminate = 1;
    context_init();
    for (uint16_t k = 0; k < 3; k++)
        if (dos::dup(k, saved_handles[k])) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    size_t end = text.find('\n');
    std::string typed = text.substr(0, end);
    std::string batch = end == std::string::npos ? std::string() : text.substr(end + 1);
    if (typed.size() > 255) typed.resize(255);
    typed.erase(std::remove(typed.begin(), typed.end(), '\0'), typed.end());
    bool names_pipe_files = contains_nocase(text, "CMD");
    bool moves_console = contains_nocase(text, "CTTY");

    fresh_drive();
    fresh_shell();
    fuzz::put_file("FUZZ.BAT", reinterpret_cast<const uint8_t *>(batch.data()), batch.size());
    run_line(typed.empty() ? "FUZZ a b" : typed);
    std::string line;
    bool echo = false;
    for (int n = 0; n < line_budget && batch_read_line(echo, line); n++) run_line(line);
    // the budget is spent: every level ends as at "all" to the Ctrl-Break question
    if (batch_head) {
        batch_cancel_all = 1;
        while (batch_read_line(echo, line)) {}
    }
    FUZZ_CHECK(!batch_head);
    FUZZ_CHECK(batch_cancel_all == 0); // the last level's end clears it

    for (uint16_t k = 0; k < 3; k++) {
        if (!moves_console) FUZZ_CHECK(same_file(k, saved_handles[k]));
        FUZZ_CHECK(dos::force_dup(saved_handles[k], k) == 0);
    }
    if (!names_pipe_files) FUZZ_CHECK(!pipe_file_left());
    return 0;
}
