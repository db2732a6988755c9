/*
 * Puts batch files and host scripts on a scratch drive, runs command lines through /C, and reads
 * results back from the host side, past the shell.
 */
#include "batch_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

std::string crlf(const std::vector<std::string> &lines)
{
    std::string text;
    for (const auto &line : lines) text += line + "\r\n";
    return text;
}

shell_result run_c(const shell_drive &drive, const std::string &line)
{
    std::vector<std::string> args{"/C"};
    std::istringstream words(line);
    // Any run of blanks separates words and quotes do not group, so "C " gives just /C and C.
    for (std::string w; words >> w;) args.push_back(w);
    return run_shell(drive, args);
}

void write_script(const shell_drive &drive, const std::string &path, const std::string &body)
{
    drive.write(path, "#!/bin/sh\n" + body);
    chmod((drive.root + "/" + path).c_str(), 0755);
}

std::string host_file(const shell_drive &drive, const std::string &path)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(drive.root + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
