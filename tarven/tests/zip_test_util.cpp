// Helpers of the zip and install tests.
#include "zip_test_util.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace ziptest {

namespace fsys = std::filesystem;

scratch_dir::scratch_dir()
{
    std::string tmpl = (fsys::temp_directory_path() / "tarven-zip-XXXXXX").string();
    char *made = mkdtemp(tmpl.data());
    path = made ? made : "";
}

scratch_dir::~scratch_dir()
{
    std::error_code ec;
    if (!path.empty())
        fsys::remove_all(path, ec);
}

std::string dos_path(const std::string &host)
{
    std::string p = "C:" + host;
    for (char &c : p)
        if (c == '/')
            c = '\\';
    return p;
}

bool run(const std::string &command)
{
    return std::system(command.c_str()) == 0;
}

std::string seven_zip()
{
    for (const char *name : {"7zz", "7z"})
        if (run(std::string("command -v ") + name + " >/dev/null 2>&1"))
            return name;
    return "";
}

void write_file(const std::string &host, const std::string &bytes)
{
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

bool exists(const std::string &host)
{
    return fsys::exists(host);
}

std::string pattern(size_t n, unsigned seed)
{
    std::string s(n, '\0');
    unsigned x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        s[i] = (i / 64) % 2 ? char('a' + (i % 26)) : char(x >> 24);
    }
    return s;
}

bool python(const std::string &program, const std::vector<std::string> &args)
{
    scratch_dir d;
    write_file(d / "p.py", program);
    std::string cmd = "python3 '" + (d / "p.py") + "'";
    for (const auto &a : args)
        cmd += " '" + a + "'";
    return run(cmd);
}

}  // namespace ziptest
