// CALL, GOTO and SHIFT.
#include <cstring>

#include "arguments.h"
#include "batch.h"
#include "line_execution.h"
#include "loop_state.h"
#include "message_errors.h"

namespace {

// Implements the built-ins that steer the running batch file. CALL pushes an empty context, parses
// its switches and runs the rest of the line, then removes the context if nothing has used it.
// GOTO and SHIFT only change fields of the innermost batch file's context, which the line reader
// acts on later.
struct call_switches {
    int force_swap = 0;
    int no_swap = 0;
};

int call_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    call_switches &sw = *static_cast<call_switches *>(context);
    switch (letter) {
    case 'S': return set_bool_option(name, mode, value, sw.force_swap, true);
    case 'N': return set_bool_option(name, mode, value, sw.no_swap, true);
    case 'Y': {
        // set_bool_option needs an int reference, so the 16-bit trace_mode goes through a local;
        // after a refused value it is written back with its on or off state unchanged.
        int trace = trace_mode != 0;
        int r = set_bool_option(name, mode, value, trace, true);
        trace_mode = uint16_t(trace);
        return r;
    }
    default: report_invalid_switch(name); return switch_error;
    }
}

// CALL's placeholder when no batch file took it over: the head has no file
// and no stream (a FOR loop started by the CALL stays, its placeholder ends
// when the loop has run).
bool placeholder_unused()
{
    return batch_head && !batch_head->is_for() && batch_head->full_name.empty() && !batch_head->stream;
}

} // namespace

int builtin_call(const char *args)
{
    if (!batch_push()) return status_no_memory;
    call_switches sw;
    const char *p = args;
    int r = scan_leading_switches(&p, call_switch, &sw);
    if (r != switch_done && r != switch_not_mine) {
        if (placeholder_unused()) batch_pop();
        return status_usage;
    }
    // A swap_choice of 2 is left alone throughout. Otherwise the switches apply to this one
    // command and the choice returns to 0 afterwards; with both given, N wins because it is tested
    // last.
    if (swap_choice != 2) {
        if (sw.force_swap) swap_choice = 1;
        if (sw.no_swap) swap_choice = 0;
    }
    p = skip_delimiters(p);
    if (*p) execute_line(p, false);
    if (swap_choice != 2) swap_choice = 0;
    // Tested again because the executed line may have changed the head; an unconditional pop could
    // end a batch file or loop that has yet to run.
    if (placeholder_unused()) batch_pop();
    return status_done;
}

int builtin_goto(const char *args)
{
    // A GOTO inside a loop body abandons the loops first, which also makes the batch file the
    // head, the context that batch_pop below removes.
    batch_end_for_loops();
    batch_context *context = batch_current();
    if (!context) return status_done;
    const char *p = skip_delimiters(args);
    // The colon is optional: "goto :end" and "goto end" both store "end".
    if (*p == ':') p = skip_delimiters(p + 1);
    const char *end = skip_to_word_end(p);
    if (end == p) {
        report_goto_no_label();
        batch_pop();
        return status_usage;
    }
    context->goto_label.assign(p, end);
    context->rewind = 1;
    return status_done;
}

int builtin_shift(const char *args)
{
    // Skipping FOR contexts matters here, because a loop keeps its element number in the same
    // shift field.
    batch_context *context = batch_current();
    if (!context) return status_done;
    const char *p = skip_delimiters(args);
    const char *q = p;
    if (match_keyword(&q, "down", 4)) {
        // The offset stops at 0 going down and at INT16_MAX going up, so it never turns negative
        // or wraps.
        if (context->shift > 0) context->shift--;
    } else if (context->shift < INT16_MAX) {
        context->shift++;
    }
    return status_done;
}
