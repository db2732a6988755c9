// Scratch directories for the package database and gzip tests: a fresh host
// directory per test on drive C:, and the DOS paths the C runtime reaches it by.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "talmora/crt.h"

struct db_scratch {
    std::filesystem::path host;
    std::string dos_dir;   // "C:\...\dbNNNNNN"

    db_scratch()
    {
        // C: is what TALMORA_DRIVES maps it to (a test environment may have
        // set it for the whole process), else the host root.
        std::filesystem::path root = "/";
        if (const char *drives = std::getenv("TALMORA_DRIVES")) {
            std::string d = drives;
            size_t at = d.rfind("C=", 0) == 0 ? 0 : d.find(";C=");
            if (at != std::string::npos) {
                size_t start = d[at] == ';' ? at + 3 : at + 2;
                root = d.substr(start, d.find_first_of(";,", start) - start);
            }
        }
        std::filesystem::path parent = root == "/" ? std::filesystem::path("/tmp") : root;
        static unsigned counter = static_cast<unsigned>(getpid()) * 97;
        do {
            counter = (counter + 1) % 1000000;
            char name[16];
            snprintf(name, sizeof name, "db%06u", counter);
            host = parent / name;
        } while (::mkdir(host.c_str(), 0700) != 0);
        dos_dir = "C:\\" + std::filesystem::relative(host, root).string();
        for (char &c : dos_dir)
            if (c == '/')
                c = '\\';
    }
    ~db_scratch() { std::filesystem::remove_all(host); }

    std::string dos(const std::string &name) const { return dos_dir + "\\" + name; }

    std::string put(const std::string &name, const std::string &bytes) const
    {
        std::ofstream(host / name, std::ios::binary) << bytes;
        return dos(name);
    }

    std::string get(const std::string &name) const
    {
        std::ifstream in(host / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    bool exists(const std::string &name) const { return std::filesystem::exists(host / name); }
};

// What the C runtime printed to standard output while f ran, with the
// console's CR LF line ends as LF.
template <class F>
std::string console_of(F f)
{
    crt::fflush(crt::c_stdout);
    testing::internal::CaptureStdout();
    f();
    crt::fflush(crt::c_stdout);
    std::string out = testing::internal::GetCapturedStdout(), lf;
    for (size_t i = 0; i < out.size(); i++)
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n'))
            lf += out[i];
    return lf;
}
