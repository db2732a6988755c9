// A scratch drive for the fuzz targets: a fresh host directory mapped to C:
// for the whole run (removed at exit), and helpers to place the input there.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz {

inline std::string &drive_root()
{
    static std::string root;
    return root;
}

inline void remove_drive()
{
    std::string cmd = "rm -rf '" + drive_root() + "'";
    if (std::system(cmd.c_str()) != 0) {}
}

// Maps C: to a new temporary directory; call once, from LLVMFuzzerInitialize.
inline void make_drive()
{
    std::string templ = std::filesystem::temp_directory_path().string() + "/talmora-fuzz-XXXXXX"; // $TMPDIR first
    if (!mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    drive_root() = templ;
    setenv("TALMORA_DRIVES", ("C=" + templ).c_str(), 1);
    std::atexit(remove_drive);
}

// Writes bytes to C:\name on the host side; returns the DOS path.
inline std::string put_file(const char *name, const uint8_t *data, size_t size)
{
    std::string host = drive_root() + "/" + name;
    FILE *f = std::fopen(host.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
        std::perror(host.c_str());
        std::abort();
    }
    return std::string("C:\\") + name;
}

inline bool host_exists(const char *name)
{
    struct stat st;
    return ::stat((drive_root() + "/" + name).c_str(), &st) == 0;
}

inline void host_remove(const char *name) { ::unlink((drive_root() + "/" + name).c_str()); }

// Silences the program's standard output (the C runtime writes DOS handle 1,
// the host's descriptor 1) so the run is not slowed by messages.
inline void quiet_stdout()
{
    if (std::getenv("FUZZ_VERBOSE")) return;
    FILE *null = std::fopen("/dev/null", "w");
    if (null) dup2(fileno(null), 1);
}

} // namespace fuzz
