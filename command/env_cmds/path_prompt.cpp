// PATH and PROMPT: show or set one variable each.
#include <cstring>
#include <string>

#include "arguments.h"
#include "env_commands.h"
#include "environment.h"
#include "messages.h"
#include "shell.h"

// Shows or changes the two variables in the current environment: setting goes through
// set_variable, whose non-zero result becomes status_failed, and a null value deletes the
// variable.
int builtin_path(const char *arguments)
{
    const char *text = skip_delimiters(arguments);
    // A semicolon anywhere counts as a request to set, so an empty path then deletes PATH instead
    // of showing it.
    if (*text || std::strchr(arguments, ';')) {
        std::string path = text;
        trim_trailing_delimiters(path);
        return set_variable(false, "PATH", path.empty() ? nullptr : path.c_str()) ? status_failed : status_done;
    }
    std::string value;
    if (env_get("PATH", value))
        show_message(140, value.c_str());
    else
        show_message(141);
    return status_done;
}

int builtin_prompt(const char *arguments)
{
    const char *text = arguments;
    if (*text == '=') text = skip_delimiters(text + 1);
    return set_variable(false, "PROMPT", *text ? text : nullptr) ? status_failed : status_done;
}
