// Batch files before the interpreter exists: they are refused.
#include "batch.h"

#include "message_errors.h"

int batch_start(const std::string &, const std::string &, const char *)
{
    report_not_implemented();
    return 1;
}
