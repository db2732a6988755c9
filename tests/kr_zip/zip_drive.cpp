// The scratch drive of the zip tests and its runs.
#include "zip_drive.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string test_bin(const char *name)
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self(buf, n > 0 ? size_t(n) : 0);
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

std::string quoted(const std::string &s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

int exit_status(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : -1; }

} // namespace

int harness_run::asked(const std::string &question) const
{
    int n = 0;
    for (size_t at = err.find("ASK " + question); at != std::string::npos; at = err.find("ASK " + question, at + 1))
        n++;
    return n;
}

harness_run zip_drive::harness(const std::vector<std::string> &args, const std::string &env) const
{
    std::string command = "cd " + quoted(root) + " && env TZ=UTC TALMORA_DRIVES=C=" + quoted(root) + " " + env + " "
        + quoted(test_bin("kr_harness"));
    for (const std::string &a : args) command += " " + quoted(a);
    const std::string out = scratch.host("out"), err = scratch.host("err");
    command += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
    harness_run r;
    r.status = exit_status(std::system(command.c_str()));
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

int zip_drive::sh(const std::string &command, std::string *out) const
{
    const std::string file = scratch.host("sh-out");
    const int st = std::system(("cd " + quoted(root) + " && (" + command + ") >" + quoted(file) + " 2>&1").c_str());
    if (out) *out = read_file(file);
    return exit_status(st);
}

std::string zip_drive::sh_out(const std::string &command) const
{
    std::string out;
    sh(command, &out);
    return out;
}

int zip_drive::python(const std::string &program, std::string *out) const
{
    scratch.put("program.py", program);
    return sh("python3 " + quoted(scratch.host("program.py")), out);
}

std::set<std::string> split_lines(const std::string &text)
{
    std::set<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.insert(line);
    }
    return lines;
}

std::set<std::string> zip_drive::lines(const std::string &command) const { return split_lines(sh_out(command)); }

std::set<std::string> with_directories(const std::set<std::string> &names)
{
    std::set<std::string> all;
    for (const std::string &n : names) {
        all.insert(n);
        for (size_t at = n.find('/'); at != std::string::npos && at + 1 < n.size(); at = n.find('/', at + 1))
            all.insert(n.substr(0, at + 1));
    }
    return all;
}

std::string zip_helper(const std::string &name) { return std::string(TALMORA_SOURCE_DIR) + "/tests/kr_zip/" + name; }
