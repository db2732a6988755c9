// DATE and TIME: show the machine's date or time, set it from the
// arguments, or ask for a new one until the answer is valid or empty.
#include "arguments.h"
#include "command_table.h"
#include "country_formats.h"
#include "date_time_parse.h"
#include "input_loop.h"
#include "line_input.h"
#include "message_errors.h"
#include "messages.h"
#include "shell.h"
#include "system_clock.h"
#include "talmora/crt.h"

namespace {

constexpr unsigned answer_max = 39;

// /D and /T both turn the question off.
int no_prompt_switch(const char *name, char letter, int mode, const char *value, void *context)
{
    int &no_prompt = *static_cast<int *>(context);
    if (letter == 'D' || letter == 'T') return set_bool_option(name, mode, value, no_prompt, true);
    report_invalid_switch(name);
    return switch_error;
}

int date_set_from_text(const char *text)
{
    date_record d = {};
    int r = parse_date(text, nls_ensure().date_order, d);
    if (r != parse_ok) return r;
    // DOS is asked twice, as the shell always has: the first call may fall
    // on a midnight that the second one corrects.
    set_system_date(d);
    return set_system_date(d) ? parse_invalid : parse_ok;
}

int time_set_from_text(const char *text)
{
    time_record t = {};
    int r = parse_time(text, t);
    if (r != parse_ok) return r;
    return set_system_time(t) ? parse_invalid : parse_ok;
}

// What DATE and TIME differ in; a parse result of 9 changes nothing.
struct clock_command {
    unsigned show_id, error_id;
    std::string (*now_text)();
    int (*set_from_text)(const char *text);
    void (*ask)();
};

void ask_date()
{
    const country_info &c = nls_ensure();
    unsigned order = c.date_order <= 2 ? c.date_order : 0;
    show_message(106 + order, c.date_separator, c.date_separator);
}

void ask_time() { show_message(112); }

int run_clock_command(const clock_command &cmd, const char *arguments)
{
    int no_prompt = 0;
    nls_ensure();
    const char *p = arguments;
    int r = scan_leading_switches(&p, no_prompt_switch, &no_prompt);
    if (r != switch_done && r != switch_not_mine) return status_usage;
    p = skip_delimiters(p);
    if (!*p) {
        show_message(cmd.show_id, cmd.now_text());
    } else {
        int result = cmd.set_from_text(p);
        if (result == parse_ok || result == parse_empty) return status_done;
        show_error(cmd.error_id);
    }
    for (;;) {
        if (no_prompt) return status_done;
        cmd.ask();
        std::string line;
        int got = read_input_line(line, answer_max);
        if (check_ctrl_break(break_check_command)) return status_usage;
        if (got < 0) return status_done; // the end of input answers nothing
        int result = cmd.set_from_text(line.c_str());
        if (result == parse_ok || result == parse_empty) return status_done;
        show_error(cmd.error_id);
    }
}

} // namespace

int builtin_date(const char *arguments)
{
    static const clock_command date_cmd = {
        105, 50, date_text, date_set_from_text, ask_date,
    };
    return run_clock_command(date_cmd, arguments);
}

int builtin_time(const char *arguments)
{
    static const clock_command time_cmd = {
        109, 51, time_text, time_set_from_text, ask_time,
    };
    return run_clock_command(time_cmd, arguments);
}
