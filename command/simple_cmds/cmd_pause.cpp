// BEEP and PAUSE.
#include <cstring>

#include "input_loop.h"
#include "loop_state.h"
#include "messages.h"
#include "shell.h"
#include "simple_commands.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

void shell_beep() { console_printf("\a", nullptr, 0); }

int builtin_beep(const char *)
{
    shell_beep();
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
    // At the end of the input no key will come: the pause just ends.
    if (prompt_hooks.read_key() == 3) ctrl_c_count = uint16_t(ctrl_c_count + 1);
    crt::fputc('\n', crt::c_stdout);
    return status_done;
}
