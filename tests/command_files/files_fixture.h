// Helpers of the file-command runs: a session of typed lines, host files
// with DOS attributes, and what the drive holds afterwards.
#pragma once
#include <sys/stat.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell_run.h"

// The transcript of lines fed to the prompt (after the banner), and standard error.
struct session_result {
    std::string out, err;
};

inline session_result session(const shell_drive &drive, const std::string &lines,
                              const std::map<std::string, std::string> &env = {}, const std::string &cwd = "")
{
    shell_result r = run_shell(drive, {}, lines, env, cwd);
    return {after_banner(r.out), r.err};
}

inline bool host_exists(const shell_drive &drive, const std::string &path)
{
    std::error_code ec;
    return std::filesystem::exists(drive.root + "/" + path, ec);
}

inline std::string host_read(const shell_drive &drive, const std::string &path)
{
    std::ifstream in(drive.root + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void host_mkdir(const shell_drive &drive, const std::string &path)
{
    std::filesystem::create_directories(drive.root + "/" + path);
}

// Hidden (02h), system (04h) and archive (20h) as the machine keeps them.
inline void host_set_attr(const shell_drive &drive, const std::string &path, uint8_t bits)
{
    uint8_t b = uint8_t(0x80 | (bits & 0x26));
    setxattr((drive.root + "/" + path).c_str(), "user.talmora.attr", &b, 1, 0);
}

inline void host_read_only(const shell_drive &drive, const std::string &path)
{
    chmod((drive.root + "/" + path).c_str(), 0444);
}
