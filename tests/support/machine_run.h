// A machine of its own for an in-process test binary: a scratch C: (removed
// when the process ends) holding a copy of bin/command as C:\COMMAND.COM,
// and the standard outputs captured around a piece of code.
#pragma once
#include <functional>
#include <string>

// Makes the drive, maps it as C: and starts the machine on it as program
// name; the host directory of C:. Once per process.
std::string start_machine_on_scratch(const std::string &stem, const char *name);

struct captured_output {
    std::string out, err;
};

// What fn wrote to DOS handles 1 and 2, through the host files root/out_name
// and root/err_name (C:\out_name, C:\err_name).
captured_output capture_dos_output(const std::string &root, const std::string &out_name, const std::string &err_name,
                                   const std::function<void()> &fn);
