// Start-up of the shell: the shell's own switches and words, its location
// (the file that holds its strings, also COMSPEC), then the command string.
#pragma once
#include <string>

#include "talmora/dos.h"

// 0 to enter the input loop, 7 to end the shell (after /C, or after usage
// in a shell that may end), 1 when no valid shell location can be had.
int initialize();

// The shell's switch handler; 6 when /C or /K was met.
int shell_switch(const char *name, char letter, int mode, const char *value, void *context);

// What set_comspec and check_shell_file found of a shell location.
enum shell_file_check : int {
    shell_file_ok = 0,
    shell_file_cannot_open = 1,
    shell_file_is_device = 2,
    shell_file_no_strings = 3, // no strings resource of version 3
    shell_file_bad_name = 4,
};

// Takes name as the shell's location, the failure reported when report is set.
shell_file_check set_comspec(bool report, const char *name);
shell_file_check check_shell_file(const char *name);

// During start-up the stored location; afterwards COMSPEC, or the stored
// location when COMSPEC is not set.
std::string shell_location();

// At the end of the shell: the strings block is given back, the PSP's
// parent and terminate address are put back as they were at start, and the
// swap block in XMS is freed.
void exit_handler();
// exit_handler, then the process ends with exit code 0.
[[noreturn]] void shell_terminate();
