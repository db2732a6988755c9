// The "?" command: the internal commands and the features of this shell.
#include <cstring>

#include "command_table.h"
#include "loop_state.h"
#include "messages.h"
#include "shell.h"
#include "talmora/crt.h"

// Prints a heading, the table's names in rows of eight, then the feature messages, one of which
// depends on the swap settings.
int builtin_list_commands(const char *)
{
    show_message(152);
    int column = 0;
    for (const command_entry *e = command_table; e->name; e++) {
        // The eighth name ends its row and resets the count, so a nonzero column after the loop
        // means an open row: ten names leave 2.
        if (++column == 8) {
            crt::printf("%s\n", e->name);
            column = 0;
        } else {
            crt::printf("%-10s", e->name);
        }
    }
    if (column) crt::fputc('\n', crt::c_stdout);
    show_message(153);
    static const unsigned features[] = {154, 155, 156, 157, 160, 161, 163};
    for (unsigned id : features) show_message(id);
    if (swap_choice != 2 && swap_default == 1) show_message(164);
    for (unsigned id : {165u, 166u, 167u}) show_message(id);
    crt::fputc('\n', crt::c_stdout);
    return status_done;
}
