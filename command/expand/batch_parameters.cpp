// Batch parameters before the batch interpreter exists: no batch file runs.
#include "batch_parameters.h"

bool batch_parameter(unsigned, std::string &) { return false; }
