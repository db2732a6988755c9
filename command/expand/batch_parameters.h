// What variable expansion reads of the running batch file.
#pragma once
#include <string>

// %0-%9 of the innermost batch context that is not a FOR context (after
// SHIFT): true with the parameter's text ("" beyond the parameters), false
// when no batch file runs and the reference stays as typed.
bool batch_parameter(unsigned number, std::string &value);
