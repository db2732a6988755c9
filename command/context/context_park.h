// Putting the context store aside while an external program runs, so that
// its DOS block is free for the program.
#pragma once

// Copies the block into the shell's own memory and frees it.
void context_park();
// Allocates a block of the same size (fatal when that fails) and copies the
// contents back.
void context_unpark();
