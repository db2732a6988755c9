// Helpers of the zip and install tests.
#include "zip_test_util.h"

#include "scratch_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace ziptest {

namespace fsys = std::filesystem;

std::string c_root()
{
    std::string root = "/";
    if (const char *drives = std::getenv("TALMORA_DRIVES")) {
        std::string d = drives;
        // Accepts "C=" only at the start or right after a ';'. For "D=/x;C=/srv/c,ro" the match is
        // at 4, the folder starts at 7 and the result is "/srv/c".
        size_t at = d.rfind("C=", 0) == 0 ? 0 : d.find(";C=");
        if (at != std::string::npos) {
            size_t start = d[at] == ';' ? at + 3 : at + 2;
            root = d.substr(start, d.find_first_of(";,", start) - start);
        }
    }
    return root;
}

scratch_dir::scratch_dir()
{
    std::string root = c_root();
    // With a mapped drive the folder must lie below that root, or dos_path could not name it on
    // C:.
    path = make_scratch_dir("tarven-zip", root == "/" ? "" : root);
}

scratch_dir::~scratch_dir()
{
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) fsys::remove_all(path, ec);
}

std::string dos_path(const std::string &host)
{
    // With the root /srv/c, the host path /srv/c/t/a.zip becomes C:\t\a.zip.
    std::string p = "C:\\" + fsys::relative(host, c_root()).string();
    for (char &c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string console_text(const std::string &captured)
{
    std::string out;
    // Drops a CR only when an LF follows. A lone CR, as progress lines use, stays in the text.
    for (size_t i = 0; i < captured.size(); i++)
        if (!(captured[i] == '\r' && i + 1 < captured.size() && captured[i + 1] == '\n')) out += captured[i];
    return out;
}

bool run(const std::string &command) { return std::system(command.c_str()) == 0; }

std::string seven_zip()
{
    for (const char *name : {"7zz", "7z"})
        if (run(std::string("command -v ") + name + " >/dev/null 2>&1")) return name;
    return "";
}

void write_file(const std::string &host, const std::string &bytes)
{
    // Creates missing parent folders, so tests can write "src/bin/foo.exe" in one step.
    fsys::create_directories(fsys::path(host).parent_path());
    std::ofstream(host, std::ios::binary) << bytes;
}

std::string read_file(const std::string &host)
{
    std::ifstream in(host, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string &host) { return fsys::exists(host); }

std::string pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        // Blocks of 64 bytes alternate between pseudo-random bytes and running letters. The same
        // seed always gives the same text.
        s[i] = (i / 64) % 2 ? char('a' + (i % 26)) : char(x >> 24);
    }
    return s;
}

bool python(const std::string &program, const std::vector<std::string> &args)
{
    // The script's folder must live until run returns. Arguments are put in single quotes and so
    // must not contain one.
    scratch_dir d;
    write_file(d / "p.py", program);
    std::string cmd = "python3 '" + (d / "p.py") + "'";
    for (const auto &a : args) cmd += " '" + a + "'";
    return run(cmd);
}

} // namespace ziptest
