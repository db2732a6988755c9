// The batch line source: the batch interpreter's next line.
#include "line_stages.h"

#include "batch.h"

int batch_next_line(std::string &line, bool &echo) { return batch_read_line(echo, line) ? 0 : -1; }
