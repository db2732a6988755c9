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

// Takes name as the shell's location: 0, or 1 cannot be opened, 2 a device,
// 3 no strings resource of version 3, 4 a bad name; reported when report is set.
int set_comspec(bool report, const char *name);
int check_shell_file(const char *name);

// During start-up the stored location; afterwards COMSPEC, or the stored
// location when COMSPEC is not set.
std::string shell_location();

// At the end of the shell: the strings block is given back.
void exit_handler();

// The shell's int 23h handler: counts the Ctrl-C, and the interrupted work goes on.
void count_ctrl_c(dos::regs &r);
