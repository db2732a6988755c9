// The input loop: a line from the command string, a batch file or the
// console, the "?" prefix, expansion, the echo, then the line runs.
#include "input_loop.h"

#include "arguments.h"
#include "batch.h"
#include "command_table.h"
#include "environment.h"
#include "fatal_jump.h"
#include "line_execution.h"
#include "line_input.h"
#include "line_stages.h"
#include "loop_state.h"
#include "message_errors.h"
#include "shell.h"
#include "shell_startup.h"
#include "talmora/bios.h"
#include "talmora/crt.h"
#include "variable_expansion.h"

namespace {

constexpr unsigned max_typed_line = 256;

void update_lfn_enabled()
{
    std::string value;
    lfn_enabled = !(env_get("LFN", value) && (value[0] == 'N' || value[0] == 'n'));
}

void flush_standard_streams()
{
    crt::fflush(crt::c_stdout);
    crt::fflush(crt::c_stderr);
}

// One pass over a line: the "?" prefix, expansion, the echo, then the line runs.
void run_line(const std::string &line, bool echo)
{
    current_help_id = 0;
    set_switch_help_id(0);
    const char *p = skip_delimiters(line.c_str());
    bool trace = false;
    if (*p == '?') {
        p = skip_delimiters(p + 1);
        if (!*p) {
            builtin_list_commands(p);
            return;
        }
        echo = false;
        trace = true;
    }
    if (for_intercept(p)) return; // FOR bodies keep their %-references until each line is built
    std::string expanded;
    if (expand_line(p, expanded)) {
        report_line_too_long();
        return;
    }
    if (echo) {
        show_prompt();
        crt::fputs(expanded.c_str(), crt::c_stdout);
        crt::fputc('\n', crt::c_stdout);
    }
    if (expanded.empty()) return;
    if (swap_choice != 2) swap_choice = swap_default;
    if (trace) trace_mode++;
    execute_line(expanded.c_str(), true);
    if (trace && trace_mode) trace_mode--;
}

} // namespace

int process_input(bool stop, const char *command)
{
    bool command_pending = command != nullptr;
    for (;;) {
        update_lfn_enabled();
        interactive_line = 0;
        bool echo = false;
        std::string line;
        if (command_pending) {
            line = command;
            command_pending = false;
        } else if (batch_next_line(line, echo) != 0) {
            if (stop || stdin_is_nul()) return 0;
            interactive_line = 1;
            if (echo_on && bios::cursor_column() > 1) crt::fputc('\n', crt::c_stdout);
            if (read_line(line, max_typed_line) < 0) return 0;
            trace_mode = 0;
        }
        run_line(line, echo);
        flush_standard_streams();
        if (may_terminate && exit_requested) return 0;
    }
}

int shell_main()
{
    try {
        if (initialize() == 0) process_input(false, nullptr);
    } catch (const fatal_jump &) {
        // start-up and the loop are left; the shell ends (or halts) below
    }
    flush_standard_streams();
    if (!may_terminate) halt_forever();
    return 0;
}
