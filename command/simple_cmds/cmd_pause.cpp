// BEEP and PAUSE.
#include <cstring>

#include "console_keys.h"
#include "loop_state.h"
#include "messages.h"
#include "shell.h"
#include "simple_commands.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

int builtin_beep(const char *)
{
    shell_beep2();
    return status_done;
}

int builtin_pause(const char *arguments)
{
    if (*arguments) {
        crt::fflush(crt::c_stdout);
        uint16_t written = 0;
        dos::write(1, arguments, uint16_t(std::strlen(arguments)), written);
    } else {
        show_message(95);
    }
    crt::fflush(crt::c_stdout);
    // a Ctrl-C is noted; at the end of the input the pause just ends
    read_key();
    crt::fputc('\n', crt::c_stdout);
    return status_done;
}
