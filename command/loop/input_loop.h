// The shell's read-expand-execute loop, the dispatcher and the console
// helpers that long-running commands use.
#pragma once
#include <cstddef>
#include <string>

#include "message_format.h"

// Start-up, then the loop; a permanent shell halts instead of returning. 0.
int shell_main();

// Runs command (nullptr for none) first, then lines from batch files and,
// unless stop is set, from the console: 0, or 1 when no line buffer can be had.
int process_input(bool stop, const char *command);

// Runs one expanded line without redirections.
void dispatch_command(const char *line);

// Offers name and line to resident installable-command handlers (int 2Fh
// AE00h/AE01h): 0 not taken, 1 executed by a handler, 2 name or line
// changed. A handler that broke the buffer ends the shell (fatal 5).
int installable_command_check(std::string &name, std::string &line);

// Where check_ctrl_break is asked from.
enum break_check_mode : int {
    break_check_command = 0,    // an internal command
    break_check_batch_line = 1, // the batch interpreter before a line: asks the question
    break_check_batch_end = 2,  // the last batch context ends: clears the cancel
    break_check_for = 5,        // a FOR iteration
};

// 1 when the running work must stop.
int check_ctrl_break(break_check_mode mode);

// Formats a message text into at most 511 bytes (the console buffer less
// its NUL) and writes it to the device CON, which is never redirected.
std::string console_text(const std::string &format, const msg_arg *args, size_t count);
void console_printf(const std::string &format, const msg_arg *args, size_t count);

// The prompt: PROMPT's value through prompt_print, or "$P$G".
void show_prompt();
void prompt_print(const char *template_text);

// A permanent shell that cannot go on: message 177 and the machine halts.
[[noreturn]] void halt_forever();
