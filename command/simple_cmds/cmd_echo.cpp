// ECHO: turns the echo of batch lines on or off, or prints its text.
#include "arguments.h"
#include "command_table.h"
#include "loop_state.h"
#include "messages.h"
#include "on_off.h"
#include "shell.h"
#include "talmora/crt.h"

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
