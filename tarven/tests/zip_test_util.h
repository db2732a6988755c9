// Helpers of the zip and install tests: a scratch folder, the real archivers,
// host files read back.
#pragma once
#include <string>
#include <vector>

namespace ziptest {

// A fresh host folder on drive C: (under $TMPDIR when C:
// is the host root), removed at the end.
struct scratch_dir {
    std::string path;
    scratch_dir();
    ~scratch_dir();
    std::string operator/(const std::string &rel) const { return path + "/" + rel; }
};

// The host folder of drive C:: what TALMORA_DRIVES maps it to (a test
// environment may set it for the whole process), else the host root.
std::string c_root();

// The DOS path of a host path below the host folder of drive C:.
std::string dos_path(const std::string &host);

// Console output as captured, its CR LF line ends made LF.
std::string console_text(const std::string &captured);

// Runs a shell command line; true when it exits with 0.
bool run(const std::string &command);

// The host's 7-Zip command (7zz or 7z), or an empty text.
std::string seven_zip();

void write_file(const std::string &host, const std::string &bytes);
std::string read_file(const std::string &host);
bool exists(const std::string &host);

// Bytes 0..n-1 of a repeatable, half-compressible pattern.
std::string pattern(size_t n, unsigned seed = 1);

// Runs a Python program (given as text) with the arguments.
bool python(const std::string &program, const std::vector<std::string> &args = {});

} // namespace ziptest
