// The plain form of the batch line source: no batch files yet.
#include "line_stages.h"

#include <cstring>

#include "input_loop.h"
#include "message_errors.h"
#include "shell.h"

int batch_next_line(std::string &, bool &) { return -1; }
