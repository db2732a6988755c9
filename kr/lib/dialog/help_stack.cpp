// The routine F1 calls in dialogs, with a stack of ten for nested dialogs
// that bring their own. The stack refuses a tenth push and a pop at depth 0
// rather than touch memory beside its entries.
#include "dialog.h"

item_procedure help_handler = nullptr;
unsigned help_depth = 0;

namespace {
item_procedure help_stack[help_stack_entries];
}

void set_help_handler(item_procedure routine)
{
    help_handler = routine;
    help_stack[0] = routine;
}

int push_help_handler(item_procedure routine)
{
    if (help_depth + 1 >= help_stack_entries) return 0;
    help_stack[++help_depth] = routine;
    help_handler = routine;
    return 1;
}

int pop_help_handler()
{
    if (help_depth == 0) return 0;
    help_handler = help_stack[--help_depth];
    return 1;
}
