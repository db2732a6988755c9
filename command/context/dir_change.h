// Changing drive and directory as CDD does, for PUSHD and POPD.
#pragma once
#include <string>

// Runs CDD (through the command table) on the arguments: its result.
int change_drive_and_dir(const char *arguments);
// The same for one directory name, quoted so that blanks in it stay.
int change_to_directory(const std::string &dir);
