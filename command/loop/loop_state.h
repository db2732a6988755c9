// State of the input loop shared by the shell's commands (all single instance).
#pragma once
#include <cstdint>

struct batch_context;

extern uint16_t exit_requested;   // set by EXIT; never cleared
extern uint8_t may_terminate;     // 0 for a permanent shell (/P)
extern uint16_t interactive_line; // 1 while the running line was typed at the prompt
extern uint16_t trace_mode;       // single-step depth: lines ask before they run
extern uint16_t swap_choice;      // for the next program: 0 no, 1 yes, 2 not available
extern uint16_t swap_default;
extern uint16_t current_help_id; // help message of the running internal command, 0 outside
extern uint16_t echo_on;
extern batch_context *batch_head;      // innermost batch file, nullptr at the prompt
extern uint16_t batch_cancel_all;      // "all" answered at the Ctrl-Break question
extern volatile uint16_t ctrl_c_count; // counted by the int 23h handler
extern uint8_t lfnfor_flag;            // long names in FOR sets (LFNFOR)
extern uint8_t lfn_complete_flag;      // long names in completion (LFNFOR COMPLETE)

// Ends the shell from anywhere with code 4 (no context store) or 5 (the
// shell's memory broken): start-up and the loop are left, shell_main ends.
[[noreturn]] void shell_fatal(int code);
