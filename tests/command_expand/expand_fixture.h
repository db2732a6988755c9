// Helpers of the expansion tests: host programs as pipe stages, the
// directory listing of a drive, the words of a /C line.
#pragma once
#include <string>
#include <vector>

#include "shell_run.h"

// Writes an executable "#!/bin/sh" script at path below C: (e.g. "UPCASE.COM").
void write_script(const shell_drive &drive, const std::string &path, const std::string &body);

// The stage programs: UPCASE (upper-cases), MARK (puts '>' before each
// line), WHERE (prints the host file behind its standard input, then
// copies it), FAIL3 (ends with exit code 3), TWOLINES (prints two lines).
void write_stage_programs(const shell_drive &drive);

// Every file and directory below dir (host path), relative, sorted.
std::vector<std::string> tree_of(const std::string &dir);

// The host directory as the stage programs see it (links resolved).
std::string resolved(const std::string &dir);
