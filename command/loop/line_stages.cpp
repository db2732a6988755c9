// The plain forms of the line stages: no variables or aliases to expand,
// no redirections, no batch files yet.
#include "line_stages.h"

#include <cstring>

#include "alias_expansion.h"
#include "input_loop.h"
#include "message_errors.h"
#include "shell.h"

int expand_line(const char *line, std::string &out)
{
    size_t n = std::strlen(line);
    if (n > 254) return 1;
    out.assign(line, n);
    return 0;
}

void execute_line(const char *line, bool)
{
    std::string expanded = line;
    expand_aliases(expanded, 256);
    dispatch_command(expanded.c_str());
}

int batch_next_line(std::string &, bool &) { return -1; }
