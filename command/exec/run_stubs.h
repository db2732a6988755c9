// The handlers the shell's vectors lead to while a program runs.
#pragma once
#include "talmora/dos.h"

// Ctrl-Break while a program runs: carry set, so DOS ends the program.
void program_break_stub(dos::regs &r);
// int 2Eh of a permanent shell: every request answers "not done".
void int2e_stub(dos::regs &r);
