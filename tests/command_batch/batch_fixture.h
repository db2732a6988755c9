// Helpers of the batch tests: batch files written with CR LF line ends and
// run through /C, host programs for the batch files to start.
#pragma once
#include <string>
#include <vector>

#include "shell_run.h"

// The lines joined, each ended by CR LF.
std::string crlf(const std::vector<std::string> &lines);

// Runs "/C" with the words of line (one argument each).
shell_result run_c(const shell_drive &drive, const std::string &line);

// Writes an executable "#!/bin/sh" script at path below C: (e.g. "ARGS.COM").
void write_script(const shell_drive &drive, const std::string &path, const std::string &body);

// The bytes of a file below C:.
std::string host_file(const shell_drive &drive, const std::string &path);
