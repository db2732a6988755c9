// Batch parameters from the batch interpreter's innermost batch file.
#include "batch_parameters.h"

#include "batch.h"

bool batch_parameter(unsigned number, std::string &value) { return batch_param(batch_current(), int(number), value); }
