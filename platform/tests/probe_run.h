// Runs a probe program the way a user would, under env -i, and returns its output.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace probe {

// Probes sit beside the test executables, in build/test-bin.
inline std::string bin(const char *name) {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string self = n > 0 ? std::string(buf, size_t(n)) : std::string();
    return self.substr(0, self.find_last_of('/') + 1) + name;
}

inline std::string quote(const std::string &s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs "env -i VARS... PROGRAM ARGS..." in dir; out gets stdout, the result is the exit status.
inline int run(const std::vector<std::string> &vars, const std::vector<std::string> &argv, std::string &out,
               const std::string &dir = "/") {
    std::string cmd = "cd " + quote(dir) + " && env -i";
    for (const std::string &v : vars)
        cmd += " " + quote(v);
    for (const std::string &a : argv)
        cmd += " " + quote(a);
    cmd += " 2>&1";
    out.clear();
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    return pclose(p);
}

}  // namespace probe
