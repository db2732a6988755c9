// The one place fatal states return to: shell_fatal throws it, shell_main
// catches it, so every buffer on the way is released as the stack unwinds.
#pragma once

struct fatal_jump {
    int code; // 4 no context store, 5 the shell's memory broken
};
