// Runs a probe program the way a user would, under env -i, and returns its output.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "scratch_dir.h"

namespace probe {

// Probes sit beside the test executables, in build/test-bin.
inline std::string bin(const char *name)
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self = n > 0 ? std::string(buf, size_t(n)) : std::string();
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

inline std::string quote(const std::string &s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string temp_dir() { return scratch_base(); }

// A file of the text, in a fresh temporary place; empty on failure.
inline std::string temp_file(const std::string &text)
{
    std::string templ = temp_dir() + "/talmora-io-XXXXXX";
    int fd = mkstemp(templ.data());
    if (fd < 0) return "";
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok ? templ : "";
}

// Runs PROGRAM ARGS... (argv) with only VARS in its environment, in dir; out
// gets what it printed (stdout and stderr), the result is its exit status.
// Standard input holds input; the output goes to a file, as it would to any file.
inline int run(const std::vector<std::string> &vars, const std::vector<std::string> &argv, std::string &out,
               const std::string &dir = "/", const std::string &input = "")
{
    program_run r;
    r.program = argv.at(0);
    r.args.assign(argv.begin() + 1, argv.end());
    r.env = vars;
    r.dir = dir;
    r.input = input;
    r.merge_output = true;
    program_result got = run_program(r);
    out = got.out;
    return got.code;
}

// A scratch drive C: holding the probes as C:\EXEC.EXE, C:\MEM.EXE,
// C:\PSP.EXE and C:\TSR.EXE (links into the build), and a directory SUB.
struct drive : ::testing::Test {
    std::string root;
    void SetUp() override
    {
        root = make_scratch_dir("talmora-probe");
        for (const char *name : {"probe_exec", "probe_mem", "probe_psp", "probe_tsr"}) {
            std::string dos = name + 6;
            for (char &c : dos) c = char(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_EQ(symlink(bin(name).c_str(), (root + "/" + dos + ".EXE").c_str()), 0);
        }
        ASSERT_EQ(mkdir((root + "/SUB").c_str(), 0755), 0);
    }
    void TearDown() override
    {
        if (std::system(("rm -rf " + quote(root)).c_str()) != 0) {}
    }

    // Runs C:\PROGRAM.EXE from the root of C: under env -i with vars.
    int run(const std::string &program, const std::vector<std::string> &words, std::string &out,
            std::vector<std::string> vars = {}, const std::string &input = "")
    {
        bool drives_given = false;
        for (const std::string &v : vars) drives_given |= v.rfind("TALMORA_DRIVES=", 0) == 0;
        if (!drives_given) vars.push_back("TALMORA_DRIVES=C=" + root);
        std::vector<std::string> argv{root + "/" + program};
        argv.insert(argv.end(), words.begin(), words.end());
        return probe::run(vars, argv, out, root, input);
    }
};

} // namespace probe
