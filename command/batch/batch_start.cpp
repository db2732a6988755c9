// Starting a batch file: a running batch file (or CALL's placeholder) is
// replaced by the new one, else a new level begins.
#include "batch.h"
#include "loop_state.h"
#include "path_reports.h"

int batch_start(const std::string &found, const std::string &typed, const char *tail)
{
    std::string full = full_path_or_report(found);
    if (full.empty()) return 1;
    batch_end_for_loops();
    batch_context *context = batch_head;
    if (context)
        batch_clear(*context);
    else if (!(context = batch_push()))
        return 1;
    context->full_name = full;
    context->name0 = typed;
    if (!batch_set_params(tail)) {
        batch_pop();
        return 1;
    }
    return 0;
}
