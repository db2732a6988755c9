// A package zip for end-to-end runs of bin/tarven from the shell.
#pragma once
#include <string>

#include "shell_run.h"

// Lays out C:\TALM\BIN\TARVEN.EXE (the built package manager) with a
// configuration of no repositories, C:\TEMP, and C:\PKGS\<NAME>.ZIP holding
// appinfo\<name>.lsm, bin\<name>.exe (a script printing "<name>:<count>:<arguments>")
// and its launcher links\<link>.bat. False when the zip could not be made.
bool put_launcher_package(const shell_drive &drive, const std::string &name, const std::string &link);
