// bin/command run as a user would: a fresh scratch C:, env -i with only the
// variables a case names, standard input from a file, both outputs captured.
#pragma once
#include <map>
#include <string>
#include <vector>

struct shell_drive {
    std::string base; // host directory of the run's side files
    std::string root; // host directory of C:

    shell_drive();
    ~shell_drive();
    shell_drive(const shell_drive &) = delete;
    shell_drive &operator=(const shell_drive &) = delete;

    void write(const std::string &path, const std::string &content) const;
};

struct shell_result {
    int code = -1;        // exit status, -1 when the shell did not exit
    std::string out, err; // exact bytes (CR LF line ends)
};

// Runs bin/command with args in C:\ (or the directory below C: given as
// cwd), input as its standard input, TALMORA_DRIVES for the drive plus env
// (a TALMORA_DRIVES there replaces the drive's).
shell_result run_shell(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input = "",
                       const std::map<std::string, std::string> &env = {}, const std::string &cwd = "");

// The same with another build of the shell (a language build, say) as the program.
shell_result run_shell_program(const std::string &program, const shell_drive &drive,
                               const std::vector<std::string> &args, const std::string &input = "");

// Standard input from /dev/null (the NUL device) instead of a file.
shell_result run_shell_nul_input(const shell_drive &drive, const std::vector<std::string> &args);

// Standard input from a pipe that the test writes and then closes.
shell_result run_shell_piped(const shell_drive &drive, const std::vector<std::string> &args, const std::string &input);

// "/C" and the blank-separated words of line, one argument each (the shell
// joins them with blanks into its tail).
std::vector<std::string> c_args(const std::string &line);

// The output after the version banner ("\r\nVeskard version ...\r\n").
std::string after_banner(const std::string &out);
