// The plain forms of the line stages: no variables or aliases to expand,
// no redirections, no batch files yet.
#include "line_stages.h"

#include <cstring>

#include "input_loop.h"
#include "loop_state.h"
#include "message_errors.h"
#include "shell.h"
#include "talmora/crt.h"
#include "talmora/dos.h"

int expand_line(const char *line, std::string &out)
{
    size_t n = std::strlen(line);
    if (n > 254) return 1;
    out.assign(line, n);
    return 0;
}

// Handles saved for standard input and output go into place when the line ends.
static void restore_standard_handles()
{
    int *saved[] = {&saved_stdin, &saved_stdout};
    for (uint16_t h = 0; h < 2; h++) {
        if (*saved[h] < 0) continue;
        crt::fflush(crt::c_stdout);
        dos::force_dup(uint16_t(*saved[h]), h);
        dos::close(uint16_t(*saved[h]));
        *saved[h] = -1;
    }
}

void execute_line(const char *line, bool)
{
    dispatch_command(line);
    restore_standard_handles();
}

int batch_next_line(std::string &, bool &) { return -1; }
