// Scratch directories for the package database and gzip tests: a fresh host
// directory per test on drive C:, and the DOS paths the C runtime reaches it by.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "talmora/crt.h"
#include "zip_test_util.h"

struct db_scratch {
    std::filesystem::path host;
    std::string dos_dir; // "C:\...\dbNNNNNN"

    db_scratch()
    {
        std::filesystem::path root = ziptest::c_root();
        std::filesystem::path parent = root == "/" ? std::filesystem::temp_directory_path() : root; // $TMPDIR first
        static unsigned counter = static_cast<unsigned>(getpid()) * 97;
        do {
            counter = (counter + 1) % 1000000;
            char name[16];
            snprintf(name, sizeof name, "db%06u", counter);
            host = parent / name;
        } while (::mkdir(host.c_str(), 0700) != 0 && errno == EEXIST);
        dos_dir = ziptest::dos_path(host.string());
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
    return ziptest::console_text(testing::internal::GetCapturedStdout());
}
