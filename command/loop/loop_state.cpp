// The input loop's shared state (declared in loop_state.h).
#include "loop_state.h"

#include "fatal_jump.h"

// The start values are those of an interactive shell outside any batch file: echo on, termination
// allowed, no exit asked for; shell_fatal leaves by throwing, so destructors on the way out still
// run.
uint16_t exit_requested = 0;
uint8_t may_terminate = 1;
uint16_t interactive_line = 0;
uint16_t trace_mode = 0;
uint16_t swap_choice = 2;
uint16_t swap_default = 0;
uint16_t current_help_id = 0;
uint16_t echo_on = 1;
batch_context *batch_head = nullptr;
uint16_t batch_cancel_all = 0;
volatile uint16_t ctrl_c_count = 0;
uint8_t lfnfor_flag = 0;
uint8_t lfn_complete_flag = 0;

[[noreturn]] void shell_fatal(int code) { throw fatal_jump{code}; }
