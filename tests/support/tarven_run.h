// A scratch drive C: in a fresh host directory, and bin/tarven run on it
// under a clean environment.
#pragma once
#include <map>
#include <string>
#include <vector>

struct scratch_drive {
    std::string base; // host directory holding the drive and the run's side files
    std::string root; // host directory of C:

    scratch_drive(); // C:\TALM\BIN and C:\TEMP exist
    ~scratch_drive();
    scratch_drive(const scratch_drive &) = delete;
    scratch_drive &operator=(const scratch_drive &) = delete;

    // Writes a file below C: (path with '/', directories made as needed).
    void write(const std::string &path, const std::string &content) const;
    bool exists(const std::string &path) const;
};

struct run_result {
    int code;        // exit status, or -1 when the program did not exit
    std::string out; // standard output, line ends as LF
    std::string err; // standard error
};

// Runs bin/tarven with args. The environment holds only TALMORA_DRIVES for
// the drive, DOSDIR=C:\TALM, TEMP=C:\TEMP and env; an empty value in env
// removes the variable. Starts in C:\.
run_result run_tarven(const scratch_drive &drive, const std::vector<std::string> &args,
                      const std::map<std::string, std::string> &env = {});

// As run_tarven, with input as its standard input (then its end of file).
run_result run_tarven_input(const scratch_drive &drive, const std::vector<std::string> &args, const std::string &input,
                            const std::map<std::string, std::string> &env = {});
