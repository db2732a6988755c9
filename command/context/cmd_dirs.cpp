// DIRS, PUSHD and POPD: the directory stack.
#include <string>

#include "arguments.h"
#include "context_commands.h"
#include "context_store.h"
#include "dir_change.h"
#include "message_errors.h"
#include "path_reports.h"
#include "shell.h"

int builtin_dirs(const char *)
{
    context_list(tag_dir_stack, 121);
    return status_done;
}

int builtin_pushd(const char *arguments)
{
    std::string here = drive_dir_or_report(0);
    if (here.empty()) return status_usage;
    if (context_push(tag_dir_stack, here.c_str()) != context_ok) return status_usage;
    const char *p = skip_delimiters(arguments);
    if (!*p) return status_done;
    return change_drive_and_dir(p);
}

int builtin_popd(const char *arguments)
{
    const char *p = skip_delimiters(arguments);
    if (*p == '*') {
        context_clear_tag(tag_dir_stack);
        return status_done;
    }
    std::string dir;
    int r = context_pop(tag_dir_stack, dir);
    if (r < 0) return status_no_memory; // message 17 shown, the stack kept
    if (r == 0) {
        show_message(121);
        context_clear_tag(tag_dir_stack);
        return status_done;
    }
    return change_to_directory(dir);
}
