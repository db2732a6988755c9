// Runs a program as a user would: only the environment a test names, a
// working directory, standard input from a file, a pipe or /dev/null, and
// both outputs captured.
#pragma once
#include <string>
#include <vector>

enum class stdin_kind { file, pipe, nul };

struct program_run {
    std::string program;           // host path
    std::vector<std::string> args; // after the program name
    std::vector<std::string> env;  // NAME=value, the whole environment (a later one wins)
    std::string dir = "/";         // working directory
    std::string input;             // standard input (file or pipe)
    stdin_kind stdin_from = stdin_kind::file;
    bool merge_output = false;    // standard error into out
    bool new_session = false;     // no controlling terminal (setsid)
    int hang_guard_seconds = 300; // a run still going then is killed (code -1)
};

struct program_result {
    int code = -1;        // exit status, -1 when the program did not exit
    std::string out, err; // exact bytes
};

program_result run_program(const program_run &run);

// Runs a /bin/sh command line as it is (the caller's environment, no
// capture): true when it exited with 0. For benchmarks that time a peer.
bool sh_succeeds(const std::string &command);

// The path of a program the build made in bin/.
std::string built_program(const std::string &name);

// The text with CR LF line ends as LF.
std::string lf_only(const std::string &text);
