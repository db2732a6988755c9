// The shell's shared state (declared in shell.h).
#include "shell.h"

uint8_t lfn_enabled = 1;
