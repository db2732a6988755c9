// ECHO: turns the echo of batch lines on or off, or prints its text.
#include "arguments.h"
#include "command_table.h"
#include "loop_state.h"
#include "messages.h"
#include "on_off.h"
#include "shell.h"
#include "talmora/crt.h"

on_off_result parse_on_off(const char *text)
{
    if (!text) return on_off_none;
    const char *p = skip_spaces(text);
    if (!*p) return on_off_empty;
    on_off_result result = match_keyword(&p, "ON", 2) ? on_off_on
        : match_keyword(&p, "OFF", 3)                 ? on_off_off
                                                      : on_off_other;
    return result != on_off_other && *p == 0 ? result : on_off_other;
}

int builtin_echo(const char *arguments)
{
    const char *text = arguments;
    bool white_separator = true;
    if (*text) {
        white_separator = is_blank(static_cast<unsigned char>(*text));
        text++;
    }
    switch (parse_on_off(text)) {
    case on_off_on: echo_on = 1; break;
    case on_off_off: echo_on = 0; break;
    case on_off_empty:
        if (!white_separator) {
            crt::fputc('\n', crt::c_stdout);
            break;
        }
        show_message(98, echo_on ? "on" : "off");
        break;
    default:
        crt::fputs(text, crt::c_stdout);
        crt::fputc('\n', crt::c_stdout);
        break;
    }
    return status_done;
}
