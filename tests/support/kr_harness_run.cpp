/*
 * Runs the kr_harness binary found beside the running test binary and gathers its exit status,
 * merged output and headless log. Each run writes the key script and an emptied dump file into the
 * scratch folder, passes their paths in the environment, and reads the dump back once the program
 * has ended. The scratch folder belongs to the harness_run object, so files on the default C: last
 * from one run to the next, while keys and dump start afresh.
 */
#include "kr_harness_run.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "program_run.h"

std::string test_bin_dir()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // readlink adds no terminating zero, so the string is built from the returned length; a
    // failure gives an empty string.
    const std::string self(buf, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.find_last_of('/'));
}

std::string test_bin(const std::string &name) { return test_bin_dir() + "/" + name; }

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

harness_result harness_run::run(const std::vector<std::string> &args, const std::string &keys)
{
    const std::string keys_file = dir.host("keys.txt"), dump_file = dir.host("dump.txt");
    // The console's start-up reads and drops one pending key: a wait goes first.
    std::ofstream(keys_file, std::ios::binary | std::ios::trunc) << "wait 1\n" << keys;
    // Opening with trunc and writing nothing empties the dump, so a run that fails early cannot
    // hand back the log of the run before.
    std::ofstream(dump_file, std::ios::binary | std::ios::trunc);
    program_run r;
    r.program = test_bin_dir() + "/kr_harness";
    r.args = args;
    // The folder must exist before the run even when other drives are named, as it is the working
    // directory too.
    dir.mkdirs("c");
    r.env = {"TALMORA_DRIVES=" + (drives.empty() ? "C=" + dir.host("c") : drives), "TALMORA_CONSOLE=headless",
             "TALMORA_KEYS=" + keys_file, "TALMORA_SCREEN_DUMP=" + dump_file, "TALMORA_CLOCK=2024-02-14 10:00:00"};
    r.env.insert(r.env.end(), env.begin(), env.end());
    r.dir = dir.host("c");
    r.stdin_from = stdin_kind::nul;
    r.merge_output = true;
    r.hang_guard_seconds = 60;
    const program_result p = run_program(r);
    return harness_result{p.code, p.out, read_headless_log(dump_file)};
}
