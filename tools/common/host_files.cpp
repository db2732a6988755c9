// Whole host files for the build tools.
#include "host_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

// Reads a whole file into memory, and replaces one by filling a sibling .tmp file and renaming it,
// removing that file again when a step fails.
bool read_host_file(const std::string &path, std::string &out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

bool replace_host_file(const std::string &path, const std::string &data, int mode)
{
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), std::streamsize(data.size())) || !out.flush()) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    // The stream is closed by now. Setting the mode before the rename lets path get its new bytes
    // and bits together.
    if ((mode >= 0 && chmod(tmp.c_str(), mode_t(mode)) != 0) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}
