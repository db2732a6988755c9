// Copies of the store's texts into the shell's own memory. The copy is the
// one step of taking an entry that can run out of memory; tests replace it
// to see what the callers do then.
#pragma once
#include <string>

// false when there was no memory for the copy (out is unchanged then).
extern bool (*context_near_copy)(std::string &out, const char *text);
