// The batch interpreter's entry for program execution.
#pragma once
#include <string>

// Starts the batch file found (its full name), as typed, with the command
// tail: 0, or 1 on failure with the message shown.
int batch_start(const std::string &found, const std::string &typed, const char *tail);
